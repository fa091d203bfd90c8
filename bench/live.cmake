# The live recommendation list: 200 rows scrolled on the 1242x2208 phone (bench/live_bench.cpp).
add_executable(live_bench ${CMAKE_CURRENT_LIST_DIR}/live_bench.cpp)
target_link_libraries(live_bench PRIVATE lanyu_app_live lanyu_ui_host)
lanyu_flags(live_bench)
# The live tab shown and left 100 times and its bill shown 100 times (bench/live_tab_bench.cpp).
add_executable(live_tab_bench ${CMAKE_CURRENT_LIST_DIR}/live_tab_bench.cpp)
target_link_libraries(live_tab_bench PRIVATE ${LANYU_APP_LIBS} lanyu_ui_host lanyu_sandbox)
lanyu_flags(live_tab_bench)
