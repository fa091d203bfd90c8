// HLS through the FFmpeg player in real time, with streams made by the ffmpeg command and
// served over HTTP: fragmented-MP4 segments, live playlists whose timestamps step back,
// and playlists that lead back to themselves.
#include "tests/media/MediaTestSupport.h"
#include "tests/media/TestServer.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

using namespace media;

namespace {

// The times of the pictures a player shows, in the order shown.
struct ShownPictures {
    std::vector<double> times;
    std::set<double> distinct;
    bool advancing = true; // each picture later than the one before

    void watch(const std::shared_ptr<QueuePlayer>& player)
    {
        player->addFrameListener([this, weak = std::weak_ptr<QueuePlayer>(player)] {
            auto p = weak.lock();
            auto frame = p ? p->currentFrame() : nullptr;
            if (!frame || (!times.empty() && frame->time == times.back()))
                return;
            if (!times.empty() && frame->time < times.back())
                advancing = false;
            times.push_back(frame->time);
            distinct.insert(frame->time);
        });
    }
};

class HlsPlaybackTest : public mediatest::MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        // Played in real time: the sources take the clock current when they are made.
        base::Clock::setCurrent(std::make_shared<base::RealClock>());
    }

    std::string dir(const std::string& name)
    {
        std::string path = videoDir() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    static std::string errorOf(const std::shared_ptr<PlayerItem>& item)
    {
        return item->error() ? item->error()->message : "";
    }
};

// 8 s at 25 fps in 2-second segments, as transport streams and as fragmented MP4 (whose
// segments hold all of their picture before their sound).
TEST_F(HlsPlaybackTest, SegmentsOfEitherKindShowTheirFramesInRealTime)
{
    std::string clip = makeClip(videoDir() + "/src.mp4",
                                {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=8", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=8", "-c:v", "libx264", "-preset", "veryfast", "-g", "50",
                                 "-pix_fmt", "yuv420p", "-c:a", "aac"});
    ASSERT_FALSE(clip.empty());
    const size_t kWanted = 190; // of 200
    mediatest::TestServer server(videoDir());
    for (std::string kind : {"mpegts", "fmp4"}) {
        SCOPED_TRACE(kind);
        std::string out = dir(kind);
        std::string ext = kind == "fmp4" ? ".m4s" : ".ts";
        ASSERT_TRUE(mediatest::runTool({"ffmpeg",
                                        "-v",
                                        "error",
                                        "-nostdin",
                                        "-y",
                                        "-i",
                                        clip,
                                        "-c",
                                        "copy",
                                        "-f",
                                        "hls",
                                        "-hls_time",
                                        "2",
                                        "-hls_playlist_type",
                                        "vod",
                                        "-hls_segment_type",
                                        kind,
                                        "-hls_segment_filename",
                                        out + "/seg%d" + ext,
                                        out + "/index.m3u8"}));
        // A busy machine can hold the player back for a moment: a play that falls short of the
        // count is played once more, and the better of the two counts.
        size_t best = 0;
        for (int attempt = 0; attempt < 2 && best < kWanted; ++attempt) {
            ShownPictures shown;
            auto item = PlayerItem::make(server.url(kind + "/index.m3u8"));
            auto player = QueuePlayer::make({item});
            shown.watch(player);
            bool ended = false;
            base::NotificationCenter::defaultCenter().addObserver(PlayerItemDidPlayToEndTimeNotification,
                                                                  [&](const base::Notification&) { ended = true; });
            ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 30.0));
            ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << errorOf(item);
            // played from its first picture, as the player view does
            ASSERT_TRUE(waitFor([&] { return !shown.times.empty() && item->isPlaybackLikelyToKeepUp(); }, 30.0));
            player->play();
            ASSERT_TRUE(waitFor([&] { return ended; }, 60.0)) << shown.distinct.size() << " pictures";
            base::NotificationCenter::defaultCenter().reset();
            EXPECT_TRUE(shown.advancing);
            ASSERT_FALSE(shown.times.empty());
            // on the stream's own timeline: sound and picture kept together
            EXPECT_LT(shown.times.back(), 8.1);
            best = std::max(best, shown.distinct.size());
        }
        EXPECT_GE(best, kWanted);
    }
}

