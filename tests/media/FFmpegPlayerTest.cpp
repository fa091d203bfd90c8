// The queue player on real media: clips made by the ffmpeg command, files and
// a local HTTP server.
#include "tests/media/MediaTestSupport.h"
#include "tests/media/TestServer.h"

#include "platform/base/AppHome.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

using namespace media;

namespace {

std::string fileUrl(const std::string& path)
{
    return "file://" + path;
}

class FFmpegPlayerTest : public mediatest::MediaTest {
protected:
    // Waits up to 20 s for the status to leave Unknown. Returns true only for ReadyToPlay, so a
    // Failed item makes the test fail as soon as it fails.
    bool waitReady(const std::shared_ptr<PlayerItem>& item)
    {
        return waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0)
            && item->status() == PlayerItemStatus::ReadyToPlay;
    }
};

TEST_F(FFmpegPlayerTest, FileBecomesReadyWithItsDurationAndWholeRange)
{
    std::string clip = makeAvClip();
    ASSERT_FALSE(clip.empty());
    auto item = PlayerItem::make(fileUrl(clip));
    int statusChanges = 0;
    // Counts status changes; exactly one is expected, the single Unknown-to-ReadyToPlay
    // transition.
    item->addObserver(StatusKey, [&](PlayerItem&) { ++statusChanges; });
    auto player = QueuePlayer::make({item});
    char before[32];
    // Formatting with %f shows the exact printed value: a NaN prints as "nan" and a negative zero
    // as "-0.000000". Both would be rejected here, while a numeric compare would accept -0.0.
    std::snprintf(before, sizeof before, "%f", player->currentTime().seconds());
    EXPECT_STREQ(before, "0.000000");

    ASSERT_TRUE(waitReady(item)) << (item->error() ? item->error()->message : "");
    EXPECT_EQ(statusChanges, 1);
    // makeAvClip() with no arguments is expected to make a clip of about 2 s.
    EXPECT_NEAR(item->duration().seconds(), 2.0, 0.1);
    EXPECT_TRUE(item->hasVideo());
    EXPECT_TRUE(item->hasAudio());
    EXPECT_EQ(item->presentationSize(), (ui::Size{160, 120}));
    // The first loaded range must start at 0 and span the item's duration to within 1 ms, meaning
    // the whole local file is buffered.
    ASSERT_TRUE(waitFor([&] { return !item->loadedTimeRanges().empty() && item->isPlaybackLikelyToKeepUp(); }));
    EXPECT_DOUBLE_EQ(item->loadedTimeRanges()[0].startSeconds(), 0);
    EXPECT_NEAR(item->loadedTimeRanges()[0].durationSeconds(), item->duration().seconds(), 1e-3);
    // the first picture shows while paused
    ASSERT_TRUE(waitFor([&] { return player->currentFrame() != nullptr; }));
    EXPECT_EQ(player->currentFrame()->width, 160);
    EXPECT_EQ(player->currentFrame()->height, 120);
    // The centre pixel of the 160 x 120 picture is fully opaque.
    EXPECT_EQ(VideoFrame::alpha(player->currentFrame()->pixel(80, 60)), 255);
}

