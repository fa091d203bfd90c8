/*
 * Tests LaunchADInfo: storing launch ads (kind 0) and cover stories (kind 1) from server replies,
 * deleting overdue rows, picking the start-up picture and clearing cached cover images. The
 * fixture swaps in a picture fetcher that records each requested URL and builds reply JSON from
 * small item templates. ids() reads every stored adId. Start and end times are judged against the
 * manual clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/model/LaunchADInfo.h"
#include "platform/base/Json.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "tests/model/ModelTest.h"

namespace {

// The manual clock stands at 1700000000.
constexpr const char* kPast = "1699990000";
// kPast is 10000 s before the clock and kFuture 90000 s after it.
constexpr const char* kFuture = "1700090000";

class LaunchADInfoTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        fetched = std::make_shared<std::vector<std::string>>();
        // The lambda holds its own copy of the shared pointer, so the recorded list lives as long
        // as the fetcher.
        auto list = fetched;
        LaunchADInfo::setPictureFetcher([list](const std::string& url) { list->push_back(url); });
    }
    void TearDown() override
    {
        // The fetcher is set through a static call, so it is cleared before the next test.
        LaunchADInfo::setPictureFetcher(nullptr);
        ModelTest::TearDown();
    }

    // A launch-ad reply item: the picture, a title, and an adAction holding the identifier, two
    // impression URLs and the start and end times, plus a web link.
    static std::string launchItem(const std::string& id, const std::string& start, const std::string& end)
    {
        return R"({"detailImage": "http://127.0.0.1/launch/)" + id + R"(.jpg", "title": "开屏",
                   "adAction": {"adId": ")"
            + id + R"(", "pvurl": ["http://127.0.0.1/pv/1", "http://127.0.0.1/pv/2"],
                                "adStartTime": ")"
            + start + R"(", "adEndTime": ")" + end + R"("},
                   "link": {"url": "http://127.0.0.1/land", "type": "web"}})";
    }
    // A flat cover-story reply item with its picture, identifier, level and times.
    static std::string coverItem(const std::string& id, const std::string& level, const std::string& start,
                                 const std::string& end)
    {
        return R"({"image": "http://127.0.0.1/cover/)" + id + R"(.jpg", "adId": ")" + id + R"(", "level": ")" + level
            + R"(", "startTime": ")" + start + R"(", "endTime": ")" + end + R"("})";
    }
    static bool saveLaunch(const std::vector<std::string>& items)
    {
        std::string list;
        for (const auto& i : items)
            list += (list.empty() ? "" : ",") + i;
        // Kind 0 reads the launchAD list.
        return LaunchADInfo::saveLaunchADInfo(json(("{\"launchAD\": [" + list + "]}").c_str()), 0);
    }
    static bool saveCovers(const std::vector<std::string>& items)
    {
        std::string list;
        for (const auto& i : items)
            list += (list.empty() ? "" : ",") + i;
        // Kind 1 reads the ADInfo list.
        return LaunchADInfo::saveLaunchADInfo(json(("{\"ADInfo\": [" + list + "]}").c_str()), 1);
    }
    static std::set<std::string> ids()
    {
        std::set<std::string> out;
        for (const auto& row : store::castAll<LaunchADInfo>(OrvelDB::context().findAll(LaunchADInfo::kEntityName)))
            out.insert(row->adId());
        return out;
    }

    std::shared_ptr<std::vector<std::string>> fetched;
};

} // namespace

TEST_F(LaunchADInfoTest, LaunchAdsReplaceEachOther)
{
    // Items without a picture or without an adId are skipped, so only a and b are stored and only
    // their pictures are fetched.
    EXPECT_TRUE(saveLaunch({launchItem("a", kPast, kFuture), launchItem("b", kPast, kFuture),
                            R"({"detailImage": "", "adAction": {"adId": "c"}})",
                            R"({"detailImage": "http://127.0.0.1/d.jpg", "adAction": {}})"}));
    EXPECT_EQ(ids(), (std::set<std::string>{"a", "b"}));
    auto a =
        std::dynamic_pointer_cast<LaunchADInfo>(ctx().findFirstByAttribute(LaunchADInfo::kEntityName, "adId", "a"));
    ASSERT_TRUE(a);
    // Launch ads are stored at level 1, not as cover stories, with their impression URLs joined by
    // |||.
    EXPECT_EQ(a->level(), "1");
    EXPECT_EQ(a->isCoverStory(), 0);
    EXPECT_EQ(a->image(), "http://127.0.0.1/launch/a.jpg");
    EXPECT_EQ(a->impressions(), "http://127.0.0.1/pv/1|||http://127.0.0.1/pv/2");
    EXPECT_EQ(a->startTime(), kPast);
    EXPECT_EQ(a->endTime(), kFuture);
    EXPECT_EQ(a->clickUrl(), "http://127.0.0.1/land");
    EXPECT_EQ(a->clickType(), "web");
    EXPECT_EQ(a->title(), "开屏");
    EXPECT_EQ(*fetched, (std::vector<std::string>{"http://127.0.0.1/launch/a.jpg", "http://127.0.0.1/launch/b.jpg"}));

    // A new reply replaces them; an empty one changes nothing and says so.
    EXPECT_TRUE(saveLaunch({launchItem("e", kPast, kFuture)}));
    EXPECT_EQ(ids(), std::set<std::string>{"e"});
    EXPECT_FALSE(saveLaunch({}));
    EXPECT_FALSE(LaunchADInfo::saveLaunchADInfo(json("[]"), 0));
    EXPECT_EQ(ids(), std::set<std::string>{"e"});
    // The API client's answer to an empty reply.
    LaunchADInfo::deleteLaunchADInfoOneLevel();
    EXPECT_TRUE(ids().empty());
}

TEST_F(LaunchADInfoTest, CoverStories)
{
    // ADId is read as well as adId, an empty adId is kept, and an item with no image is skipped;
    // the three kept pictures are fetched.
    EXPECT_TRUE(saveCovers({coverItem("c1", "0", kPast, kFuture), R"({"image": "http://127.0.0.1/x.jpg", "ADId": "X"})",
                            R"({"image": "http://127.0.0.1/y.jpg", "adId": ""})", R"({"adId": "no-image"})"}));
    EXPECT_EQ(ids(), (std::set<std::string>{"c1", "X", ""}));
    EXPECT_EQ(fetched->size(), 3u);
    // Anything but a dictionary still clears the earlier ones.
    EXPECT_FALSE(LaunchADInfo::saveLaunchADInfo(json("[]"), 1));
    EXPECT_TRUE(ids().empty());
}

TEST_F(LaunchADInfoTest, OverdueRowsAreDeletedButLaunchAdsStay)
{
    saveLaunch({launchItem("expired-launch", kPast, kPast)});
    saveCovers(
        {coverItem("live", "0", kPast, kFuture), coverItem("expired", "2", kPast, kPast),
         coverItem("by-seconds", "2", kPast, "1700000100"), coverItem("unreadable", "2", kPast, "soon"),
         R"({"image": "http://127.0.0.1/o.jpg", "adId": "offline", "statue": "offline", "endTime": "1700090000"})"});
    // Expired, unreadable and offline cover stories go at once, while the expired launch ad stays;
    // the call returns false here.
    EXPECT_FALSE(LaunchADInfo::deleteOverdueLanunchADInfo());
    EXPECT_EQ(ids(), (std::set<std::string>{"expired-launch", "live", "by-seconds"}));
    // by-seconds ends 100 s after the clock, so 101 s later it is overdue too.
    advance(101);
    LaunchADInfo::deleteOverdueLanunchADInfo();
    EXPECT_EQ(ids(), (std::set<std::string>{"expired-launch", "live"}));
    reopen();
    EXPECT_EQ(ids(), (std::set<std::string>{"expired-launch", "live"}));
}

TEST_F(LaunchADInfoTest, StartUpPicture)
{
    // One day after the clock, still before kFuture.
    const std::string tomorrow = "1700086400";
    struct Case {
        const char* name;
        std::vector<std::string> covers;
        std::vector<std::string> launches;
        std::set<std::string> picks; // empty: nothing
    };
    // A started level 0 cover story wins, even past its end. Otherwise launch ads show whatever
    // their times. A level 2 cover story shows only when it has started and there is no launch ad.
    const std::vector<Case> cases = {
        {"started cover story first",
         {coverItem("c0", "0", kPast, kFuture)},
         {launchItem("a", kPast, kFuture), launchItem("b", kPast, kFuture)},
         {"c0"}},
        {"cover story of tomorrow",
         {coverItem("c0", "0", tomorrow, kFuture)},
         {launchItem("a", kPast, kFuture), launchItem("b", kPast, kFuture)},
         {"a", "b"}},
        {"launch ad not yet started still shows", {}, {launchItem("a", tomorrow, kFuture)}, {"a"}},
        {"expired launch ad still shows",
         {coverItem("c2", "2", tomorrow, kFuture)},
         {launchItem("a", kPast, kPast)},
         {"a"}},
        {"launch ad without times shows", {}, {launchItem("a", "", "")}, {"a"}},
        {"started cover story past its end still shows", {coverItem("c0", "0", kPast, kPast)}, {}, {"c0"}},
        {"level 2 when there is no launch ad", {coverItem("c2", "2", kPast, kFuture)}, {}, {"c2"}},
        {"nothing started", {coverItem("c2", "2", tomorrow, kFuture)}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().truncate(LaunchADInfo::kEntityName);
        if (!c.covers.empty())
            saveCovers(c.covers);
        if (!c.launches.empty())
            saveLaunch(c.launches);
        std::set<std::string> seen;
        // Forty calls gather the rows the pick returns, so the case with two equal launch ads
        // expects both a and b.
        for (int i = 0; i < 40; ++i)
            if (auto row = LaunchADInfo::selectSameLevel())
                seen.insert(row->adId());
        EXPECT_EQ(seen, c.picks);
    }
}

TEST_F(LaunchADInfoTest, DeletedCoverStoriesLeaveTheCache)
{
    auto cache = LaunchADInfo::launchImageCache();
    ASSERT_TRUE(cache);
    const std::string url = "http://127.0.0.1/cover/c1.jpg";
    // A picture cached on disk under the cover story's URL.
    cache->store(url, ui::Image::create(2, 2), {}, true);
    cache->flush();
    ASSERT_TRUE(cache->diskContains(url));
    saveCovers({coverItem("c1", "0", kPast, kFuture)});
    LaunchADInfo::deleteCoverStoryADInfo();
    // Polls, flushing each time, until the URL is gone from both disk and memory.
    EXPECT_TRUE(waitFor([&] {
        cache->flush();
        return !cache->diskContains(url) && !cache->memoryContains(url);
    }));
}
