// Links of the application's scheme, universal links, system-search results and the
// system search index of the home videos.
#include "tests/shell/RouterShellTest.h"

#include <httplib.h>

#include <thread>

#include "app/model/OVHomeInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Files.h"

using namespace shelltest;

namespace {

// Adds a helper that stores home videos for the link, search-result and index tests.
class LinkTest : public RouterShellTest {
protected:
    std::shared_ptr<OVHomeInfo> homeVideo(const std::string& infoId, const std::string& title,
                                          const std::string& images = "")
    {
        // Each video is in channel 20 with member type "video" and the description "about " plus
        // its id. Images is a "|||"-separated list of picture addresses.
        auto item = row<OVHomeInfo>();
        item->setInfoId(infoId);
        item->setChannelId("20");
        item->setMemberType("video");
        item->setTitle(title);
        item->setAbstractDesc("about " + infoId);
        item->setImageList(images);
        return item;
    }
};

TEST_F(LinkTest, SchemeLinksOpenTheirContentAndRecordTheirSource)
{
    struct Case {
        std::string url;
        bool accepted;
        std::string source; // the recorded entry source
        // The text the router recorded, taken by outcome(); empty means nothing opened.
        std::string expected;
    } cases[] = {
        {"ruradUdadiPlayer://video/G1/orvelNewsApp", true, "newsapp",
         "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"G1\",\"from\":\"h5\"}"},
        {"orvelvideoplayer://focus/T1/G2/sf", true, "sf",
         "push topic: preparePlayTopicVideInfo {\"type\":\"focus\",\"videoId\":\"T1\"}"},
        {"ruradUdadiPlayer://special/T1/G2/sf", true, "sf",
         "push topic: preparePlayTopicVideInfo {\"type\":\"cmpptopic\",\"videoId\":\"T1\"}"},
        {"ruradUdadiPlayer://wemedia/W1/app", true, "app", "push wemedia: initWithWeMediaId W1; setWeMediaId W1"},
        {"ruradUdadiPlayer://live/C9/sf", true, "sf", "live tab: setLiveChannelId C9"},
        {"ruradUdadiPlayer://vrlive/G3/sf?vrURL=http://s.example/v.m3u8?k=1", true, "sf",
         "present full: setStyle 0; setPlayObject {\"type\":\"vrlive\",\"videoId\":\"G3\",\"url\":\"http://"
         "s.example/v.m3u8?k=1\",\"from\":\"h5\"}; setGuid nil"},
        // the host is compared as written; the scheme has two forms only
        {"ruradUdadiPlayer://Video/G1/sf", true, "h5", ""},
        {"RURADUDADIPLAYER://video/G1/sf", true, "", ""},
        {"ruradUdadiPlayer://unknown/G1/sf", true, "h5", ""},
        // a missing component: nothing opens
        {"ruradUdadiPlayer://video", true, "h5", ""},
        {"ruradUdadiPlayer://video/G1", true, "h5", ""},
        {"ruradUdadiPlayer://focus/T1/G2", true, "h5", ""},
        // refused: no stream, a stream that is no web address, malformed ids
        {"ruradUdadiPlayer://vrlive/G3/sf", false, "sf", ""},
        {"ruradUdadiPlayer://vrlive/G3/sf?vrURL=file:///etc/passwd", false, "sf", ""},
        {"ruradUdadiPlayer://video/G%ZZ/sf", false, "h5", ""},
        {"ruradUdadiPlayer://video/G%2F..%2Fx/sf", false, "sf", ""},
        {"ruradUdadiPlayer://video/G%0A1/sf", false, "sf", ""},
        {"ruradUdadiPlayer://weMedia/" + std::string(200, 'w') + "/sf", false, "sf", ""},
        {"ruradUdadiPlayer://special//G2/sf", false, "sf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Both values are reset before each link. Every scheme link, accepted or not, sets
        // launchAppType to 2 and records a source: for example, "orvelNewsApp" records "newsapp",
        // links that open nothing mostly record "h5", and the upper-case scheme records an empty
        // source.
        LogStatistics::launchAppType = 0;
        app->openUrlDic = base::Value();
        // openURL answers true even for links that open nothing, such as the "Video" host; it
        // answers false only for the refused ones.
        EXPECT_EQ(app->openURL(c.url), c.accepted);
        EXPECT_EQ(LogStatistics::launchAppType, 2);
        EXPECT_EQ(LogStatistics::launchAppID, c.source);
        EXPECT_EQ(outcome(), c.expected);
        // what was posted stays for the launch-ad screen to replay
        EXPECT_EQ(app->openUrlDic.is_null(), c.expected.empty());
    }

    // Another application's link is only recorded.
    EXPECT_TRUE(app->launchFromOutSet("https://example.com/a", std::string("Safari")));
    // The other app's name is recorded in lower case, "Safari" becoming "safari", and nothing
    // opens.
    EXPECT_EQ(LogStatistics::launchAppID, "safari");
    EXPECT_EQ(outcome(), "");
}

TEST_F(LinkTest, UniversalLinksBecomeSchemeLinks)
{
    const std::string site = "https://v.lanyu.example/share";
    struct Case {
        std::string url;
        // nullopt means the address is not turned into a scheme link.
        std::optional<std::string> target;
    } cases[] = {
        {site + "?type=video&id=G1&kind=sf", "ruradUdadiPlayer://video/G1/sf"},
        {site + "?type=vrlive&id=G1|||vrURL=http://s.example/v.m3u8&kind=sf",
         "ruradUdadiPlayer://vrlive/G1/sf?vrURL=http://s.example/v.m3u8"},
        {site + "?type=special&id=T1|||G2&kind=sf", "ruradUdadiPlayer://special/T1/G2/sf"},
        // escaped: a separator inside a piece cannot reshape the link
        {site + "?type=video&id=G1%2Fx&kind=sf", "ruradUdadiPlayer://video/G1%2Fx/sf"},
        {site + "?type=video&id=G1", std::nullopt},
        {site + "?type=&id=G1&kind=sf", std::nullopt},
        {site, std::nullopt},
        {site + "?type=video&id", std::nullopt},
    };
    // Pieces of id separated by "|||" become path segments, so "T1|||G2" gives "T1/G2", and a
    // "vrURL=" piece becomes the query. A missing kind, an empty type or no id gives nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppDelegate::universalLinkTarget(c.url), c.target);
    }

    EXPECT_TRUE(app->continueUserActivity(site + "?type=focus&id=T1|||G2&kind=sf", base::Value()));
    EXPECT_EQ(outcome(), "push topic: preparePlayTopicVideInfo {\"type\":\"focus\",\"videoId\":\"T1\"}");
    // A focus link without an id is still accepted, the escaped ".." id is refused, and neither
    // opens anything.
    EXPECT_TRUE(app->continueUserActivity(site + "?type=focus", base::Value()));
    EXPECT_FALSE(app->continueUserActivity(site + "?type=video&id=G1%2F..&kind=sf", base::Value()));
    EXPECT_EQ(outcome(), "");
}

TEST_F(LinkTest, ASearchResultOpensItsStoredRow)
{
    homeVideo("i1", "标题一");
    const base::Value activity{{services::SearchIndex::kActivityIdentifierKey, "i1"}};
    // A search result records the source "opensearch" and opens its row after 1.5 seconds: nothing
    // at 1.4, the push at 1.5, with one opensearch record.
    EXPECT_TRUE(app->continueUserActivity("", activity));
    EXPECT_EQ(LogStatistics::launchAppType, 2);
    EXPECT_EQ(LogStatistics::launchAppID, "opensearch");
    advance(1.4);
    EXPECT_EQ(outcome(), "");
    advance(0.1);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo OVHomeInfo ");
    EXPECT_EQ(taken("#opensearch#").size(), 1u);

    // A row deleted since opens nothing.
    EXPECT_TRUE(app->continueUserActivity("", base::Value{{services::SearchIndex::kActivityIdentifierKey, "gone"}}));
    advance(2);
    EXPECT_EQ(outcome(), "");
}

TEST_F(LinkTest, ASearchResultDuringTheLaunchScreenWaitsForTheHandOver)
{
    homeVideo("i1", "标题一");
    auto tabRoot = host->window()->rootViewController();
    // Another screen as root stands for the launch screen. The result clears isHaveSpotLight and
    // opens nothing, even once the tab root is back, until launchSpotlight is called; then it
    // opens within 1.0 second.
    host->window()->setRootViewController(screen());
    app->isHaveSpotLight = true;
    EXPECT_TRUE(app->continueUserActivity("", base::Value{{services::SearchIndex::kActivityIdentifierKey, "i1"}}));
    EXPECT_FALSE(app->isHaveSpotLight);
    advance(3);
    host->window()->setRootViewController(tabRoot);
    host->settle();
    EXPECT_EQ(outcome(), "");
    // what the launch-ad screen does as it hands over
    app->launchSpotlight();
    EXPECT_TRUE(app->isHaveSpotLight);
    advance(1.0);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo OVHomeInfo ");
}

// Serves one picture for the index's thumbnails.
class PictureServer {
public:
    PictureServer()
    {
        // The server binds any free loopback port and listens on its own thread. The constructor
        // spins until it runs, so url() is usable at once.
        m_server.Get("/thumb.jpg", [](const httplib::Request&, httplib::Response& res) {
            // The body's length is given explicitly as 9 bytes.
            res.set_content(std::string("\xff\xd8\xff\xe0thumb", 9), "image/jpeg");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~PictureServer()
    {
        // stop() ends the blocking listen, so the join that follows can return.
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST_F(LinkTest, TheSearchIndexIsRebuiltFromTheHomeVideos)
{
    PictureServer pictures;
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    auto& index = services::SearchIndex::defaultIndex();
    // An entry from before is indexed first; the rebuild must drop it, so "earlier run" is gone
    // from the file.
    index.indexSearchableItems({{"old", "x", "x", "earlier run", "", ""}}, {});
    // i1 has two pictures and only the first is served; i2 has no title; i3's picture does not
    // exist on the server; i4 is moved to channel 21.
    homeVideo("i1", "标题一", pictures.url("/thumb.jpg") + "|||http://127.0.0.1:1/second.jpg");
    homeVideo("i2", "", pictures.url("/thumb.jpg"));
    homeVideo("i3", "标题三", pictures.url("/missing.jpg"));
    auto other = homeVideo("i4", "别的频道");
    other->setChannelId("21");
    OrvelDB::save();

    app->addSearchItemsArray();
    // Only i1 and i3 are indexed, in that order. i2 is left out for its empty title and i4 for its
    // channel.
    ASSERT_TRUE(waitFor([&] { return index.items().size() == 2; }));
    auto items = index.items();
    EXPECT_EQ(items[0].uniqueIdentifier, "i1");
    EXPECT_EQ(items[0].domainIdentifier, "Orvel.SpotlightSearch");
    EXPECT_EQ(items[0].contentType, "orvelSearch");
    EXPECT_EQ(items[0].title, "标题一");
    EXPECT_EQ(items[0].contentDescription, "about i1");
    // The thumbnail holds exactly the first picture's served bytes.
    EXPECT_EQ(items[0].thumbnailData, std::string("\xff\xd8\xff\xe0thumb", 9));
    // a picture that does not load leaves the item without one
    EXPECT_EQ(items[1].uniqueIdentifier, "i3");
    EXPECT_TRUE(items[1].thumbnailData.empty());
    // the index file shows what was indexed
    auto file = base::fs::readFile(services::SearchIndex::filePath());
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("标题三"), std::string::npos);
    EXPECT_EQ(file->find("earlier run"), std::string::npos);
}

} // namespace