TEST_F(FFmpegPlayerTest, PlayReachesTheEndAndTheQueueAdvances)
{
    std::string a = makeAvClip("a.mp4", 1.0);
    std::string b = makeAvClip("b.mp4", 1.0);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    auto first = PlayerItem::make(fileUrl(a));
    auto second = PlayerItem::make(fileUrl(b));
    auto player = QueuePlayer::make({first, second});
    // The ended items and the queue length seen inside each end notification.
    std::vector<std::shared_ptr<base::Object>> ended;
    std::vector<size_t> queueSizes;
    base::NotificationCenter::defaultCenter().addObserver(PlayerItemDidPlayToEndTimeNotification,
                                                          [&](const base::Notification& n) {
                                                              ended.push_back(n.object);
                                                              // Read inside the callback: 2 means the ended item
                                                              // is still queued when the notification is posted,
                                                              // so the notification comes before the queue
                                                              // advances.
                                                              queueSizes.push_back(player->items().size());
                                                          });
    ASSERT_TRUE(waitReady(first));
    // the next item opens ahead while the first is current (opening takes real time, so
    // the test waits for it rather than racing the first item's end)
    ASSERT_TRUE(waitReady(second));
    EXPECT_EQ(player->currentItem(), first);
    player->play();
    // Allows 3 s for a 1 s clip.
    ASSERT_TRUE(playUntil([&] { return ended.size() == 1; }, 3.0));
    EXPECT_EQ(ended[0], first);
    EXPECT_EQ(queueSizes[0], 2u);
    EXPECT_EQ(player->currentItem(), second);
    EXPECT_EQ(second->status(), PlayerItemStatus::ReadyToPlay);
    // The rate stays 1 across the handover to the next item.
    EXPECT_EQ(player->rate(), 1.0f);

    ASSERT_TRUE(playUntil([&] { return ended.size() == 2; }, 3.0));
    EXPECT_EQ(ended[1], second);
    // After the last item ends, the queue is empty and the player stops at rate 0.
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(FFmpegPlayerTest, SeekLandsWithinOneFrame)
{
    std::string clip = makeAvClip();
    ASSERT_FALSE(clip.empty());
    // once before the item has loaded, once when it is ready and paused
    for (bool beforeReady : {true, false}) {
        SCOPED_TRACE(beforeReady ? "before ready" : "ready");
        auto item = PlayerItem::make(fileUrl(clip));
        auto player = QueuePlayer::make({item});
        if (!beforeReady) {
            ASSERT_TRUE(waitReady(item));
        }
        // -1 means pending; the callback stores the finished flag as 0 or 1.
        int done = -1;
        const double target = 1.23;
        player->seekToTime(Time::withSeconds(target), [&](bool finished) { done = finished; });
        ASSERT_TRUE(waitFor([&] { return done != -1; }, 20.0));
        EXPECT_EQ(done, 1);
        // The reported time is the target itself, even though the picture shown may start earlier.
        EXPECT_NEAR(player->currentTime().seconds(), target, 1e-6);
        auto frame = player->currentFrame();
        ASSERT_TRUE(frame);
        // the picture on screen at the target: starts at or before it, less than a frame earlier
        EXPECT_LE(frame->time, target + 1e-6);
        // 0.04 s is the one-frame window this test allows before the target.
        EXPECT_GT(frame->time, target - 0.04 - 1e-6);
    }
}

TEST_F(FFmpegPlayerTest, RefusedAddressesFailAtOnceWithoutReading)
{
    // Made in the documents folder, outside videoDir.
    std::string outside = makeClip(base::AppHome::documents() + "/outside.mp4",
                                   {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=0.5", "-c:v", "libx264"});
    ASSERT_FALSE(outside.empty());
    std::string link = videoDir() + "/link.mp4";
    // A link inside videoDir that points outside it: the location check must follow the link, not
    // just test the path text.
    std::filesystem::create_symlink(outside, link);
    struct Case {
        std::string url;
        ErrorCode code;
    };
    // rtmp and data are refused schemes. Paths that resolve outside videoDir (direct, through the
    // link, or by ../) are refused. A missing file inside videoDir gives FileNotFound, so the
    // location is checked before the file's existence.
    const std::vector<Case> cases = {
        {"rtmp://127.0.0.1/live/stream", ErrorCode::UnsupportedUrl},
        {"data:video/mp4;base64,AAAA", ErrorCode::UnsupportedUrl},
        {fileUrl(outside), ErrorCode::FileNotAllowed},
        {fileUrl(link), ErrorCode::FileNotAllowed},
        {fileUrl(videoDir() + "/../../../Documents/outside.mp4"), ErrorCode::FileNotAllowed},
        {fileUrl(videoDir() + "/missing.mp4"), ErrorCode::FileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto item = PlayerItem::make(c.url);
        auto player = QueuePlayer::make({item});
        // A single drain is enough: refusal is reported without any reading.
        base::RunLoop::main().drain();
        EXPECT_EQ(item->status(), PlayerItemStatus::Failed);
        ASSERT_TRUE(item->error());
        EXPECT_EQ(item->error()->code, c.code) << item->error()->message;
        EXPECT_FALSE(item->isLoading());
    }
}

TEST_F(FFmpegPlayerTest, CutStreamStallsAndDoesNotResumeByItself)
{
    std::string clip = makeAvClip("cut.mp4", 3.0);
    ASSERT_FALSE(clip.empty());
    mediatest::TestServer server(videoDir());
    size_t size = std::filesystem::file_size(clip);
    // The server stops after 60% of the file's bytes, so playback of the 3 s clip should stall
    // somewhere between 0.3 and 2.9 s.
    server.cutAfter("cut.mp4", size * 6 / 10);
    int stalls = 0;
    base::NotificationCenter::defaultCenter().addObserver(PlayerItemPlaybackStalledNotification,
                                                          [&](const base::Notification&) { ++stalls; });
    auto item = PlayerItem::make(server.url("cut.mp4"));
    auto player = QueuePlayer::make({item});
    ASSERT_TRUE(waitReady(item)) << (item->error() ? item->error()->message : "");
    player->play();
    // A stall is the buffer running empty while the rate drops to 0.
    ASSERT_TRUE(playUntil([&] { return item->isPlaybackBufferEmpty() && player->rate() == 0; }, 6.0));
    ASSERT_TRUE(waitFor([&] { return stalls == 1; }));
    double stalledAt = player->currentTime().seconds();
    EXPECT_GT(stalledAt, 0.3);
    EXPECT_LT(stalledAt, 2.9);
    ASSERT_EQ(item->loadedTimeRanges().size(), 1u);
    // The only loaded range should end near where playback stopped, within 0.5 s.
    EXPECT_NEAR(item->loadedTimeRanges()[0].endSeconds(), stalledAt, 0.5);

    // After advance(5.0) and a 0.2 s wait that always times out, the player has had time to act on
    // its own.
    advance(5.0);
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_TRUE(item->isPlaybackBufferEmpty());
    // The time has not moved, and the status stays ReadyToPlay: a stall is not a failure.
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), stalledAt);
    EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
}

// What a player does when it hands over at an item's end: the ended item's loading is
// cancelled, then the player is sent back to the start while that item is still its
// current one. The item reads nothing more: the seek finishes at once, undone, the server
// is not asked again and no broken-off stream is reported.
TEST_F(FFmpegPlayerTest, ASeekAfterTheLoadingWasCancelledReadsNothing)
{
    std::string clip = makeAvClip("ended.mp4", 1.0);
    ASSERT_FALSE(clip.empty());
    mediatest::TestServer server(videoDir());
    auto item = PlayerItem::make(server.url("ended.mp4"));
    auto player = QueuePlayer::make({item});
    // Pausing at the end keeps the ended item as the current one.
    player->setActionAtItemEnd(QueuePlayer::ActionAtItemEnd::Pause);
    int ended = 0, failures = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) { ++ended; });
    center.addObserver(PlayerItemFailedToPlayToEndTimeNotification, [&](const base::Notification&) { ++failures; });
    ASSERT_TRUE(waitReady(item)) << (item->error() ? item->error()->message : "");
    player->play();
    ASSERT_TRUE(playUntil([&] { return ended == 1; }, 3.0));
    EXPECT_EQ(player->currentItem(), item);
    // The request count before cancelling; the seek must not raise it.
    const size_t requests = server.requestTimes("ended.mp4").size();

    // Loading is cancelled while the item is still current.
    item->asset()->cancelLoading();
    int done = -1;
    player->seekToTime(Time::withSeconds(0, 1000000000), [&](bool finished) { done = finished; });
    ASSERT_TRUE(waitFor([&] { return done != -1; }));
    // The seek is reported as not finished (0), and no failure notification or error follows.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(item->error()) << item->error()->message;
    EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(server.requestTimes("ended.mp4").size(), requests);
}

