#include <gtest/gtest.h>

#include "app/model/OVNewsObject.h"
#include "tests/model/ModelTest.h"

namespace {

using OVNewsObjectTest = ModelTest;

} // namespace

TEST_F(OVNewsObjectTest, RecordOfAnArticleRequest)
{
    state->echannelId = "n8";
    auto news = OVNewsObject::newsObjectWithArticle(json(R"({"title": "头条", "link": "http://127.0.0.1/a/1.html",
        "id": 1001, "type": "advert", "tag": "t", "blt": "b", "sw": "s", "simid": "m", "reftype": "r", "rToken": "k"})"));
    EXPECT_EQ(news->newsTitle, "头条");
    EXPECT_EQ(news->newsUrl, "http://127.0.0.1/a/1.html");
    EXPECT_EQ(news->newsId, "1001");
    EXPECT_EQ(news->newsPageType, "advert");
    EXPECT_EQ(news->newsPageTag, "t");
    EXPECT_EQ(news->newsPageBlt, "b");
    EXPECT_EQ(news->newsPageSW, "s");
    EXPECT_EQ(news->newsPageSIMID, "m");
    EXPECT_EQ(news->newsPageRefType, "r");
    EXPECT_EQ(news->newsrToken, "k");
    EXPECT_EQ(news->channelId, "n8");

    // Missing keys stay nothing, the title reads empty.
    state->echannelId.clear();
    auto bare = OVNewsObject::newsObjectWithArticle(json(R"({"link": "http://127.0.0.1/b"})"));
    EXPECT_EQ(bare->newsTitle, "");
    EXPECT_FALSE(bare->newsId);
    EXPECT_FALSE(bare->newsPageType);
    EXPECT_FALSE(bare->channelId);
    EXPECT_EQ(OVNewsObject::newsObjectWithArticle(json("null"))->newsTitle, "");
}
