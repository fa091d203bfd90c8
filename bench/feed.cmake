# The home feed against the sandbox: cold start to the first feed frame and a fling through 200 rows (bench/feed_bench.cpp).
add_executable(feed_bench ${CMAKE_CURRENT_LIST_DIR}/feed_bench.cpp)
target_link_libraries(feed_bench PRIVATE lanyu_app_home lanyu_sandbox lanyu_ui_host)
lanyu_flags(feed_bench)
