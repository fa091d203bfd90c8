// Each live channel's own rolling playlist, and the day bill asked by day key.
#include "sandbox/Content.h"
#include "sandbox/Media.h"
#include "tests/sandbox/SandboxTest.h"

#include <chrono>

using namespace sandbox;
using namespace sandboxtest;

namespace {

TEST(LiveChannelMedia, ChannelFolderOfAPlaylist)
{
    // The folder is the name after live/, up to the first dot or underscore. A name that is empty
    // or holds a space gives no folder.
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {{"live/news.m3u8", "news"},       {"live/news_h.m3u8", "news"}, {"live/ent_audio.m3u8", "ent"},
                 {"live/lanyu-1.m3u8", "lanyu-1"}, {"live/.m3u8", ""},           {"live/a b.m3u8", ""},
                 {"live/new.s.m3u8", "new"}};
    for (const auto& c : cases)
        EXPECT_EQ(liveChannelFolder(c.path), c.folder) << c.path;
    // With a folder, each segment line is prefixed by it, and an empty folder gives the same text
    // as none. Here 17 s still lands on seg3 and seg4 in a window of two.
    const std::string own = livePlaylist(5, 2.0, 17.0, 2, "news");
    EXPECT_NE(own.find("\nnews/seg3.ts\n"), std::string::npos) << own;
    EXPECT_NE(own.find("\nnews/seg4.ts\n"), std::string::npos) << own;
    EXPECT_EQ(livePlaylist(5, 2.0, 17.0, 2, ""), livePlaylist(5, 2.0, 17.0, 2));
}

// A channel with segments of its own rolls over them; any other plays the shared ones.
TEST_F(SandboxTest, ChannelsWithTheirOwnSegments)
{
    // Three 188-byte segments under live/ent give that channel its own set. The _h playlist of ent
    // must name them by folder, while news has no folder and so lists bare seg names.
    writeFile(media + "/live/ent/seg0.ts", patternBytes(188));
    writeFile(media + "/live/ent/seg1.ts", patternBytes(188));
    writeFile(media + "/live/ent/seg2.ts", patternBytes(188));
    auto ent = client->Get("/media/live/ent_h.m3u8");
    ASSERT_TRUE(ent);
    EXPECT_EQ(ent->status, 200);
    EXPECT_NE(ent->body.find("ent/seg"), std::string::npos) << ent->body;
    auto news = client->Get("/media/live/news.m3u8");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->body.find("/seg"), std::string::npos) << news->body;
    EXPECT_NE(news->body.find("\nseg"), std::string::npos) << news->body;
    auto segment = client->Get("/media/live/ent/seg2.ts");
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->status, 200);
}

// The app asks for a day bill by key: "1" today, "2" tomorrow, "3" the day after, at UTC+8.
TEST_F(SandboxTest, DayBillByDayKey)
{
    using namespace std::chrono;
    // The expected dates come from the test's own clock. Key k expects a startTime at midnight of
    // publisherDate(now + (k - 1) days), and key 4 must return an empty schedule.
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    for (int key = 1; key <= 3; ++key) {
        auto res =
            client->Get(rolePath(Role::Api, "api/liveInfo") + "?channelId=lanyu-news&day=" + std::to_string(key));
        ASSERT_TRUE(res);
        const std::string day = publisherDate(now + (key - 1) * 86400.0);
        EXPECT_NE(res->body.find("\"startTime\":\"" + day + " 00:00:00\""), std::string::npos) << key << res->body;
    }
    auto other = client->Get(rolePath(Role::Api, "api/liveInfo") + "?channelId=lanyu-news&day=4");
    ASSERT_TRUE(other);
    EXPECT_NE(other->body.find("\"schedule\":[]"), std::string::npos) << other->body;
}

} // namespace
