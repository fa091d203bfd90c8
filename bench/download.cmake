# Offline download speed against curl -o on a 256 MiB sandbox file (bench/download_bench.cpp).
add_executable(download_bench ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp)
target_link_libraries(download_bench PRIVATE lanyu_app_offline lanyu_sandbox)
lanyu_flags(download_bench)
