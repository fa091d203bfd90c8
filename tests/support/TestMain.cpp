#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/RunLoop.h"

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
    return RUN_ALL_TESTS();
}
