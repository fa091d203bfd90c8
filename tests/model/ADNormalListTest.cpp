/*
 * Checks the ad models against a ModelTest store. It covers which ad materials are kept for each
 * display style, and how actions and URL lists become stored fields. It also covers how slot and
 * topic lists are built and how a slot's cache time is kept, how preroll video ads are read, and
 * how ADTopicInfo parses its two input forms. Saves write rows into ctx(), and reopen() shows what
 * was persisted.
 */
#include <gtest/gtest.h>

#include "app/model/ADNormalList.h"
#include "platform/base/Json.h"
#include "app/model/ADTopicInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "tests/model/ModelTest.h"

namespace {

using ADNormalListTest = ModelTest;

// Builds the slot that an ad list is saved for. pos is fixed at 1, and index becomes each ad's
// position, as 6 does in ListOfASlotAndOfATopicPage.
std::shared_ptr<OVADConfigSubInfo> slot(const char* adId, const char* channelId, int64_t index)
{
    auto s = std::make_shared<OVADConfigSubInfo>();
    s->adId = adId;
    s->channelId = channelId;
    s->pos = 1;
    s->index = index;
    return s;
}

} // namespace

TEST_F(ADNormalListTest, ShowableAdsByStyle)
{
    struct Case {
        const char* name;
        const char* material;
        int style;
        bool kept;
    };
    // Focus ads need a picture and a title, banners need only a picture, and topics need a
    // non-empty picture. Textbar keeps a needMoreAd placeholder but drops a video or banner
    // showType, which a banner keeps.
    const Case cases[] = {
        {"picture and title", R"({"imageURL": "p", "text": "t"})", ADNormalInfo::kStyleFocus, true},
        {"focus without title", R"({"imageURL": "p"})", ADNormalInfo::kStyleFocus, false},
        {"banner without title", R"({"imageURL": "p"})", ADNormalInfo::kStyleBanner, true},
        {"banner without picture", R"({"text": "t"})", ADNormalInfo::kStyleBanner, false},
        {"placeholder", R"({"needMoreAd": true})", ADNormalInfo::kStyleTextbar, true},
        {"textbar video", R"({"imageURL": "p", "text": "t", "showType": "video"})", ADNormalInfo::kStyleTextbar, false},
        {"textbar banner", R"({"imageURL": "p", "text": "t", "showType": "banner"})", ADNormalInfo::kStyleTextbar,
         false},
        {"banner reply video", R"({"imageURL": "p", "text": "t", "showType": "video"})", ADNormalInfo::kStyleBanner,
         true},
        {"empty picture", R"({"imageURL": "", "text": "t"})", ADNormalInfo::kStyleTopic, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = ctx().count(ADNormalInfo::kEntityName);
        // Each material is wrapped in a one-element array and saved at position 2 with an empty
        // position id, and each kept ad adds exactly one row.
        auto ads = ADNormalInfo::saveADNormalInfo(json((std::string("[") + c.material + "]").c_str()), 2, c.style, "");
        EXPECT_EQ(ads.size(), c.kept ? 1u : 0u);
        // A dropped ad leaves no row.
        EXPECT_EQ(ctx().count(ADNormalInfo::kEntityName), before + (c.kept ? 1 : 0));
    }
}

TEST_F(ADNormalListTest, HowAnAdOpensAndItsAddresses)
{
    // Ad 1's webfull action with showType app reads as "dev_app". Lists are joined with "|||", so
    // ["a", "b"] becomes "a|||b" and a single "c" stays "c". Position 4 and "pos-9" are copied
    // onto the ad.
    auto ads = ADNormalInfo::saveADNormalInfo(json(R"([
        {"adId": "1", "imageURL": "p", "text": "t", "adConditions": {"showType": "app"},
         "adAction": {"type": "webfull", "url": "http://127.0.0.1/app", "pvurl": ["a", "b"], "adpvurl": ["c"],
                      "async_click": ["d", "e"], "loadingurl": "l", "async_download": ["x"]},
         "photos": ["p1", "p2"]},
        {"adId": "2", "imageURL": "p", "text": "t", "adAction": {"type": "webfull", "pvurl": []}, "impression": "kept"},
        {"adId": "3", "imageURL": "p", "text": "t", "adAction": {"type": "other", "async_click": "not a list"}},
        {"adId": "4", "imageURL": "p", "text": "t"}])"),
                                              4, ADNormalInfo::kStyleFocus, "pos-9");
    ASSERT_EQ(ads.size(), 4u);
    EXPECT_EQ(ads[0]->actionType(), "dev_app");
    EXPECT_EQ(ads[0]->actionURL(), "http://127.0.0.1/app");
    EXPECT_EQ(ads[0]->impression(), "a|||b");
    EXPECT_EQ(ads[0]->adpvurl(), "c");
    EXPECT_EQ(ads[0]->async_click(), "d|||e");
    EXPECT_EQ(ads[0]->loadingUrl(), "l");
    EXPECT_EQ(ads[0]->photos(), "p1|||p2");
    EXPECT_EQ(ads[0]->async_download(), "x");
    EXPECT_EQ(ads[0]->position(), 4);
    EXPECT_EQ(ads[0]->adPositionId(), "pos-9");
    EXPECT_FALSE(ads[0]->isSended);

    EXPECT_EQ(ads[1]->actionType(), "webfull");
    EXPECT_EQ(ads[1]->impression(), "kept"); // an empty list leaves what the import gave
    // An unknown action type and a missing action both read as "browser". A non-list async_click
    // gives an empty string, and missing photos stay null.
    EXPECT_EQ(ads[2]->actionType(), "browser");
    EXPECT_EQ(ads[2]->async_click(), "");
    EXPECT_EQ(ads[3]->actionType(), "browser");
    EXPECT_EQ(ads[3]->loadingUrl(), "");
    EXPECT_TRUE(ads[3]->isNull("photos"));
}