// Makes an 8 x 8 picture of its grey level at the picture's time. Told to, it holds the next
// picture midway (the level already read) until let go.
class LevelProcessor : public FrameProcessor {
public:
    // Atomic because the test thread changes it while the player's thread calls process.
    std::atomic<int> level{1};

    // Builds an 8 x 8 picture with every byte, alpha included, set to the level: stride 32 is 8
    // pixels of 4 bytes, so 8 * 32 = 256 bytes. If a hold was armed, it blocks the calling thread
    // until letGo.
    std::shared_ptr<VideoFrame> process(const VideoFrame& picture, int, int) override
    {
        // Read before the hold, so a held picture keeps the level that was current when it
        // arrived.
        const int shown = level;
        {
            std::unique_lock<std::mutex> lock(m_mu);
            if (m_holdNext) {
                m_holdNext = false;
                m_held = true;
                m_heldTime = picture.time;
                // Waits under the lock until letGo clears m_held; the lock is released while
                // waiting.
                m_cv.wait(lock, [&] { return !m_held; });
            }
        }
        auto out = std::make_shared<VideoFrame>();
        out->width = out->height = 8;
        out->stride = 32;
        out->time = picture.time;
        out->pixels.assign(8 * 32, static_cast<uint8_t>(shown));
        return out;
    }
    // Arms the hold for the next process call only; that call disarms it.
    void holdNext()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_holdNext = true;
    }
    // The time of the picture held, once one is.
    std::optional<double> heldTime()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_held ? std::optional<double>(m_heldTime) : std::nullopt;
    }
    // Clears both flags, so it also cancels a hold that was armed but never reached, and wakes a
    // waiting thread.
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_holdNext = m_held = false;
        m_cv.notify_all();
    }

