# A self-media account's page against the sandbox: opening it to its first frame with rows and
# the blurred backdrop (bench/wemedia_home_bench.cpp).
add_executable(wemedia_home_bench ${CMAKE_CURRENT_LIST_DIR}/wemedia_home_bench.cpp)
target_link_libraries(wemedia_home_bench PRIVATE lanyu_app_wemedia lanyu_sandbox lanyu_ui_host)
lanyu_flags(wemedia_home_bench)
