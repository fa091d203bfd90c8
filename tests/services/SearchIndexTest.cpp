/*
 * Verifies that the default search index writes submitted items to a JSON file under the app
 * home's library and not under the working directory. The fixture resets the shared index inside
 * the base app setup and teardown. The test waits on the completion callback because indexing
 * reports its result asynchronously.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/AppHome.h"
#include "platform/services/SearchIndex.h"
#include "tests/support/TestEnv.h"

using services::SearchIndex;

namespace {

class SearchIndexTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SearchIndex::defaultIndex().reset();
    }
    void TearDown() override
    {
        SearchIndex::defaultIndex().reset();
        AppTest::TearDown();
    }
};

// The index keeps its items in the app home's library, never in the folder the app was
// started from.
TEST_F(SearchIndexTest, ItemsAreKeptInTheAppHome)
{
    const auto cwd = std::filesystem::current_path();
    // The sentinel tells "callback not run yet" apart from success, which reports an empty error
    // string.
    std::string error = "not called";
    SearchIndex::defaultIndex().indexSearchableItems({{"20_001", "d", "t", "杭州", "about", ""}},
                                                     [&](const std::string& e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error != "not called"; }));
    EXPECT_EQ(error, "");
    const std::string file = SearchIndex::filePath();
    EXPECT_EQ(file, base::AppHome::library() + "/SearchIndex/items.json");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("20_001"), std::string::npos);
    // The working directory is captured before indexing so that a stray relative path would show
    // up here.
    EXPECT_FALSE(std::filesystem::exists(cwd / "Library/SearchIndex"));
}

} // namespace
