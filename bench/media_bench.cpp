// Time to the first picture and decoding speed of a 720p H.264 clip, by the
// media layer and by the ffmpeg command on the same file in the same run; the
// 360-degree renderer's speed alone and inside the player.
// Printed, not asserted. Usage: media_bench [clip.mp4] [runs]
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PanoramaRenderer.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"
#include "platform/media/ffmpeg/FrameConverter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <set>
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

// The 360-degree renderer alone, on this thread: an equirectangular picture of that size to a
// view of that pixel size, the view turning a little between pictures (yaw and pitch, as a drag
// or motion mode does), for about `seconds`; pictures per second of this thread's processor time.
double panoramaFps(int picW, int picH, int viewW, int viewH, bool split, double seconds)
{
    media::VideoFrame pano;
    pano.width = picW;
    pano.height = picH;
    pano.stride = picW * 4;
    pano.pixels.resize(static_cast<size_t>(pano.stride) * picH);
    for (int y = 0; y < picH; ++y)
        for (int x = 0; x < picW; ++x)
            reinterpret_cast<uint32_t*>(pano.pixels.data() + static_cast<size_t>(y) * pano.stride)[x] =
                0xff000000u | static_cast<uint32_t>((x * 255 / picW) << 16 | (y * 255 / picH) << 8 | ((x ^ y) & 0xff));
    media::PanoramaRenderer renderer;
    renderer.setViewSize(viewW, viewH);
    renderer.setSplit(split);
    renderer.render(pano); // the map
    int frames = 0;
    // this thread's processor time: the machine may be shared with other work
    auto cpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
    };
    double c0 = cpu();
    auto t0 = Clock::now();
    while (since(t0) < seconds) {
        renderer.setOrientation(frames * 0.7, 20 * std::sin(frames * 0.05));
        auto view = renderer.render(pano);
        if (view)
            ++frames;
    }
    return frames / std::max(1e-9, cpu() - c0);
}

// Plays the clip on the real clock to its end, its pictures made for a view of viewW x viewH
// pixels (through the renderer when one is given), and counts the pictures shown a second.
double playerShownPerSecond(const std::string& clip, int viewW, int viewH,
                            const std::shared_ptr<media::PanoramaRenderer>& renderer)
{
    auto item = media::PlayerItem::make("file://" + clip);
    if (renderer)
        item->setFrameProcessor(renderer);
    auto player = media::QueuePlayer::make({item});
    player->setActionAtItemEnd(media::QueuePlayer::ActionAtItemEnd::Pause);
    player->setVideoOutputSize(viewW, viewH);
    std::set<double> shown;
    player->addFrameListener([&] {
        if (auto frame = player->currentFrame())
            shown.insert(frame->time);
    });
    bool ended = false;
    uint64_t token = base::NotificationCenter::defaultCenter().addObserver(
        media::PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) { ended = true; });
    double rate = -1;
    if (base::RunLoop::main().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 30)) {
        shown.clear();
        auto t0 = Clock::now();
        player->play();
        if (base::RunLoop::main().runUntil([&] { return ended; }, 120))
            rate = shown.size() / since(t0);
    }
    base::NotificationCenter::defaultCenter().removeObserver(token);
    player.reset();
    item.reset();
    return rate;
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
    // "--vr": the 360-degree lines only
    bool vrOnly = argc > 1 && std::string(argv[1]) == "--vr";

    std::string clip = videoDir + "/bench720p.mp4";
    if (vrOnly) {
        // straight to the 360-degree lines
    } else if (argc > 1) {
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
    if (!vrOnly) {
        int frames = countFrames(clip);
        unsigned threads = std::thread::hardware_concurrency();
        std::printf("clip: %s, %d pictures; decoder threads: automatic (%u cores) on both sides\n", clip.c_str(),
                    frames, threads);

        // ffmpeg: process start-up alone, first picture, whole decode
        std::vector<double> startup, ffFirst, ffDecode, ffDecodeOne, ourFirst, ourDecode, ourConvert;
        int converted = 0;
        for (int i = 0; i < runs; ++i) {
            startup.push_back(
                timeCommand("ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i nullsrc=d=0 -f null -"));
            ffFirst.push_back(timeCommand("ffmpeg -hide_banner -loglevel error -nostdin -i '" + clip
                                          + "' -frames:v 1 -an -f null -"));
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
        std::printf("%-46s %9.0f   %9.0f   %7.2fx   (target >= 0.8x)\n", "decode speed, pictures per second", ffFps,
                    ourFps, ourFps / ffFps);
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
    }

    // The 360-degree renderer: 720p equirectangular (1440 x 720) to a 750 x 1334 phone at scale 2
    // held landscape (2668 x 1500 pixels).
    std::string pano = videoDir + "/bench-equirect.mp4";
    std::printf("\nmaking a 6 s 1440x720 30 fps equirectangular H.264 clip...\n");
    bool panoMade = timeCommand("ffmpeg -v error -nostdin -y -f lavfi -i testsrc2=size=1440x720:rate=30:duration=6 "
                                "-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 '"
                                + pano + "'")
        >= 0;
    std::vector<double> normal, split;
    for (int i = 0; i < runs; ++i) {
        normal.push_back(panoramaFps(1440, 720, 2668, 1500, false, 1.0));
        split.push_back(panoramaFps(1440, 720, 2668, 1500, true, 1.0));
    }
    std::printf("%-58s %9.0f   (target >= 60 on one core)\n",
                "360 renderer, 1440x720 to 2668x1500, pictures per CPU second", median(normal));
    std::printf("%-58s %9.0f\n", "360 renderer, the same split for glasses", median(split));
    if (panoMade) {
        std::vector<double> flat, vr;
        for (int i = 0; i < std::min(runs, 2); ++i) {
            flat.push_back(playerShownPerSecond(pano, 2668, 1334, nullptr));
            vr.push_back(playerShownPerSecond(pano, 2668, 1500, std::make_shared<media::PanoramaRenderer>()));
        }
        std::printf("%-58s %9.1f   %9.1f   %7.2fx   (target >= 0.8x)\n",
                    "player without / with the renderer, pictures shown a second", median(flat), median(vr),
                    median(vr) / std::max(1e-9, median(flat)));
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
