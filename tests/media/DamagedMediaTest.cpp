// Files as they come in the world: cut off, in containers the player does not open, with
// few keyframes; played from a file and over HTTP.
#include "tests/media/MediaTestSupport.h"
#include "tests/media/TestServer.h"

#include "platform/base/NotificationCenter.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace media;

namespace {

// Gives the item's error message, or "no error", to append to assertion failures.
std::string errorOf(const PlayerItem& item)
{
    return item.error() ? item.error()->message : "no error";
}

class DamagedMediaTest : public mediatest::MediaTest {
protected:
    // A file cut off near `percent` of its bytes, as a broken download leaves it: through the
    // middle of the picture packet found there, so the decoder gets half a picture.
    std::string cutCopy(const std::string& path, int percent, const std::string& name)
    {
        // The whole file is read into memory so a prefix of any length can be written back out.
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first guess is the plain byte fraction: for a 1,000,000 byte file at 50 percent, at
        // is 500,000.
        size_t at = bytes.size() * static_cast<size_t>(percent) / 100;
        // ffprobe lists the video packets, one line of two numbers each.
        std::istringstream packets(mediatest::toolOutput({"ffprobe", "-v", "error", "-select_streams", "v",
                                                          "-show_entries", "packet=pos,size", "-of", "csv=p=0", path}));
        std::string line;
        while (std::getline(packets, line)) {
            size_t size = 0, pos = 0;
            // The first packet whose end passes the guess moves the cut to that packet's middle. A
            // packet at 490,000 with 30,000 bytes ends at 520,000, so the cut becomes 505,000.
            // Lines that do not parse as two numbers are skipped. If no packet passes the guess,
            // the plain fraction stands.
            if (std::sscanf(line.c_str(), "%zu,%zu", &size, &pos) == 2 && pos + size > at) {
                at = pos + size / 2;
                break;
            }
        }
        std::string out = videoDir() + "/" + name;
        // Only the bytes before the cut are written, leaving a file with a whole index and
        // truncated data.
        std::ofstream(out, std::ios::binary) << bytes.substr(0, at);
        return out;
    }
};

TEST_F(DamagedMediaTest, CutFilePlaysToWhereItsDataEndsAndEnds)
{
    // 25 fps with a keyframe a second, sound throughout, the index at the front
    std::string full = makeClip(videoDir() + "/full.mp4",
                                {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25",
                                 "-c:a", "aac", "-movflags", "+faststart"});
    ASSERT_FALSE(full.empty());
    // The server serves the clip directory over HTTP, so each cut copy can be played both as a
    // file and as a URL.
    mediatest::TestServer server(videoDir());
    for (int percent : {25, 50, 75}) {
        std::string name = "cut" + std::to_string(percent) + ".mp4";
        std::string path = cutCopy(full, percent, name);
        for (bool overHttp : {false, true}) {
            SCOPED_TRACE(name + (overHttp ? " over HTTP" : " from a file"));
            auto item = PlayerItem::make(overHttp ? server.url(name) : "file://" + path);
            auto player = QueuePlayer::make({item});
            bool ended = false;
            double lastPicture = -1;
            double lastPictureAtEnd = -1;
            double endedAt = -1;
            // The end handler snapshots the last shown picture time and the player clock at the
            // moment of ending, since playback may go on updating them afterward.
            auto endObserver = base::NotificationCenter::defaultCenter().addObserver(
                PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) {
                    ended = true;
                    lastPictureAtEnd = lastPicture;
                    endedAt = player->currentTime().seconds();
                });
            // Every 0.04 seconds, one frame at 25 fps, the time of the frame on screen is
            // recorded.
            player->addPeriodicTimeObserver(0.04, [&](Time) {
                if (auto frame = player->currentFrame())
                    lastPicture = frame->time;
            });
            // The item must leave Unknown within 20 seconds and be ready. A cut file that fails to
            // open already fails here, with its error in the message.
            ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0));
            ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << errorOf(*item);
            player->play();
            // Playing stops after 8 seconds, or at the end, or on failure. Only a real end passes
            // the next assertion.
            ASSERT_TRUE(playUntil([&] { return ended || item->status() == PlayerItemStatus::Failed; }, 8.0, 0.04))
                << "stuck at " << player->currentTime().seconds();
            ASSERT_TRUE(ended) << errorOf(*item);
            // the pictures up to the cut were shown, and the end came within a second of the last one
            EXPECT_GT(lastPictureAtEnd, 4.0 * percent / 100 - 1.5);
            EXPECT_LT(lastPictureAtEnd, 4.0 * percent / 100 + 0.1);
            EXPECT_LT(endedAt - lastPictureAtEnd, 1.0);
            // The observer is removed before the locals it captures by reference go out of scope
            // at the end of the iteration.
            base::NotificationCenter::defaultCenter().removeObserver(endObserver);
        }
    }
}

