# The subscribe tab against the sandbox: its first frame with the three sections, and the median
# frame of a fling through them (bench/subscribe_tab_bench.cpp).
add_executable(subscribe_tab_bench ${CMAKE_CURRENT_LIST_DIR}/subscribe_tab_bench.cpp)
target_link_libraries(subscribe_tab_bench PRIVATE lanyu_app_wemedia lanyu_sandbox lanyu_ui_host)
lanyu_flags(subscribe_tab_bench)