private:
    std::mutex m_mu;
    std::condition_variable m_cv;
    bool m_holdNext = false;
    bool m_held = false;
    // Meaningful only while m_held is true.
    double m_heldTime = 0;
};

// The processor reaches the picture on show while nothing plays: when it is set after that
// picture came, and when its view changes while a picture is midway through it.
TEST_F(FFmpegPlayerTest, TheProcessorReachesThePictureOnShow)
{
    std::string clip = makePatternClip();
    ASSERT_FALSE(clip.empty());
    auto item = PlayerItem::make(fileUrl(clip));
    auto player = QueuePlayer::make({item});
    auto processor = std::make_shared<LevelProcessor>();
    // a held picture is let go before the player's threads are stopped
    struct LetGo {
        std::shared_ptr<LevelProcessor> processor;
        ~LetGo() { processor->letGo(); }
    } letGo{processor};
    // Waits until the current frame is the processor's output: 8 wide where the source is 64, with
    // the given level in its first byte and, if a time is given, at exactly that time.
    auto shows = [&](int level, std::optional<double> time) {
        return waitFor([&] {
            auto f = player->currentFrame();
            return f && f->width == 8 && f->pixels[0] == level && (!time || f->time == *time);
        });
    };
    ASSERT_TRUE(waitReady(item)) << (item->error() ? item->error()->message : "");
    ASSERT_TRUE(waitFor([&] { return player->currentFrame() != nullptr; }));
    // Without a processor, frames keep the clip's own width, 64.
    EXPECT_EQ(player->currentFrame()->width, 64);

    item->setFrameProcessor(processor);
    // The processor is set after the paused picture arrived, and must still be applied to it.
    ASSERT_TRUE(shows(1, std::nullopt)) << "the first picture, paused";

    // the first picture after a seek, held midway while the view changes, comes out as the
    // view was: it goes through again
    processor->holdNext();
    player->seekToTime(Time::withSeconds(1.0));
    // The first picture after the seek is now blocked inside process, already carrying level 1.
    ASSERT_TRUE(waitFor([&] { return processor->heldTime().has_value(); }));
    const double held = *processor->heldTime();
    processor->level = 2;
    item->refreshFrame();
    // While that picture is held, refreshFrame reprocesses the picture on show at level 2.
    ASSERT_TRUE(shows(2, std::nullopt)) << "the picture before it, as the view is now";
    processor->letGo();
    // After release, the held picture must not appear at level 1: it is processed again and shows
    // level 2 at its own time.
    EXPECT_TRUE(shows(2, held));
}