TEST_F(DamagedMediaTest, FileWhoseDataNeverDecodesFails)
{
    // An index that promises pictures, and noise where they should be.
    std::string full = makeClip(videoDir() + "/whole.mp4",
                                {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "libx264",
                                 "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
    ASSERT_FALSE(full.empty());
    // The file is opened for reading and writing so the payload can be overwritten in place,
    // keeping its length and index.
    std::fstream file(full, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(0, std::ios::end);
    auto size = static_cast<size_t>(file.tellg());
    // everything after the index (moov comes first with faststart): the mdat payload
    std::string head(4096, '\0');
    file.seekg(0);
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    size_t mdat = head.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    // Writing starts just past the four letters of the name, so the box header stays intact and
    // everything after it, size - mdat - 4 bytes, is replaced.
    file.seekp(static_cast<std::streamoff>(mdat + 4));
    std::string noise(size - mdat - 4, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    file.close();

    auto item = PlayerItem::make("file://" + full);
    auto player = QueuePlayer::make({item});
    bool failedToEnd = false;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        PlayerItemFailedToPlayToEndTimeNotification, [&](const base::Notification&) { failedToEnd = true; });
    ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0));
    player->play();
    // Failure must come within 4 seconds of play. An error must be set, whichever way the failure
    // was reached.
    ASSERT_TRUE(playUntil([&] { return item->status() == PlayerItemStatus::Failed; }, 4.0));
    ASSERT_TRUE(item->error());
    // refused at once by the demuxer, or read through without a picture
    if (failedToEnd) {
        EXPECT_EQ(item->error()->code, ErrorCode::NoPlayableStream) << item->error()->message;
    }
    base::NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST_F(DamagedMediaTest, ContainersNotAcceptedAreNamed)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string container;
    };
    // A FLAC tone and an MPEG-2 stream in a VOB container. Each expected container name must
    // appear in parentheses in the message.
    const std::vector<Case> cases = {
        {"tone.flac", {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "flac"}, "flac"},
        {"clip.mpg",
         {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-c:v", "mpeg2video", "-f", "vob"},
         "mpeg"},
    };
    mediatest::TestServer server(videoDir());
    for (const auto& c : cases) {
        ASSERT_FALSE(makeClip(videoDir() + "/" + c.name, c.args).empty());
        // Each clip is tried from its file and from the server, and the refusal must be the same
        // both ways.
        for (const std::string& url : {"file://" + videoDir() + "/" + c.name, server.url(c.name)}) {
            SCOPED_TRACE(url);
            auto item = PlayerItem::make(url);
            auto player = QueuePlayer::make({item});
            ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0));
            ASSERT_EQ(item->status(), PlayerItemStatus::Failed);
            EXPECT_EQ(item->error()->code, ErrorCode::UnsupportedFormat);
            EXPECT_NE(item->error()->message.find("container not accepted"), std::string::npos)
                << item->error()->message;
            EXPECT_NE(item->error()->message.find("(" + c.container + ")"), std::string::npos)
                << item->error()->message;

            Error error;
            ImageGenerator generator(Asset::make(url));
            // The image generator must refuse the same containers, with the same code, when asked
            // for a frame at 0.5 seconds.
            EXPECT_FALSE(generator.copyFrameAtTime(0.5, &error));
            EXPECT_EQ(error.code, ErrorCode::UnsupportedFormat) << error.message;
        }
    }
    // text under a video's name is not taken for a refused container
    std::ofstream(videoDir() + "/text.mp4") << "This is not a video.\n";
    auto item = PlayerItem::make("file://" + videoDir() + "/text.mp4");
    auto player = QueuePlayer::make({item});
    ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; }, 20.0));
    ASSERT_EQ(item->status(), PlayerItemStatus::Failed);
    EXPECT_EQ(item->error()->code, ErrorCode::OpenFailed) << item->error()->message;
}

TEST_F(DamagedMediaTest, PictureGrabFindsTheKeyframeBeforeTheTime)
{
    // an MPEG-TS with a single keyframe, and an HLS of fMP4 segments with one keyframe each
    std::string source = "testsrc=size=160x120:rate=25:duration=8";
    std::string ts =
        makeClip(videoDir() + "/onekey.ts",
                 {"-f", "lavfi", "-i", source, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "1000", "-bf", "2"});
    ASSERT_FALSE(ts.empty());
    std::filesystem::create_directories(videoDir() + "/fmp4");
    ASSERT_FALSE(makeClip(videoDir() + "/fmp4/index.m3u8",
                          {"-f",
                           "lavfi",
                           "-i",
                           source,
                           "-c:v",
                           "libx264",
                           "-pix_fmt",
                           "yuv420p",
                           "-g",
                           "250",
                           "-f",
                           "hls",
                           "-hls_time",
                           "2",
                           "-hls_playlist_type",
                           "vod",
                           "-hls_segment_type",
                           "fmp4",
                           "-hls_fmp4_init_filename",
                           "init.mp4",
                           "-hls_segment_filename",
                           videoDir() + "/fmp4/seg%d.m4s"})
                     .empty());
    mediatest::TestServer server(videoDir());
    for (const std::string& url : {"file://" + ts, server.url("onekey.ts"), server.url("fmp4/index.m3u8")}) {
        SCOPED_TRACE(url);
        ImageGenerator generator(Asset::make(url));
        // The times are asked out of order, from the middle back to the start and then near the
        // end, to show that each grab finds its own keyframe.
        for (double at : {4.0, 0.5, 7.9}) {
            Time actual;
            Error error;
            auto image = generator.copyImageAtTime(Time::withSeconds(at), &actual, &error);
            ASSERT_TRUE(image) << at << ": " << error.message;
            // The returned time must not pass the requested one and must be less than one frame
            // (0.04 s) earlier. The grab therefore decodes forward from the earlier keyframe to
            // the frame at the time, instead of returning the keyframe itself.
            EXPECT_LE(actual.seconds(), at + 1e-3);
            EXPECT_GT(actual.seconds(), at - 0.04 - 1e-3);
        }
    }
}

} // namespace
