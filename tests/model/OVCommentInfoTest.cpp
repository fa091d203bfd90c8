/*
 * Checks how a comment-list reply becomes OVCommentInfo objects and how each comment's text size
 * follows the current phone profile. Parsing keeps only usable comments from "comments.newest". It
 * copies the reply's total and join counts onto each comment as text and attaches quoted parents.
 * Each comment's contentSize is measured at a width derived from the screen and its layout table.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/foundation/GeneralUtils.h"
#include "platform/base/Json.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVCommentInfo.h"
#include "platform/ui/gfx/Font.h"
#include "tests/model/ModelTest.h"

namespace {

using OVCommentInfoTest = ModelTest;

// Of the five entries only "1" and 3 are usable: the second has empty contents, the third an empty
// id, and the last is not an object. The numeric id 3 becomes "3".
constexpr const char* kReply = R"({"count": 25, "join_count": "7", "comments": {"newest": [
    {"comment_id": "1", "comment_contents": "第一条评论，说得很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长",
     "uname": "甲", "uptimes": "3", "parent": [
        {"uname": "乙", "user_id": "u2", "comment_contents": "被引用", "ip_from": "杭州", "ext2": "x"},
        {"comment_contents": "无名"}]},
    {"comment_id": "2", "comment_contents": "", "parent": [{"uname": "丙", "comment_contents": "引用"}]},
    {"comment_id": "", "comment_contents": "无id"},
    {"comment_id": 3, "comment_contents": "第三条", "parent": []},
    "junk"]}})";

} // namespace

TEST_F(OVCommentInfoTest, CommentsWithTheirQuotedParents)
{
    auto comments = OVCommentInfo::saveCommentInfo(json(kReply));
    ASSERT_EQ(comments.size(), 2u);
    const auto& first = *comments[0];
    EXPECT_EQ(first.comment_id, "1");
    EXPECT_EQ(first.uname, "甲");
    // The reply-level count 25 and join_count "7" are copied onto every comment as text.
    EXPECT_EQ(first.p_count, "25");
    EXPECT_EQ(first.join_count, "7");
    ASSERT_TRUE(first.parentArray);
    ASSERT_EQ(first.parentArray->size(), 2u);
    EXPECT_EQ((*first.parentArray)[0]->uname, "乙");
    EXPECT_EQ((*first.parentArray)[0]->ip_from, "杭州");
    EXPECT_EQ((*first.parentArray)[1]->uname, ""); // missing keys read as empty
    EXPECT_EQ((*first.parentArray)[1]->comment_contents, "无名");
    EXPECT_EQ(comments[1]->comment_id, "3");
    // An empty "parent" list leaves no parent array at all, not an empty one.
    EXPECT_FALSE(comments[1]->parentArray);

    struct Case {
        const char* reply;
        size_t comments;
        const char* count;
    };
    // A missing count reads as "0", a text count is kept as is, and a missing join_count reads as
    // "0". A missing or empty "newest", a non-object "comments" or a non-dictionary reply each
    // give an empty list.
    const Case cases[] = {
        {R"({"comments": {"newest": [{"comment_id": "1", "comment_contents": "a"}]}})", 1, "0"},
        {R"({"count": "12", "comments": {"newest": [{"comment_id": "1", "comment_contents": "a"}]}})", 1, "12"},
        {R"({"count": 5, "comments": {"newest": []}})", 0, ""},
        {R"({"count": 5, "comments": {"hot": []}})", 0, ""},
        {R"({"count": 5, "comments": "x"})", 0, ""},
        {R"([])", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto list = OVCommentInfo::saveCommentInfo(json(c.reply));
        ASSERT_EQ(list.size(), c.comments);
        if (!list.empty()) {
            EXPECT_EQ(list[0]->p_count, c.count);
            EXPECT_EQ(list[0]->join_count, "0");
        }
    }
}

TEST_F(OVCommentInfoTest, TextMeasuredInTheWidthOfTheScreen)
{
    struct Case {
        const char* profile;
        double base;
    };
    // The base width is 310 on the 750- and 1125-pixel-wide phones, 346 on the 1242 and 270 on the
    // 640. Common_left_offset comes from each profile's own layout table and is subtracted from
    // the base.
    const Case cases[] = {{"750x1334", 310}, {"1125x2001", 310}, {"1242x2208", 346}, {"640x1136", 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        const float width = static_cast<float>(c.base - OrvelLayoutSize::sizeForKey("Common_left_offset"));
        EXPECT_FLOAT_EQ(OVCommentInfo::contentWidth(), width);
        auto comments = OVCommentInfo::saveCommentInfo(json(kReply));
        ASSERT_FALSE(comments.empty());
        // The expected size comes from measuring the same text in 15-point AvenirNext-Medium at
        // the content width, with no height limit.
        auto expected =
            GeneralUtils::getTextSizeWithFont(ui::Font::named("AvenirNext-Medium", 15), width,
                                              std::numeric_limits<float>::max(), comments[0]->comment_contents);
        EXPECT_EQ(comments[0]->contentSize, expected);
        // Allows one point of slack over the box width. The height must exceed the 15-point font
        // size.
        EXPECT_LE(comments[0]->contentSize.width, width + 1);
        EXPECT_GT(comments[0]->contentSize.height, 15);
    }
}
