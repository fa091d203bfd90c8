// Every video a list of the sandbox hands out has its record: the player asks api/videoGuid
// for it before it plays, so a guid without one is a video that never plays.
#include "tests/sandbox/SandboxTest.h"
#include "platform/base/Json.h"
#include "platform/base/UrlCoding.h"

#include <map>
#include <set>

using namespace sandbox;
using sandboxtest::SandboxTest;

namespace {

// Adds helpers for walking the sandbox's lists. get sends one request and parses the reply,
// collect gathers the video guids of any reply into guids, and values takes one field from each
// entry of an array.
class VideoRecordTest : public SandboxTest {
protected:
    base::Value get(Role role, const std::string& path, const std::string& query = "")
    {
        // The '?' is added even when query is empty, so a call without a query sends a bare
        // trailing '?'.
        auto res = client->Get(rolePath(role, path) + "?" + query);
        EXPECT_TRUE(res && res->status == 200) << path << "?" << query;
        if (!res)
            return {};
        auto value = base::parseJson(res->body);
        EXPECT_TRUE(value) << path;
        return value ? *value : base::Value();
    }

    // The video guids a reply names ("guid" of its rows, "documentid" of search results),
    // each with the list that named it.
    void collect(const base::Value& reply, const std::string& list)
    {
        // Walks objects and arrays recursively. A key that matches is recorded and not searched
        // further.
        if (reply.is_object()) {
            for (const auto& [key, value] : reply.items()) {
                // emplace leaves an existing entry alone, so a guid keeps the first list that
                // named it. A documentid has its two-character "v_" prefix removed.
                if (key == "guid" && value.is_string())
                    guids.emplace(value.get<std::string>(), list);
                else if (key == "documentid" && value.is_string() && value.get<std::string>().rfind("v_", 0) == 0)
                    guids.emplace(value.get<std::string>().substr(2), list);
                else
                    collect(value, list);
            }
        } else if (reply.is_array()) {
            for (const auto& value : reply)
                collect(value, list);
        }
    }

    // A non-array gives an empty vector. Otherwise there is one string per entry, in order.
    std::vector<std::string> values(const base::Value& list, const char* key)
    {
        std::vector<std::string> out;
        if (list.is_array())
            for (const auto& entry : list)
                out.push_back(base::getString(entry, key));
        return out;
    }

