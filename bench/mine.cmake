# Measuring the image loader's disk cache as the settings screen does (bench/mine_cache_bench.cpp).
add_executable(mine_cache_bench ${CMAKE_CURRENT_LIST_DIR}/mine_cache_bench.cpp)
target_link_libraries(mine_cache_bench PRIVATE lanyu_app_mine benchmark::benchmark)
lanyu_flags(mine_cache_bench)
