# The live recommendation list: 200 rows scrolled on the 1242x2208 phone (bench/live_bench.cpp).
add_executable(live_bench ${CMAKE_CURRENT_LIST_DIR}/live_bench.cpp)
target_link_libraries(live_bench PRIVATE lanyu_app_live lanyu_ui_host)
lanyu_flags(live_bench)