    // Maps each guid to the list that first named it. A std::map keeps the guids unique and
    // sorted, so begin() is the smallest guid.
    std::map<std::string, std::string> guids;
};

TEST_F(VideoRecordTest, EveryGuidAListHandsOutHasItsRecord)
{
    // home: every channel of the bar and of the more-channels screen, every page, and the
    // newer rows of a pull-down
    std::vector<std::string> channels =
        values(*base::getArray(get(Role::Api, "api/channelInfo"), "channelInfo"), "channelId");
    // Adds the more-channels list (up to 100 entries) to the bar's channels. A channel in both
    // lists is walked twice, but guids holds each guid only once.
    for (const auto& id :
         values(*base::getArray(get(Role::Api, "api/channelInfo", "recommendNo=1&pageSize=100"), "channelInfo"),
                "channelId"))
        channels.push_back(id);
    ASSERT_GT(channels.size(), 5u);
    for (const auto& channel : channels) {
        const std::string list = "home " + channel;
        const std::string query = "channelId=" + channel + "&pageSize=20&operation=";
        // A pull-down with an empty requireTime, as on a first load.
        collect(get(Role::Api, "api/homePageList", query + "down&requireTime="), list);
        auto page = get(Role::Api, "api/homePageList", query + "default");
        // Pages up by the last itemId until a page comes back empty. The cap of 50 pages stops a
        // list that never ends from looping forever.
        for (int n = 0; n < 50; ++n) {
            collect(page, list);
            auto ids = values(*base::getArray(page, "bodyList"), "itemId");
            if (ids.empty())
                break;
            page = get(Role::Api, "api/homePageList", query + "up&positionId=" + ids.back());
        }
    }

    // self-media: the subscribe tab's recommended pages, every account's newest and hottest
    // videos, the followed accounts' pages
    std::set<std::string> accounts;
    // Accounts come from every category's list and from the recommended pages below. The set
    // removes repeats.
    for (const auto& category : values(*base::getArray(get(Role::Api, "api/weMediaCate"), "weMediaInfo"), "weMediaCid"))
        for (const auto& id :
             values(*base::getArray(get(Role::Api, "api/weMediaList", "weMediaCid=" + category + "&pageSize=100"),
                                    "weMediaList"),
                    "weMediaID"))
            accounts.insert(id);
    for (int pageNo = 1; pageNo <= 20; ++pageNo) {
        auto page = get(Role::Api, "api/weMediaVideoList", "type=recommend&pageNo=" + std::to_string(pageNo));
        collect(page, "subscribe tab");
        for (const auto& entry : *base::getArray(page, "infoList"))
            accounts.insert(base::getString(*base::getObject(entry, "weMedia"), "weMediaID"));
    }
    ASSERT_GT(accounts.size(), 5u);
    std::string all;
    for (const auto& id : accounts) {
        // Builds a comma-separated list of all account ids, which is URL-encoded for the
        // followed-accounts request.
        all += (all.empty() ? "" : ",") + id;
        for (const char* type : {"new", "hot"})
            collect(get(Role::Api, "api/weMediaVideoList",
                        std::string("type=") + type + "&pageNo=1&pageSize=100&weMediaID=" + id),
                    "account " + id);
    }
    collect(get(Role::Api, "api/weMediaVideoList", "type=subscribe&pageNo=1&weMediaID=" + base::urlEncode(all)),
            "followed accounts");

    // topics, search results and related videos
    for (const auto& topic : {"t001", "t002", "t003"})
        collect(get(Role::Api, "api/detailTopic", std::string("itemId=") + topic), "topic");
    collect(get(Role::Api, "api/vapppc", "q=" + base::urlEncode("视频") + "&n=100&p=1"), "search");
    // The smallest collected guid seeds the related list, so guids must already hold at least one
    // entry here.
    collect(get(Role::Api, "api/getGuidRelativeVideoList", "guid=" + guids.begin()->first + "&pageSize=50"), "related");

    size_t weMedia = 0;
    // Looks up the record of each collected guid and needs a matching guid and at least one video
    // file.
    for (const auto& [guid, list] : guids) {
        auto record = get(Role::Api, "api/videoGuid", "protocol=1.0.0&adapterNo=1.0.0&guid=" + guid);
        EXPECT_EQ(base::getString(record, "guid"), guid) << "from " << list;
        const base::Value* files = base::getArray(record, "videoFiles");
        EXPECT_TRUE(files && !files->empty()) << guid << " from " << list;
        // The bool adds 1 for a guid first named by a self-media list. A guid named first by a
        // home, topic or search list does not count, even if an account also lists it.
        weMedia += list.rfind("account ", 0) == 0 || list == "subscribe tab" || list == "followed accounts";
    }
    // The message's figures are the expected size of the self-media content: 44 rows that name 20
    // distinct videos.
    EXPECT_GE(weMedia, 20u) << "every self-media video (44 rows, 20 videos)";
}

// A self-media video's record reads as a video's does: its title, picture, account and the
// address of each definition.
TEST_F(VideoRecordTest, ASelfMediaVideoRecordCarriesItsAccountAndFiles)
{
    // Account 1001's newest videos, page 1.
    auto page = get(Role::Api, "api/weMediaVideoList", "type=new&pageNo=1&weMediaID=1001");
    // Each infoList row holds a bodyList, and the first video of the first row is used.
    const base::Value& entry = (*base::getArray((*base::getArray(page, "infoList"))[0], "bodyList"))[0];
    const base::Value& member = *base::getObject(entry, "memberItem");
    const std::string guid = base::getString(member, "guid");
    auto record = get(Role::Api, "api/videoGuid", "guid=" + guid);
    EXPECT_EQ(base::getString(record, "title"), base::getString(entry, "title"));
    EXPECT_EQ(base::getString(record, "image"), base::asString((*base::getArray(entry, "imageList"))[0]));
    EXPECT_EQ(base::getString(record, "memberType"), "video");
    EXPECT_EQ(base::getString(record, "we_id"), "1001");
    EXPECT_EQ(base::getString(record, "we_name"), "澜屿新闻眼");
    EXPECT_EQ(base::getString(record, "shortId"), base::getString(entry, "itemId"));
    std::set<std::string> definitions;
    for (const auto& file : *base::getArray(record, "videoFiles")) {
        definitions.insert(base::getString(file, "useType"));
        EXPECT_EQ(base::getString(file, "mediaUrl").rfind("http://127.0.0.1:" + std::to_string(port) + "/", 0), 0u);
    }
    EXPECT_TRUE(definitions.count("mp4500k"));
    // by its short id too
    EXPECT_EQ(base::getString(get(Role::Api, "api/videoGuid", "shortId=" + base::getString(entry, "itemId")), "guid"),
              guid);
}

} // namespace
