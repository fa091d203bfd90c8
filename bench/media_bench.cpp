// Time to the first picture and decoding speed of a 720p H.264 clip, by the
// media layer and by the ffmpeg command on the same file in the same run.
// Printed, not asserted. Usage: media_bench [clip.mp4] [runs]
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"
#include "platform/media/ffmpeg/FrameConverter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs a command line (our own fixed arguments and paths) and returns its wall time, or -1.
double timeCommand(const std::string& command, std::string* output = nullptr)
{
    auto t0 = Clock::now();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::array<char, 4096> buf;
    std::string out;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    int rc = pclose(p);
    double t = since(t0);
    if (output)
        *output = out;
    return rc == 0 ? t : -1;
}

// "rtime=1.234s" from ffmpeg's -benchmark line.
double benchmarkRealTime(const std::string& out)
{
    auto at = out.rfind("rtime=");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 6);
}

int countFrames(const std::string& clip)
{
    std::string out;
    timeCommand("ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 '"
                    + clip + "'",
                &out);
    return std::atoi(out.c_str());
}

// From making the item to the first picture shown, on the real clock.
double playerTimeToFirstFrame(const std::string& clip)
{
    auto t0 = Clock::now();
    auto item = media::PlayerItem::make("file://" + clip);
    auto player = media::QueuePlayer::make({item});
    bool ok = base::RunLoop::main().runUntil([&] { return player->currentFrame() != nullptr; }, 30);
    double t = since(t0);
    return ok ? t : -1;
}

// Plays the clip with a clock far ahead of the pictures: every stage (demuxer,
// decoders, clock) runs flat out and late pictures are dropped after decoding.
double playerDecodeSeconds(const std::string& clip)
{
    auto clock = std::make_shared<base::ManualClock>();
    base::Clock::setCurrent(clock);
    auto item = media::PlayerItem::make("file://" + clip);
    auto player = media::QueuePlayer::make({item});
    player->setActionAtItemEnd(media::QueuePlayer::ActionAtItemEnd::Pause);
    bool ended = false;
    uint64_t token = base::NotificationCenter::defaultCenter().addObserver(
        media::PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) { ended = true; });
    double t = -1;
    if (base::RunLoop::main().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 30)) {
        auto t0 = Clock::now();
        player->play();
        clock->advance(1e6);
        if (base::RunLoop::main().runUntil([&] { return ended; }, 120))
            t = since(t0);
    }
    base::NotificationCenter::defaultCenter().removeObserver(token);
    player.reset();
    item.reset();
    base::Clock::setCurrent(nullptr);
    return t;
}

