#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/RunLoop.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Every test binary checks that ctest handed it the environment the build sets for each
// test: the sanitizer options, and where the source tree and the package's artwork are.
// Without them the artwork would be found, or not, by where the build folder happens to be.
TEST(TestEnvironment, ReachesEveryTest)
{
    for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LANYU_SOURCE_DIR", "LANYU_RESOURCES"}) {
        const char* value = std::getenv(name);
        EXPECT_TRUE(value && *value) << name << " is not set; run the tests through ctest";
    }
    if (const char* source = std::getenv("LANYU_SOURCE_DIR")) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(source) + "/tests/lsan.supp")) << source;
    }
    if (const char* resources = std::getenv("LANYU_RESOURCES")) {
        EXPECT_TRUE(std::filesystem::is_directory(resources)) << resources;
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    base::RunLoop::main().bindToCurrentThread();
    const int result = RUN_ALL_TESTS();
    // The shared pool's and the transfer engine's detached threads may still be running when
    // the tests end; tearing the process's statics down under them is a race of the ending
    // process, not of the code under test. Check for leaks now, then end without it.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(result);
}