class HlsTest : public FFmpegPlayerTest {
protected:
    // An HLS rendition of a 2-second clip: index.m3u8 with 1-second segments.
    std::string makeHls(const std::string& folder)
    {
        // The streams are copied into HLS 1-second segments seg0.ts, seg1.ts and so on, with
        // index.m3u8 as the VOD playlist.
        std::string clip = makeAvClip("src.mp4", 2.0);
        std::string dir = videoDir() + "/" + folder;
        std::filesystem::create_directories(dir);
        bool ok = !clip.empty()
            && mediatest::runTool({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", clip, "-c", "copy", "-f", "hls",
                                   "-hls_time", "1", "-hls_playlist_type", "vod", "-hls_segment_filename",
                                   dir + "/seg%d.ts", dir + "/index.m3u8"});
        // An empty result tells the caller the clip or the segmenting failed.
        return ok ? dir : "";
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(HlsTest, PlaylistOnDemandAndLive)
{
    std::string dir = makeHls("hls");
    ASSERT_FALSE(dir.empty());
    std::string playlist = read(dir + "/index.m3u8");
    // Keeps everything before the end-list tag, so the playlist no longer says it is complete. If
    // the tag is missing, find gives npos and the whole playlist is kept.
    std::string live = playlist.substr(0, playlist.find("#EXT-X-ENDLIST"));
    size_t type = live.find("#EXT-X-PLAYLIST-TYPE:VOD\n");
    if (type != std::string::npos)
        live.erase(type, 25);
    write(dir + "/live.m3u8", live);
    mediatest::TestServer server(videoDir());

    auto vod = PlayerItem::make(server.url("hls/index.m3u8"));
    auto player = QueuePlayer::make({vod});
    ASSERT_TRUE(waitReady(vod)) << (vod->error() ? vod->error()->message : "");
    EXPECT_NEAR(vod->duration().seconds(), 2.0, 0.2);
    EXPECT_EQ(vod->presentationSize(), (ui::Size{160, 120}));

    auto liveItem = PlayerItem::make(server.url("hls/live.m3u8"));
    player->replaceCurrentItemWithPlayerItem(liveItem);
    ASSERT_TRUE(waitReady(liveItem)) << (liveItem->error() ? liveItem->error()->message : "");
    // A playlist without an end is live, and its duration is indefinite.
    EXPECT_TRUE(liveItem->duration().isIndefinite());
}

TEST_F(HlsTest, PlaylistCannotReachLocalFiles)
{
    std::string dir = makeHls("hls");
    ASSERT_FALSE(dir.empty());
    // A playlist whose segments point at files on this machine.
    std::string playlist = read(dir + "/index.m3u8");
    for (std::string seg : {"seg0.ts", "seg1.ts"}) {
        size_t at = playlist.find(seg);
        if (at != std::string::npos)
            playlist.replace(at, seg.size(), "file://" + dir + "/" + seg);
    }
    write(dir + "/evil.m3u8", playlist);
    mediatest::TestServer server(videoDir());
    auto item = PlayerItem::make(server.url("hls/evil.m3u8"));
    auto player = QueuePlayer::make({item});
    ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0));
    // Fetching the playlist over HTTP works, but its local segments must make the item fail.
    EXPECT_EQ(item->status(), PlayerItemStatus::Failed);
}

} // namespace