TEST_F(ADNormalListTest, ListOfASlotAndOfATopicPage)
{
    // The second material has no title, so the textbar style keeps only one ad. That ad is placed
    // at the slot's index 6 and carries the list's position id.
    auto list = ADNormalList::saveInfo(json(R"({"adPositionId": "p1", "cacheTime": "300", "adMaterials": [
        {"adId": "1", "imageURL": "p", "text": "t"}, {"adId": "2", "imageURL": "p"}]})"),
                                       slot("s1", "20", 6), ADNormalInfo::kStyleTextbar, false);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->adInfoList().size(), 1u);
    EXPECT_EQ(list->adInfoList()[0]->position(), 6);
    EXPECT_EQ(list->adInfoList()[0]->adPositionId(), "p1");
    // The slot's cache time is kept: fresh right after its begin stamp.
    GeneralUtils::saveADbeginTime(clock->now(), "s1", "20");
    // The cache time "300" arrives as text and counts inclusively: 300 s after the begin stamp is
    // still fresh, and 301 s is not.
    EXPECT_FALSE(GeneralUtils::isNeedRequestAD(clock->now() + 300, "s1", "20"));
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(clock->now() + 301, "s1", "20"));
    // A "more" list does not touch the cache time.
    ADNormalList::saveInfo(json(R"({"cacheTime": 5, "adMaterials": []})"), slot("s1", "20", 6),
                           ADNormalInfo::kStyleTextbar, true);
    EXPECT_FALSE(GeneralUtils::isNeedRequestAD(clock->now() + 300, "s1", "20"));

    // A top-level array gives no list, while a non-list adMaterials still gives a list, with no
    // ads. The three saved lists come from the first save, the "more" save and this one.
    EXPECT_FALSE(ADNormalList::saveInfo(json("[]"), slot("s1", "20", 6), 1, false));
    auto empty = ADNormalList::saveInfo(json(R"({"adMaterials": "x"})"), slot("s2", "20", 1), 1, false);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->adInfoList().empty());
    reopen();
    EXPECT_EQ(ctx().count(ADNormalList::kEntityName), 3u); // saved

    // Topic ads take their own position, given as text or number.
    auto topic = ADNormalList::saveTopicInfo(json(R"({"adMaterials": [
        {"adId": "a", "imageURL": "p", "text": "t", "adConditions": {"index": "4"}},
        {"adId": "b", "imageURL": "p", "text": "t", "adConditions": {"index": 7}},
        {"adId": "c", "imageURL": "p", "text": "t"}]})"),
                                             ADNormalInfo::kStyleTopic);
    ASSERT_TRUE(topic);
    auto ads = topic->adInfoList();
    ASSERT_EQ(ads.size(), 3u);
    // The index is read from either text or a number, and a missing index gives position 0.
    EXPECT_EQ(ads[0]->position(), 4);
    EXPECT_EQ(ads[1]->position(), 7);
    EXPECT_EQ(ads[2]->position(), 0);
    EXPECT_TRUE(topic->isInserted()); // left for the next save
}