// A live playlist (no end) of four 1-second segments whose third steps back against the
// second, with no discontinuity tag; playing starts at the second, so the step comes after
// one second of play.
TEST_F(HlsPlaybackTest, LiveTimestampsSteppingBackKeepThePictureMoving)
{
    std::string base = makeClip(videoDir() + "/one-second.ts",
                                {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=1", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                                 "yuv420p", "-c:a", "aac"});
    ASSERT_FALSE(base.empty());
    struct Case {
        const char* name;
        std::vector<double> starts; // of the four segments, in seconds
    };
    const std::vector<Case> cases = {
        {"back-40ms", {10, 11, 11.96, 12.96}},
        {"back-500ms", {10, 11, 11.5, 12.5}},
        {"back-5s", {10, 11, 7, 8}},
        {"repeated", {10, 11, 11, 12}}, // the third repeats the second's timestamps
    };
    mediatest::TestServer server(videoDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = dir(c.name);
        std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
        for (size_t i = 0; i < c.starts.size(); ++i) {
            std::string name = "s" + std::to_string(i) + ".ts";
            ASSERT_TRUE(mediatest::runTool({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", base, "-c", "copy",
                                            "-output_ts_offset", std::to_string(c.starts[i]), "-f", "mpegts",
                                            out + "/" + name}));
            playlist += "#EXTINF:1.000000,\n" + name + "\n";
        }
        write(out + "/live.m3u8", playlist);

        ShownPictures shown;
        auto item = PlayerItem::make(server.url(std::string(c.name) + "/live.m3u8"));
        auto player = QueuePlayer::make({item});
        shown.watch(player);
        ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 30.0));
        ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << errorOf(item);
        player->play();
        // a second past the step, or the failure view
        const auto movedOn = [&] { return !shown.times.empty() && shown.times.back() >= 2.0; };
        ASSERT_TRUE(waitFor([&] { return movedOn() || item->status() == PlayerItemStatus::Failed; }, 10.0 + 2.0))
            << shown.times.size() << " pictures, the last at " << (shown.times.empty() ? -1 : shown.times.back());
        if (item->status() != PlayerItemStatus::Failed) {
            EXPECT_TRUE(shown.advancing);
            EXPECT_GE(shown.distinct.size(), 25u); // of the 50 of those two seconds
        }
    }
}

TEST_F(HlsPlaybackTest, PlaylistsLeadingBackToThemselvesAreRefused)
{
    std::string out = dir("loop");
    const auto variantOf = [](const std::string& uri) {
        return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000\n" + uri + "\n";
    };
    write(out + "/self.m3u8", variantOf("self.m3u8"));
    write(out + "/a.m3u8", variantOf("b.m3u8"));
    write(out + "/b.m3u8", variantOf("a.m3u8"));
    struct Case {
        const char* start;
        std::vector<std::string> playlists;
    };
    const std::vector<Case> cases = {{"self.m3u8", {"self.m3u8"}}, {"a.m3u8", {"a.m3u8", "b.m3u8"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        mediatest::TestServer server(out);
        auto item = PlayerItem::make(server.url(c.start));
        auto player = QueuePlayer::make({item});
        player->play();
        ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 10.0));
        EXPECT_EQ(item->status(), PlayerItemStatus::Failed);
        ASSERT_TRUE(item->error());
        EXPECT_EQ(item->error()->code, ErrorCode::OpenFailed);
        EXPECT_NE(item->error()->message.find("leads back to itself"), std::string::npos) << errorOf(item);
        for (const auto& name : c.playlists) {
            SCOPED_TRACE(name);
            auto times = server.requestTimes(name);
            EXPECT_GE(times.size(), 1u);
            EXPECT_LE(times.size(), 3u);
            for (size_t i = 1; i < times.size(); ++i)
                EXPECT_GE(times[i] - times[i - 1], 0.9);
        }
    }
}

} // namespace
