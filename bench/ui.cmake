# Layout and drawing of a window of list rows (bench/ui_bench.cpp).
add_executable(ui_bench ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
target_link_libraries(ui_bench PRIVATE lanyu_ui benchmark::benchmark PkgConfig::STB)
lanyu_flags(ui_bench)
