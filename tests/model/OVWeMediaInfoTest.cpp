/*
 * Tests saving self-media accounts, subscriptions, searches, categories and per-account video
 * pages. saveWeMediaInfo keeps separate lists per channel for the all-screen flag, where kind 0
 * replaces and kind 2 appends. Subscription and search lists page by a cursor that is absent on
 * the first page. saveHomeWeMediaInfo stores account pages per request type, with rules per type
 * for empty pages and a stop once enough videos are stored, and picture lists are joined into one
 * text field.
 */
#include <gtest/gtest.h>

#include "app/model/OVHomeWeMediaInfo.h"
#include "platform/base/Json.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "tests/model/ModelTest.h"

namespace {

// Dereferences the parse unchecked, so callers pass only valid JSON literals.
base::Value ovWeMediaInfoTestJson(const std::string& text)
{
    return *base::parseJson(text);
}

using OVWeMediaInfoTest = ModelTest;

// Builds an array of followed accounts with names derived from their ids.
std::string accounts(std::initializer_list<const char*> ids)
{
    std::string list;
    for (const char* id : ids)
        list += std::string(list.empty() ? "" : ",") + R"({"weMediaID": ")" + id + R"(", "name": "号)" + id
            + R"(", "followed": 1})";
    return "[" + list + "]";
}

std::vector<std::string> ovWeMediaInfoTestIdsOf(const OVWeMediaInfoList& rows)
{
    std::vector<std::string> ids;
    for (const auto& r : rows)
        ids.push_back(r->weMediaID());
    return ids;
}

// A self-media ovWeMediaInfoTestPage of an account with n valid videos (and one without a guid).
base::Value ovWeMediaInfoTestPage(const std::string& id, int videos)
{
    // After the valid videos, one entry without memberItem is appended, so a page has videos+1
    // body entries and the last must always be dropped.
    base::Value body = base::Value::array();
    for (int i = 0; i < videos; ++i) {
        std::string n = id + "-" + std::to_string(i);
        body.push_back(
            {{"itemId", n},
             {"title", "视频" + n},
             {"memberType", "Video"},
             {"memberItem",
              {{"guid", "g" + n},
               {"duration", "61"},
               {"videoFiles", {{{"useType", "mp4500k"}, {"mediaUrl", "http://127.0.0.1/" + n + ".mp4"}}}}}}});
    }
    body.push_back({{"itemId", id + "-x"}, {"title", "无guid"}});
    return {{"weMedia", {{"weMediaID", id}, {"name", "号" + id}, {"headPic", "http://127.0.0.1/h.jpg"}}},
            {"bodyList", body}};
}

} // namespace

TEST_F(OVWeMediaInfoTest, AccountListsByRefreshKind)
{
    // The number 7 becomes "7", so the text "7" after it is a repeat, and "8" has no name; only 7
    // and 9 are kept.
    auto list = OVWeMediaInfo::saveWeMediaInfo(
        ovWeMediaInfoTestJson(
            R"([{"weMediaID": 7, "name": "七"}, {"weMediaID": "7", "name": "重复"}, {"weMediaID": "8"},
                 {"weMediaID": "9", "name": "九"}])"),
        "c1", 1, 0);
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(list), (std::vector<std::string>{"7", "9"}));
    // A numeric id matches the stored text id.
    auto more = OVWeMediaInfo::saveWeMediaInfo(
        ovWeMediaInfoTestJson(R"([{"weMediaID": 7, "name": "七"}, {"weMediaID": 10, "name": "十"}])"), "c1", 1, 2);
    // Kind 2 appends to 7, 9: the stored 7 is not repeated and 10 follows.
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(more), (std::vector<std::string>{"7", "9", "10"}));
    reopen();
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getWeMediaAllListWithChannelId("c1")),
              (std::vector<std::string>{"7", "9", "10"}));
    // Rows saved with the all-screen flag (third argument 1) do not appear in the other list.
    EXPECT_TRUE(OVWeMediaInfo::getWeMediaListWithChannelId("c1").empty());

    // The same list outside the all-screen is apart; a first load replaces only its own rows.
    OVWeMediaInfo::saveWeMediaInfo(ovWeMediaInfoTestJson(accounts({"1", "2"})), "c1", 0, 0);
    // A second kind-0 load replaces 1, 2 with 3 in the non-all-screen list only.
    OVWeMediaInfo::saveWeMediaInfo(ovWeMediaInfoTestJson(accounts({"3"})), "c1", 0, 0);
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getWeMediaListWithChannelId("c1")), std::vector<std::string>{"3"});
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getWeMediaAllListWithChannelId("c1")),
              (std::vector<std::string>{"7", "9", "10"}));
    // An empty reply returns no rows.
    EXPECT_TRUE(OVWeMediaInfo::saveWeMediaInfo(ovWeMediaInfoTestJson("[]"), "c1", 0, 0).empty());
}

