# Cold start of the app to its first frame beside a plain Cairo+Pango program, and its phases (bench/startup_bench.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(STARTUP_BENCH_PANGO REQUIRED IMPORTED_TARGET pangocairo)
# the anchor: a program with Cairo and Pango and nothing else
add_executable(startup_plain ${CMAKE_CURRENT_LIST_DIR}/startup_plain.cpp)
target_link_libraries(startup_plain PRIVATE PkgConfig::STARTUP_BENCH_PANGO)
lanyu_flags(startup_plain)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE ${LANYU_APP_LIBS} lanyu_ui
                                            lanyu_ui_host lanyu_sandbox)
target_compile_definitions(startup_bench PRIVATE LANYU_APP_PATH="$<TARGET_FILE:lanyu>"
                                                 LANYU_PLAIN_PATH="$<TARGET_FILE:startup_plain>")
add_dependencies(startup_bench lanyu startup_plain)
lanyu_flags(startup_bench)
