# A scripted fling through a 500-row table in the headless host (bench/ui_list_bench.cpp).
add_executable(ui_list_bench ${CMAKE_CURRENT_LIST_DIR}/ui_list_bench.cpp)
target_link_libraries(ui_list_bench PRIVATE lanyu_ui lanyu_ui_host)
lanyu_flags(ui_list_bench)
