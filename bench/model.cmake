# Saving feed pages through the models (bench/model_bench.cpp).
add_executable(model_bench ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp)
target_link_libraries(model_bench PRIVATE lanyu_app_model benchmark::benchmark)
lanyu_flags(model_bench)
