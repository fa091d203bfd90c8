# Time from opening a page to its first paint, cold and warm, and the engine's memory, with a
# page open and in the app with its news tab shown (bench/web_bench.cpp).
add_executable(web_bench ${CMAKE_CURRENT_LIST_DIR}/web_bench.cpp)
target_link_libraries(web_bench PRIVATE lanyu_web lanyu_sandbox)
target_compile_definitions(web_bench PRIVATE LANYU_APP_PATH="$<TARGET_FILE:lanyu>")
add_dependencies(web_bench lanyu)
lanyu_flags(web_bench)