TEST_F(OVWeMediaInfoTest, SubscriptionsAndSearchPages)
{
    OVWeMediaInfo::saveMyWeMediaInfo(ovWeMediaInfoTestJson(accounts({"1", "2"})), OVWeMediaInfo::kMineSubscribe,
                                     std::nullopt);
    // A cursor "p2" appends 3 after the first page's 1, 2.
    OVWeMediaInfo::saveMyWeMediaInfo(ovWeMediaInfoTestJson(accounts({"3"})), OVWeMediaInfo::kMineSubscribe, "p2");
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getMySubscribeWeMedias()),
              (std::vector<std::string>{"1", "2", "3"}));

    // A search's first ovWeMediaInfoTestPage clears the earlier search, later pages append; the
    // subscriptions are not touched.
    OVWeMediaInfo::saveSearchWeMediaInfo(ovWeMediaInfoTestJson(accounts({"a", "b"})), std::nullopt);
    OVWeMediaInfo::saveSearchWeMediaInfo(ovWeMediaInfoTestJson(accounts({"c"})), std::nullopt);
    OVWeMediaInfo::saveSearchWeMediaInfo(ovWeMediaInfoTestJson(accounts({"d", "e"})), "10");
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getSearchWeMediaInfos()),
              (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getMySubscribeWeMedias()),
              (std::vector<std::string>{"1", "2", "3"}));
    // An empty first page of a search also clears the stored search results.
    EXPECT_TRUE(OVWeMediaInfo::saveSearchWeMediaInfo(ovWeMediaInfoTestJson("[]"), std::nullopt).empty());
    EXPECT_TRUE(OVWeMediaInfo::getSearchWeMediaInfos().empty());

    // Unfollowing keeps the row but leaves the list; following again brings it back.
    auto row = OVWeMediaInfo::getMySubscribeWeMedias()[1];
    OVWeMediaInfo::saveMySubscribeWeMedia(row);
    reopen();
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getMySubscribeWeMedias()), (std::vector<std::string>{"1", "3"}));
    // The unfollowed row is fetched from the store by weMediaID because the subscription list no
    // longer holds it.
    OVWeMediaInfo::saveMySubscribeWeMedia(std::dynamic_pointer_cast<OVWeMediaInfo>(
        ctx().findFirstByAttribute(OVWeMediaInfo::kEntityName, "weMediaID", "2")));
    EXPECT_EQ(ovWeMediaInfoTestIdsOf(OVWeMediaInfo::getMySubscribeWeMedias()),
              (std::vector<std::string>{"1", "2", "3"}));

    EXPECT_FALSE(row->isSubcribeWeMedia("1")); // nobody signed in
    OVLoginUserInfo::saveCurrentLgoinUserInfo(ovWeMediaInfoTestJson(R"({"userId": "u1"})"));
    // Once a user is signed in, "1" reads as subscribed and "x" does not.
    EXPECT_TRUE(row->isSubcribeWeMedia("1"));
    EXPECT_FALSE(row->isSubcribeWeMedia("x"));

    OVWeMediaInfo::deleteMySubscribeWeMedais();
    EXPECT_TRUE(OVWeMediaInfo::getMySubscribeWeMedias().empty());
}

TEST_F(OVWeMediaInfoTest, Categories)
{
    // This first category list is replaced by the next save, leaving only the two new rows.
    OVWeMeidaChannelInfo::saveWeMeidaChannelInfo(ovWeMediaInfoTestJson(R"([{"name": "旧", "weMediaCid": "0"}])"));
    auto rows = OVWeMeidaChannelInfo::saveWeMeidaChannelInfo(
        ovWeMediaInfoTestJson(R"([{"name": "科技", "weMediaCid": "1"}, {"name": "美食", "weMediaCid": "2"}])"));
    ASSERT_EQ(rows.size(), 2u);
    auto stored = OVWeMeidaChannelInfo::getWeMediaChannelInfo();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->name(), "科技");
    // The text weMediaCid "1" is read back as the number 1.
    EXPECT_EQ(stored[0]->infoId(), 1);
    EXPECT_EQ(stored[1]->infoId(), 2);
}

