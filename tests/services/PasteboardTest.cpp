/*
 * Checks that the process-wide general pasteboard keeps only the latest string and that every set,
 * empty ones included, raises its change count.
 */
#include <gtest/gtest.h>

#include "platform/services/Pasteboard.h"

using services::Pasteboard;

namespace {

class PasteboardTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps strings and counts from one test out of the next, since every
    // test shares the same board.
    void SetUp() override { Pasteboard::general().reset(); }
    void TearDown() override { Pasteboard::general().reset(); }
};

TEST_F(PasteboardTest, KeepsTheLastCopyAndCountsChanges)
{
    auto& board = Pasteboard::general();
    EXPECT_FALSE(board.string());
    EXPECT_FALSE(board.hasStrings());
    board.setString("http://example.test/v?id=1&t=2");
    board.setString("复制成功 😀");
    EXPECT_EQ(board.string(), "复制成功 😀");
    EXPECT_EQ(board.changeCount(), 2);
    // an empty copy is still a copy, unlike nothing at all
    board.setString("");
    EXPECT_EQ(board.string(), "");
    // An empty list leaves string() empty again, yet it still counts as a change, taking the count
    // from 3 to 4.
    board.setStrings({});
    EXPECT_FALSE(board.string());
    EXPECT_EQ(board.changeCount(), 4);
}

} // namespace