// Decodes every picture and converts it to ARGB at the clip's size, in one thread
// of our own plus the decoder's threads.
double decodeAndConvertSeconds(const std::string& clip, int& frames)
{
    frames = 0;
    media::Error error;
    auto location = media::MediaLocation::localFile(clip);
    auto t0 = Clock::now();
    AVFormatContext* ctx = media::ffmpeg::openInput(
        location, [] { return false; }, error);
    if (!ctx)
        return -1;
    int index = media::ffmpeg::findVideoStream(ctx);
    AVCodecContext* dec = media::ffmpeg::openDecoder(ctx->streams[index], 0);
    media::ffmpeg::FrameConverter converter;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool draining = false;
    for (;;) {
        if (!draining) {
            int ret = av_read_frame(ctx, pkt);
            if (ret < 0) {
                draining = true;
                avcodec_send_packet(dec, nullptr);
            } else {
                if (pkt->stream_index == index)
                    avcodec_send_packet(dec, pkt);
                av_packet_unref(pkt);
            }
        }
        int ret;
        while ((ret = avcodec_receive_frame(dec, frame)) >= 0) {
            if (converter.convert(frame, 0, 0, 0, 0))
                ++frames;
            av_frame_unref(frame);
        }
        if (ret == AVERROR_EOF)
            break;
    }
    double t = since(t0);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    media::ffmpeg::closeInput(ctx);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    std::string home =
        (std::filesystem::temp_directory_path() / ("lanyu-media-bench-" + std::to_string(getpid()))).string();
    base::AppHome::setRoot(home);
    std::string videoDir = base::AppHome::caches() + "/Video";
    std::filesystem::create_directories(videoDir);
    base::RunLoop::main().bindToCurrentThread();
    media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::string clip = videoDir + "/bench720p.mp4";
    if (argc > 1) {
        std::filesystem::copy_file(argv[1], clip, std::filesystem::copy_options::overwrite_existing);
    } else {
        std::printf("making a 10 s 1280x720 30 fps H.264 + AAC clip...\n");
        if (timeCommand(
                "ffmpeg -v error -nostdin -y -f lavfi -i testsrc2=size=1280x720:rate=30:duration=10 -f lavfi -i "
                "sine=duration=10 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 -c:a aac "
                "-movflags +faststart '"
                + clip + "'")
            < 0) {
            std::fprintf(stderr, "cannot make the clip (is ffmpeg installed?)\n");
            return 1;
        }
    }
    int frames = countFrames(clip);
    unsigned threads = std::thread::hardware_concurrency();
    std::printf("clip: %s, %d pictures; decoder threads: automatic (%u cores) on both sides\n", clip.c_str(), frames,
                threads);

    // ffmpeg: process start-up alone, first picture, whole decode
    std::vector<double> startup, ffFirst, ffDecode, ffDecodeOne, ourFirst, ourDecode, ourConvert;
    int converted = 0;
    for (int i = 0; i < runs; ++i) {
        startup.push_back(
            timeCommand("ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i nullsrc=d=0 -f null -"));
        ffFirst.push_back(
            timeCommand("ffmpeg -hide_banner -loglevel error -nostdin -i '" + clip + "' -frames:v 1 -an -f null -"));
        std::string out;
        timeCommand("ffmpeg -hide_banner -benchmark -nostdin -i '" + clip + "' -f null -", &out);
        ffDecode.push_back(benchmarkRealTime(out));
        timeCommand("ffmpeg -hide_banner -benchmark -nostdin -threads 1 -i '" + clip + "' -f null -", &out);
        ffDecodeOne.push_back(benchmarkRealTime(out));
        ourFirst.push_back(playerTimeToFirstFrame(clip));
        ourDecode.push_back(playerDecodeSeconds(clip));
        ourConvert.push_back(decodeAndConvertSeconds(clip, converted));
    }
    double ffFirstNet = std::max(1e-4, median(ffFirst) - median(startup));
    double ffFps = frames / median(ffDecode);
    double ourFps = frames / median(ourDecode);
    double convertFps = converted / median(ourConvert);
    double ffOneFps = frames / median(ffDecodeOne);

    std::printf("\n%-46s %10s %10s %8s\n", "median of runs", "ffmpeg", "media", "ratio");
    std::printf("%-46s %9.1fms %9.1fms %7.2fx   (target <= 1.5x)\n", "time to first picture", ffFirstNet * 1000,
                median(ourFirst) * 1000, median(ourFirst) / ffFirstNet);
    std::printf("%-46s %9.0f   %9.0f   %7.2fx   (target >= 0.8x)\n", "decode speed, pictures per second", ffFps, ourFps,
                ourFps / ffFps);
    std::printf("%-46s %9s   %9.0f   %7.2fx\n", "decode + ARGB conversion, pictures per second", "-", convertFps,
                convertFps / ffFps);
    std::printf("%-46s %9.0f   %9.0f   %7.2fx   (target >= 0.9x on one CPU: taskset -c 0)\n",
                "decode speed against ffmpeg -threads 1", ffOneFps, ourFps, ourFps / ffOneFps);
    std::printf(
        "\nffmpeg first picture: %.1f ms wall minus %.1f ms process start-up; ffmpeg decode: -benchmark rtime.\n"
        "media first picture: making the item to the first picture shown (real clock).\n"
        "media decode: the player with its clock far ahead (demuxer, both decoders, clock; late\n"
        "pictures dropped after decoding), from play to the end notice.\n",
        median(ffFirst) * 1000, median(startup) * 1000);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
