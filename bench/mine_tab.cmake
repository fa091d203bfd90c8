# The user's own tab appearing with the history, favourite and cache rows stored (bench/mine_tab_bench.cpp).
add_executable(mine_tab_bench ${CMAKE_CURRENT_LIST_DIR}/mine_tab_bench.cpp)
target_link_libraries(mine_tab_bench PRIVATE lanyu_app_mine lanyu_sandbox lanyu_ui_host)
lanyu_flags(mine_tab_bench)
