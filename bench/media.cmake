# Player start-up and decoding speed against the ffmpeg command (bench/media_bench.cpp).
add_executable(media_bench ${CMAKE_CURRENT_LIST_DIR}/media_bench.cpp)
target_link_libraries(media_bench PRIVATE lanyu_media)
lanyu_flags(media_bench)
