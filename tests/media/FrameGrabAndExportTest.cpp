// Pictures grabbed from clips, and the sound track copied out of them.
#include "tests/media/MediaTestSupport.h"

#include "platform/media/Asset.h"
#include "platform/media/AudioExportSession.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/gfx/Image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace media;

namespace {

// The strongest of a pixel's colour components: 'r', 'g' or 'b'.
char dominant(uint32_t argb)
{
    // A component counts as dominant only if it beats both others by more than 60. For example,
    // (200, 100, 100) gives 'r', while (150, 100, 0) gives '?' because 150 is not above 100 + 60.
    int r = VideoFrame::red(argb), g = VideoFrame::green(argb), b = VideoFrame::blue(argb);
    if (r > g + 60 && r > b + 60)
        return 'r';
    if (g > r + 60 && g > b + 60)
        return 'g';
    if (b > r + 60 && b > g + 60)
        return 'b';
    return '?';
}

class FrameGrabTest : public mediatest::MediaTest { };

// In the 64 x 48 pattern clip, the left half stays green and the right half turns from red to blue
// at 1.0 s. Each grab must match these colours, and its actual time must lie at or before the
// request, within 0.04 s.
TEST_F(FrameGrabTest, PictureAtATimeShowsThatMomentsColours)
{
    std::string clip = makePatternClip();
    ASSERT_FALSE(clip.empty());
    ImageGenerator generator(Asset::make("file://" + clip));
    generator.setAppliesPreferredTrackTransform(true);
    struct Case {
        double time;
        char left;
        char right;
    };
    // right half: red before 1.0 s, blue from 1.0 s
    for (const Case& c : {Case{0.0, 'g', 'r'}, Case{0.96, 'g', 'r'}, Case{1.0, 'g', 'b'}, Case{1.5, 'g', 'b'}}) {
        SCOPED_TRACE(c.time);
        Time actual;
        Error error;
        // actual receives the time of the picture returned, which can be earlier than the one
        // asked for.
        auto image = generator.copyImageAtTime(Time::withSeconds(c.time), &actual, &error);
        ASSERT_TRUE(image) << error.message;
        EXPECT_EQ(image->pixelWidth(), 64);
        EXPECT_EQ(image->pixelHeight(), 48);
        EXPECT_EQ(dominant(image->pixel(8, 24)), c.left);
        EXPECT_EQ(dominant(image->pixel(56, 24)), c.right);
        EXPECT_LE(actual.seconds(), c.time + 1e-6);
        EXPECT_GT(actual.seconds(), c.time - 0.04 - 1e-6);
    }
}

TEST_F(FrameGrabTest, StreamRotationIsAppliedWhenAsked)
{
    std::string clip = makePatternClip();
    std::string rotated = videoDir() + "/rotated.mp4";
    // The streams are copied unchanged; only the stream's rotation metadata is added.
    ASSERT_TRUE(mediatest::runTool({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", clip, "-c", "copy",
                                    "-metadata:s:v:0", "rotate=90", rotated}));
    ImageGenerator generator(Asset::make("file://" + rotated));
    // With the transform not applied, the picture stays 64 wide.
    auto flat = generator.copyFrameAtTime(1.2);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->width, 64);

    generator.setAppliesPreferredTrackTransform(true);
    auto upright = generator.copyFrameAtTime(1.2);
    ASSERT_TRUE(upright);
    // turned the way the ffmpeg command shows this file: a quarter turn, right half on top
    EXPECT_EQ(upright->width, 48);
    EXPECT_EQ(upright->height, 64);
    EXPECT_EQ(dominant(upright->pixel(24, 8)), 'b');
    EXPECT_EQ(dominant(upright->pixel(24, 56)), 'g');

    // Fitting 48 x 64 into 24 x 24 keeps the aspect ratio: the scale is 24 / 64 = 0.375, so the
    // width becomes 48 * 0.375 = 18.
    generator.setMaximumSize(24, 24);
    auto small = generator.copyFrameAtTime(1.2);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 18);
    EXPECT_EQ(small->height, 24);
}

