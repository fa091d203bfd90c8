/*
 * Checks how recommendation cards and banners from a reply are stored and read back after
 * reopen(). Each card links as many of its resources as its showNum asks for. Banners are
 * deduplicated by header_id and need both a title and a dictionary resource. Both save methods
 * return only the rows they kept, and an empty or null reply leaves the stored rows as they were.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "app/model/FMRecommendBody.h"
#include "platform/base/Json.h"
#include "app/model/FMRecommendHeader.h"
#include "tests/model/ModelTest.h"

namespace {

using FMRecommendBodyTest = ModelTest;

// Builds n resources whose source_id, title and one-entry audiolist all carry the index, so the
// first one has source_id "r0".
base::Value resources(int n)
{
    base::Value list = base::Value::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"source_id", "r" + std::to_string(i)},
                        {"title", "第" + std::to_string(i) + "期"},
                        {"audiolist", {{{"filePath", "http://127.0.0.1/a" + std::to_string(i) + ".mp3"}}}}});
    return list;
}

} // namespace

TEST_F(FMRecommendBodyTest, CardsShowTheirCountOfResources)
{
    struct Case {
        base::Value showNum; // null: no showNum
        size_t linked;
    };
    // Each card has five resources, and each case pairs its showNum with the count that gets
    // linked. A number or numeric text links that many. "0", a missing value and non-numeric text
    // link none. Both "9" and "-1" link all five.
    const Case cases[] = {{"3", 3}, {3, 3}, {"0", 0}, {nullptr, 0}, {"abc", 0}, {"9", 5}, {"-1", 5}, {"5", 5}};
    base::Value body = base::Value::array();
    for (const auto& c : cases) {
        // body_id is the card's position as text, so no two cards share an id.
        base::Value card = {
            {"body_id", std::to_string(body.size())}, {"cardTitle", "卡片"}, {"resourceInfo", resources(5)}};
        if (!c.showNum.is_null())
            card["showNum"] = c.showNum;
        body.push_back(card);
    }
    // This card's resourceInfo is not a list. It is left out of the returned cards, which is why
    // the returned count equals the case count while the stored count below is one more.
    body.push_back({{"body_id", "no-resources"}, {"cardTitle", "空"}, {"resourceInfo", "x"}});
    auto cards = FMRecommendBody::saveFMRecommendBody(body);
    ASSERT_EQ(cards.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(base::toJson(cases[i].showNum));
        auto linked = cards[i]->bodyResourceList();
        ASSERT_EQ(linked.size(), cases[i].linked);
        if (!linked.empty()) {
            EXPECT_EQ(linked[0]->source_id(), "r0");
            // A linked resource takes its card's cardTitle as its showType.
            EXPECT_EQ(linked[0]->showType(), "卡片");
            EXPECT_EQ(linked[0]->audiolistArray().size(), 1u);
        }
    }
    // Reopening makes the checks below read rows from storage rather than from objects still held.
    reopen();
    auto stored = FMRecommendBody::getFMRecommendBodyInfos();
    ASSERT_EQ(stored.size(), std::size(cases) + 1); // the card without resources is kept
    // Stored cards come back in reply order: the first is the showNum "3" card and the last is the
    // card without resources.
    EXPECT_EQ(stored[0]->bodyResourceList().size(), 3u);
    EXPECT_TRUE(stored.back()->bodyResourceList().empty());

    // An empty reply changes nothing; a new reply replaces the cards.
    EXPECT_TRUE(FMRecommendBody::saveFMRecommendBody(json("[]")).empty());
    EXPECT_EQ(FMRecommendBody::getFMRecommendBodyInfos().size(), std::size(cases) + 1);
    // This reply's single card replaces all nine stored ones.
    FMRecommendBody::saveFMRecommendBody(json(R"([{"body_id": "n", "resourceInfo": []}])"));
    EXPECT_EQ(FMRecommendBody::getFMRecommendBodyInfos().size(), 1u);
}

TEST_F(FMRecommendBodyTest, BannersKeepTheFirstOfAnIdAndNeedTitleAndResource)
{
    // Two of the six banners are kept. The second h1 repeats an id, h2 has no bannerTitle, h3's
    // resourceInfo is a list, and the empty header_id is refused.
    auto banners = FMRecommendHeader::saveFMRecommendHeader(json(R"([
        {"header_id": "h1", "bannerTitle": "一", "resourceInfo": {"source_id": "r1", "title": "节目一"}},
        {"header_id": "h1", "bannerTitle": "重复", "resourceInfo": {"source_id": "r9"}},
        {"header_id": "h2", "resourceInfo": {"source_id": "r2", "title": "无标题的横幅"}},
        {"header_id": "h3", "bannerTitle": "三", "resourceInfo": ["not", "a", "dictionary"]},
        {"header_id": "", "bannerTitle": "无id", "resourceInfo": {"source_id": "r4"}},
        {"header_id": "h5", "bannerTitle": "五", "resourceInfo": {"source_id": "r5"}}])"));
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0]->header_id(), "h1");
    EXPECT_EQ(banners[0]->bannerTitle(), "一");
    ASSERT_TRUE(banners[0]->headerResourceInfo());
    EXPECT_EQ(banners[0]->headerResourceInfo()->source_id(), "r1");
    // Unlike a card's resource, a banner's resource gets an empty showType.
    EXPECT_EQ(banners[0]->headerResourceInfo()->showType(), "");
    EXPECT_EQ(banners[1]->header_id(), "h5");
    reopen();
    auto stored = FMRecommendHeader::getFMRecommendHeader();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->headerResourceInfo()->title(), "节目一");
    // The resource of the banner without a title was stored all the same.
    EXPECT_TRUE(ctx().findFirstByAttribute(FMResourceInfo::kEntityName, "source_id", "r2"));
    // The resource of the dropped duplicate h1 is not stored at all.
    EXPECT_FALSE(ctx().findFirstByAttribute(FMResourceInfo::kEntityName, "source_id", "r9"));

    // A null reply returns no banners and keeps the two stored ones.
    EXPECT_TRUE(FMRecommendHeader::saveFMRecommendHeader(json("null")).empty());
    EXPECT_EQ(FMRecommendHeader::getFMRecommendHeader().size(), 2u);
}
