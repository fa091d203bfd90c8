/*
 * Tests parsing one search reply into a result that holds its counts and video items, with each
 * item linked back to its result through a weak pointer; replies with nothing found give no
 * result, and saving leaves no pending changes in the store.
 */
#include <gtest/gtest.h>

#include "app/model/OVSearchResult.h"
#include "platform/base/Json.h"
#include "tests/model/ModelTest.h"

namespace {

using OVSearchResultTest = ModelTest;

} // namespace

TEST_F(OVSearchResultTest, ResultPageOfVideos)
{
    base::Value reply = json(R"({"QTime": 12, "maxPage": "3", "numFound": 41, "items": [
        {"documentid": "v_g1", "title": "", "memberType": "vrvideo", "mediaid": 77, "medianame": "号",
         "duration": 95, "posterurl": "http://127.0.0.1/p.jpg"},
        {"documentid": "v_g2"}, "junk"]})");
    // The 40-character title gets its line count at the beside-picture width, and the bare second
    // item gets none.
    reply["items"][0]["title"] = titlelines::wideTitle(40);
    auto result = OVSearchResult::saveSearchVideoResult(reply);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->qtime, 12);
    EXPECT_EQ(result->maxPage, 3);
    EXPECT_EQ(result->numFound, 41);
    ASSERT_EQ(result->videoitems.size(), 2u);
    const auto& first = *result->videoitems[0];
    EXPECT_EQ(first.documentid, "v_g1");
    EXPECT_EQ(first.memberType, "vrvideo");
    EXPECT_EQ(first.mediaid, 77);
    EXPECT_EQ(first.duration, "95");
    EXPECT_EQ(first.lines, titlelines::count(40, titlelines::besidePicture()));
    EXPECT_EQ(first.searchVideoResult.lock(), result);
    // A video without a title has no line count.
    EXPECT_FALSE(result->videoitems[1]->lines);

    // Nothing found, or no result at all.
    for (const char* reply : {R"({"numFound": 0, "items": []})", R"({"numFound": 0})", R"({"items": "x"})", "[]"}) {
        SCOPED_TRACE(reply);
        // Zero found, missing items, non-array items and a non-object reply all give no result.
        EXPECT_FALSE(OVSearchResult::saveSearchVideoResult(json(reply)));
    }
    // Two searches are two results; nothing is left in the store.
    auto second = OVSearchResult::saveSearchVideoResult(json(R"({"items": [{"documentid": "v_g3", "title": "t"}]})"));
    ASSERT_TRUE(second);
    // The first result keeps its two items after the second search.
    EXPECT_EQ(result->videoitems.size(), 2u);
    EXPECT_FALSE(ctx().hasChanges());
}
