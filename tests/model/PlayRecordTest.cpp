/*
 * Checks that play records keep only the five newest of each type, returned newest first, with
 * other types untouched. The check holds after the store is reopened. A final step removes one of
 * two download records.
 */
#include <gtest/gtest.h>

#include "app/model/PlayRecord.h"
#include "tests/model/ModelTest.h"

namespace {

using PlayRecordTest = ModelTest;

// Reduces records to their item names in the order the query returned them, so a whole ordering is
// compared in one assertion.
std::vector<std::string> items(const std::vector<std::shared_ptr<PlayRecord>>& records)
{
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r->item());
    return out;
}

} // namespace

TEST_F(PlayRecordTest, FiveNewestOfEachTypeStay)
{
    EXPECT_TRUE(PlayRecord::getAllPlayRecordWithType("video").empty());
    for (int i = 1; i <= 2; ++i) {
        // Each save comes one clock tick after the last, so every record has its own start time
        // and the newest-first order is well defined.
        advance(1);
        PlayRecord::saveInfoWithItem("d" + std::to_string(i), "10.0.0.1", "g", "100", "90", "download");
    }
    for (int i = 1; i <= 5; ++i) {
        advance(1);
        PlayRecord::saveInfoWithItem("v" + std::to_string(i), "10.0.0.2");
    }
    EXPECT_EQ(items(PlayRecord::getAllPlayRecordWithType("video")),
              (std::vector<std::string>{"v5", "v4", "v3", "v2", "v1"}));

    advance(1);
    auto sixth = PlayRecord::saveInfoWithItem("v6", "10.0.0.2");
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->type(), "video");
    // startTime is the clock reading in milliseconds, truncated to an integer: a clock of 8 would
    // give "8000".
    EXPECT_EQ(sixth->startTime(), std::to_string(static_cast<long long>(clock->now() * 1000)));
    EXPECT_FALSE(sixth->netstatus().empty());
    // Reopening shows that the trim to five reached the store and was not only held in memory.
    reopen();
    EXPECT_EQ(items(PlayRecord::getAllPlayRecordWithType("video")),
              (std::vector<std::string>{"v6", "v5", "v4", "v3", "v2"}));
    auto downloads = PlayRecord::getAllPlayRecordWithType("download");
    EXPECT_EQ(items(downloads), (std::vector<std::string>{"d2", "d1"}));
    EXPECT_EQ(downloads[0]->fileSize(), "100");
    EXPECT_EQ(downloads[0]->realSize(), "90");

    // Of the two download records, only d1 remains after this call; d2, the record passed in, is
    // the one that goes.
    PlayRecord::deleteOtherMorePlayRecord(downloads[0], "download");
    EXPECT_EQ(items(PlayRecord::getAllPlayRecordWithType("download")), (std::vector<std::string>{"d1"}));
}