TEST_F(ADNormalListTest, PrerollVideoAd)
{
    auto ad = ADVideoInfo::saveADVideoInfo(json(R"({"data": {"url": "http://127.0.0.1/a.mp4", "length": 15,
        "pos": "sponsorhead", "eventlog": {"start": ["s1", "s2"], "middle": [], "end": "x"}}})"),
                                           "unit-1");
    ASSERT_TRUE(ad);
    // The start list is joined with "|||", the empty middle list and the non-list end stay null,
    // and the unit id becomes the adId.
    EXPECT_EQ(ad->start(), "s1|||s2");
    EXPECT_TRUE(ad->isNull("middle"));
    EXPECT_TRUE(ad->isNull("end"));
    EXPECT_EQ(ad->adId(), "unit-1");
    EXPECT_DOUBLE_EQ(ad->duration, 15);
    EXPECT_FALSE(ad->isSendLogMiddle);

    struct Case {
        const char* data;
        int style;
        double duration;
    };
    // "head" gives style 1, "sponsorhead" gives 2, and any other or missing pos gives 0. A textual
    // length is parsed, and a negative or missing length gives 0.
    const Case cases[] = {
        {R"({"pos": "head", "length": "7.5"})", 1, 7.5},
        {R"({"pos": "sponsorhead"})", 2, 0},
        {R"({"pos": "pause", "length": -3})", 0, 0},
        {R"({})", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto row = ADVideoInfo::saveADVideoInfo(json((std::string(R"({"data": )") + c.data + "}").c_str()), "");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->style(), c.style);
        EXPECT_DOUBLE_EQ(row->duration, c.duration);
        EXPECT_EQ(row->adId(), "");
    }
    // A top-level array yields no ad.
    EXPECT_FALSE(ADVideoInfo::saveADVideoInfo(json("[1]"), "u"));
}

TEST_F(ADNormalListTest, TopicAdModel)
{
    auto ad = ADTopicInfo::initADInfo(json(R"({"img": "p", "adid": "1", "opentype": "web", "url": "u",
                                               "pv": ["a", "b"], "adpvurl": ["c"]})"));
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->impressions, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ad->adpvurls, std::vector<std::string>{"c"});
    EXPECT_EQ(ad->type, "web");
    EXPECT_TRUE(ADTopicInfo::initADInfo(json(R"({"NeedMoreAd": true})")));
    EXPECT_FALSE(ADTopicInfo::initADInfo(json(R"({"adid": "1"})")));

    // The "more" form reads imageURL, adId and adAction's pvurl instead, and here needMoreAd alone
    // is rejected.
    auto more = ADTopicInfo::initADInfoWithMore(
        json(R"({"imageURL": "p", "adId": "2", "adAction": {"type": "browser", "url": "u", "pvurl": ["x"]}})"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->adid, "2");
    EXPECT_EQ(more->impressions, std::vector<std::string>{"x"});
    EXPECT_FALSE(ADTopicInfo::initADInfoWithMore(json(R"({"needMoreAd": true})")));
}