TEST_F(OVWeMediaInfoTest, SelfMediaPagesByRequestType)
{
    struct Case {
        const char* type;
        std::vector<int> videos; // valid videos per account
        std::vector<std::string> pages;
    };
    // For subscribe each account has 2 videos: a0 stores 2, a1 brings the total to 4, which
    // reaches 3, so a2 to a4 are never stored.
    const Case cases[] = {
        {"subscribe", {2, 2, 2, 2, 2}, {"a0", "a1"}}, // stops once 3 or more videos are stored
        {"hot", {0, 1}, {"a0", "a1"}}, // a ovWeMediaInfoTestPage without videos is kept
        {"recommend", {0, 1}, {"a1"}}, // and dropped here
        {"new", {1, 1}, {"a0", "a1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        base::Value reply = base::Value::array();
        for (size_t i = 0; i < c.videos.size(); ++i)
            reply.push_back(ovWeMediaInfoTestPage("a" + std::to_string(i), c.videos[i]));
        // Refresh kind 0, so each request type's stored pages equal what this call returns.
        auto pages = OVHomeWeMediaInfo::saveHomeWeMediaInfo(reply, c.type, 0);
        std::vector<std::string> ids;
        for (const auto& p : pages)
            ids.push_back(p->weMediaID());
        EXPECT_EQ(ids, c.pages);
        EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType(c.type).size(), c.pages.size());
    }

    auto subscribed = OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribe");
    ASSERT_EQ(subscribed.size(), 2u);
    auto videos = subscribed[0]->bodyList();
    // Only the two videos with a guid are kept; the guid-less entry is dropped.
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0]->meb_guid(), "ga0-0");
    // The reply's "Video" is stored as "video".
    EXPECT_EQ(videos[0]->memberType(), "video");
    EXPECT_EQ(videos[0]->meb_duration(), "61");
    EXPECT_EQ(videos[0]->weMediaName(), "号a0"); // subscriptions carry the account
    EXPECT_EQ(videos[0]->requestType(), "subscribe");
    ASSERT_EQ(videos[0]->videoFiles().size(), 1u);
    EXPECT_EQ(videos[0]->videoFiles()[0]->useType(), "mp4500k");
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("hot")[0]->bodyList().size(), 0u);
    // Pages of type "new" do not carry the account name into their videos.
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("new")[0]->bodyList()[0]->weMediaName(), "");

    // "recommend" keeps an account once; kind 2 appends; log-out removes the user's pages.
    base::Value again = base::Value::array({ovWeMediaInfoTestPage("a1", 1), ovWeMediaInfoTestPage("a9", 1)});
    // Kind 2 for "recommend": a1 is already stored and is kept once, and a9 is appended, giving 2
    // pages.
    auto appended = OVHomeWeMediaInfo::saveHomeWeMediaInfo(again, "recommend", 2);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[1]->weMediaID(), "a9");
    EXPECT_TRUE(OVHomeWeMediaInfo::saveHomeWeMediaInfo(ovWeMediaInfoTestJson("[]"), "recommend", 0).empty());
    // An empty first page returns nothing but leaves the stored recommend pages in place.
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("recommend").size(), 2u);
    // Removes the recommend and subscribe pages but keeps hot, which the following lookups
    // confirm.
    OVHomeWeMediaInfo::deleteUserWemediaInfo();
    OrvelDB::save();
    reopen();
    EXPECT_TRUE(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("recommend").empty());
    EXPECT_TRUE(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribe").empty());
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("hot").size(), 2u);
    // The pages' videos went with them.
    EXPECT_EQ(ctx().count(OVHomeWeMediaBodyInfo::kEntityName), 3u);
}

TEST_F(OVWeMediaInfoTest, PictureListOfAVideo)
{
    // Plain URL strings and objects with an "image" key are joined with "|||". Other entries are
    // skipped, and a list with nothing usable, or a non-array, leaves imageList null.
    auto rows = OVHomeWeMediaBodyInfo::saveHomeWeMediaBodyInfo(ovWeMediaInfoTestJson(R"([
        {"itemId": "1", "title": "t", "memberItem": {"guid": "g"},
         "imageList": ["http://127.0.0.1/a.jpg", {"image": "http://127.0.0.1/b.jpg"}, {"other": 1}, "http://127.0.0.1/c.jpg"]},
        {"itemId": "2", "title": "t", "memberItem": {"guid": "g2"}, "imageList": [{"other": 1}]},
        {"itemId": "3", "title": "t", "memberItem": {"guid": "g3"}, "imageList": "x"}])"),
                                                               "hot", nullptr, 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->imageList(), "http://127.0.0.1/a.jpg|||http://127.0.0.1/b.jpg|||http://127.0.0.1/c.jpg");
    EXPECT_TRUE(rows[1]->isNull("imageList"));
    EXPECT_TRUE(rows[2]->isNull("imageList"));
}
