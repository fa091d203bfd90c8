# Time from opening a page to its first paint, cold and warm, and the engine's memory (bench/web_bench.cpp).
add_executable(web_bench ${CMAKE_CURRENT_LIST_DIR}/web_bench.cpp)
target_link_libraries(web_bench PRIVATE lanyu_web lanyu_sandbox)
lanyu_flags(web_bench)