// A refused scheme, a file outside the allowed folder and a clip with no pictures each give no
// image and a non-empty message. An invalid or indefinite time gives no image.
TEST_F(FrameGrabTest, NothingForARefusedOrPictureLessSource)
{
    std::string audioOnly = makeClip(videoDir() + "/tone.m4a", {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"});
    ASSERT_FALSE(audioOnly.empty());
    for (const std::string& url :
         std::vector<std::string>{"ftp://host/a.mp4", "file:///etc/passwd", "file://" + audioOnly}) {
        SCOPED_TRACE(url);
        ImageGenerator generator(Asset::make(url));
        Error error;
        // nullptr for the actual time is accepted.
        EXPECT_FALSE(generator.copyImageAtTime(Time::withSeconds(0.5), nullptr, &error));
        EXPECT_FALSE(error.message.empty());
    }
    ImageGenerator generator(Asset::make("file://" + makePatternClip()));
    EXPECT_FALSE(generator.copyImageAtTime(Time::invalid()));
    EXPECT_FALSE(generator.copyImageAtTime(Time::indefinite()));
}

TEST_F(FrameGrabTest, AsynchronousGrabAnswersOnTheMainThread)
{
    std::string clip = makePatternClip();
    ImageGenerator generator(Asset::make("file://" + clip));
    std::shared_ptr<ui::Image> image;
    bool answered = false;
    generator.generateImageAsynchronously(Time::withSeconds(1.5),
                                          [&](std::shared_ptr<ui::Image> i, std::optional<Error>) {
                                              image = std::move(i);
                                              answered = true;
                                          });
    // The callback's flag is polled for up to 20 s; the picture at 1.5 s must show blue on the
    // right.
    ASSERT_TRUE(waitFor([&] { return answered; }, 20));
    ASSERT_TRUE(image);
    EXPECT_EQ(dominant(image->pixel(56, 24)), 'b');
}

class AudioExportTest : public mediatest::MediaTest {
protected:
    // Starts the export and waits up to 30 s. It uses EXPECT, not ASSERT, so the session is
    // returned even on timeout and the caller checks its status.
    std::shared_ptr<AudioExportSession> run(const std::string& source, const std::string& output)
    {
        auto session = AudioExportSession::make(source, output);
        bool done = false;
        session->exportAsynchronously([&](AudioExportSession&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }, 30));
        return session;
    }
};

TEST_F(AudioExportTest, SoundTrackBecomesAnM4aThatFfprobeReads)
{
    std::string clip = makeAvClip("guid1.mp4", 2.0);
    ASSERT_FALSE(clip.empty());
    std::string out = videoDir() + "/guid1.m4a";
    auto session = run(clip, out);
    ASSERT_EQ(session->status(), AudioExportSession::Status::Completed)
        << (session->error() ? session->error()->message : "");
    ASSERT_TRUE(std::filesystem::exists(out));
    std::string streams = mediatest::toolOutput(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of", "csv=p=0", out});
    // Exactly one stream in the output, and it is AAC audio.
    EXPECT_EQ(streams, "aac,audio\n");
    std::string duration =
        mediatest::toolOutput({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", out});
    // An empty ffprobe output is read as 0, so stod does not throw and the check fails.
    EXPECT_NEAR(std::stod(duration.empty() ? "0" : duration), 2.0, 0.1);
    // the index comes before the samples (optimised for network use)
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    // moov must come before mdat, which puts the index first.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    // The temporary .part file, named with the process id, must be gone after completion.
    EXPECT_FALSE(std::filesystem::exists(out + ".part" + std::to_string(::getpid())));
}

// With no sound track, the export fails with NoAudioTrack and leaves neither the output nor any
// .part file. A missing source fails with FileNotFound.
TEST_F(AudioExportTest, FileWithoutSoundGivesAClearErrorAndNoFile)
{
    std::string clip = makePatternClip("silent.mp4");
    ASSERT_FALSE(clip.empty());
    std::string out = videoDir() + "/silent.m4a";
    auto session = run(clip, out);
    EXPECT_EQ(session->status(), AudioExportSession::Status::Failed);
    ASSERT_TRUE(session->error());
    EXPECT_EQ(session->error()->code, ErrorCode::NoAudioTrack);
    EXPECT_FALSE(std::filesystem::exists(out));
    // Scans the whole folder, so a leftover .part under any name is caught.
    for (const auto& entry : std::filesystem::directory_iterator(videoDir()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();

    auto missing = run(videoDir() + "/none.mp4", videoDir() + "/none.m4a");
    EXPECT_EQ(missing->status(), AudioExportSession::Status::Failed);
    EXPECT_EQ(missing->error()->code, ErrorCode::FileNotFound);
}

} // namespace
