# The channel editor's long-press drag: 200 moves over a 30-tile own grid (bench/channels_bench.cpp).
add_executable(channels_bench ${CMAKE_CURRENT_LIST_DIR}/channels_bench.cpp)
target_link_libraries(channels_bench PRIVATE lanyu_app_channels lanyu_ui_host benchmark::benchmark)
lanyu_flags(channels_bench)
