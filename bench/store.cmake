# Object store against raw SQLite (bench/store_bench.cpp).
add_executable(store_bench ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp)
target_link_libraries(store_bench PRIVATE lanyu_store PkgConfig::SQLITE3 benchmark::benchmark)
lanyu_flags(store_bench)
