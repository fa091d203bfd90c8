// lanyu-format-matrix: makes a matrix of media files with the ffmpeg command (containers,
// codecs, sizes, rates, damaged and mislabelled files; from files, over HTTP with ranges and as
// HLS) and plays each through the media player (item, queue player, pictures scaled to a
// player's size, one picture grab), each in a process of its own, printing one line a file:
// played, refused (not opened) or failed with the reason, stuck, or crashed.
//
//   lanyu-format-matrix [--dir DIR] [--jobs N] [--only TEXT] [--remake]
//
// Files are made once in DIR (default $TMPDIR/lanyu-format-matrix) and kept for the next run.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/AppHome.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"

// The process's environment, passed unchanged to every ffmpeg and player child that posix_spawn
// starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// ---- the matrix ---------------------------------------------------------------

enum class Damage { None, Cut25, Cut50, Cut75, Garbage, Empty, Text };
// Live: a playlist with no end whose segments (one file remuxed at the starts given) may
// step back in time; Loop: master playlists whose variant leads back to themselves.
enum class Where { File, Http, Hls, Live, Loop };

// One file of the matrix. `where` picks how make() builds it and which URL plays it; non-empty
// `args` means an ffmpeg encode; otherwise `made` and `damage` describe a byte copy of another
// case's file.
struct Case {
    // Also the key of madeOk and the path under the served folder, so two cases with one name
    // would share a file and a result.
    std::string name; // file name (an HLS case: its folder)
    // Printed in the table and searched by --only along with the name.
    std::string what;
    // An argument "@x" is replaced by the path of the matrix file x when the file is made.
    Args args; // ffmpeg arguments between "-y" and the output
    Damage damage = Damage::None;
    Where where = Where::File;
    // Empty for files encoded from lavfi sources; set, the case is made in the second round, after
    // its source.
    std::string made = ""; // for a damaged or served copy: the case whose file it starts from
    // One 1 s segment per entry: {10, 11, 7, 8} gives s0.ts to s3.ts shifted to 10, 11, 7 and 8 s,
    // so the third segment jumps back 5 s.
    std::vector<double> starts = {}; // a live case: where each segment's timestamps start
};

// A lavfi source spec: video("640x360", 25, 3) gives "testsrc2=size=640x360:rate=25:duration=3";
// %g prints 3.0 as "3".
std::string video(const std::string& size, int rate, double seconds, const std::string& source = "testsrc2")
{
    char d[32];
    std::snprintf(d, sizeof d, "%g", seconds);
    return source + "=size=" + size + ":rate=" + std::to_string(rate) + ":duration=" + d;
}

// tone(3, 880) gives "sine=frequency=880:duration=3".
std::string tone(double seconds, int frequency = 440)
{
    char d[32];
    std::snprintf(d, sizeof d, "%g", seconds);
    return "sine=frequency=" + std::to_string(frequency) + ":duration=" + d;
}

// Two lavfi inputs, picture as input 0 and sound as input 1, which is what "-map 0:v" and "-map
// 1:a" refer to further down.
Args av(const std::string& size = "640x360", int rate = 25, double seconds = 3)
{
    return {"-f", "lavfi", "-i", video(size, rate, seconds), "-f", "lavfi", "-i", tone(seconds)};
}

// `a` is taken by value, so nested joins never change the shared argument lists; `b` is appended
// after `a`.
Args join(Args a, const Args& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 8-bit 4:2:0; cases needing another pixel format or profile spell out their encoder arguments
// instead of using this.
const Args kX264 = {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
const Args kAac = {"-c:a", "aac", "-b:a", "96k"};
// Moves the mp4 index to the front; index-at-end.mp4 leaves it out to keep the index at the end.
const Args kFast = {"-movflags", "+faststart"};

// The order here is the order of the printed table.
std::vector<Case> matrix()
{
    std::vector<Case> c;
    // Only name, what and args; the rest keep their defaults (a plain file, no damage, no source).
    auto add = [&](std::string name, std::string what, Args args) {
        c.push_back({std::move(name), std::move(what), std::move(args)});
    };
    // H.264 profiles
    add("h264-baseline.mp4", "mp4 h264 baseline + aac",
        join(join(join(av(), kX264), {"-profile:v", "baseline"}), join(kAac, kFast)));
    add("h264-main.mp4", "mp4 h264 main + aac",
        join(join(join(av(), kX264), {"-profile:v", "main"}), join(kAac, kFast)));
    add("h264-high.mp4", "mp4 h264 high + aac",
        join(join(join(av(), kX264), {"-profile:v", "high"}), join(kAac, kFast)));
    // yuv420p10le needs the high10 profile, hence the spelled-out arguments rather than kX264.
    add("h264-high10.mp4", "mp4 h264 high10 + aac",
        join(join(av(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p10le", "-profile:v", "high10"}),
             join(kAac, kFast)));
    // No kFast: -movflags is an option of the mp4/mov muxer, not of Matroska.
    add("h264-high444.mkv", "mkv h264 high 4:4:4 + aac",
        join(join(av(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv444p"}), kAac));
    // other picture codecs
    add("hevc.mp4", "mp4 hevc 8-bit + aac",
        join(join(av(),
                  {"-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-tag:v", "hvc1", "-x265-params",
                   "log-level=none"}),
             join(kAac, kFast)));
    // A 10-bit HEVC encode in Matroska, without the hvc1 tag the mp4 case sets.
    add("hevc-10bit.mkv", "mkv hevc 10-bit + aac",
        join(join(av(),
                  {"-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p10le", "-x265-params",
                   "log-level=none"}),
             kAac));
    add("vp8.webm", "webm vp8 + vorbis",
        join(av(), {"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "1M", "-c:a", "libvorbis"}));
    add("vp9.webm", "webm vp9 + opus",
        join(av(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "1M", "-c:a", "libopus"}));
    add("vp9-10bit.mkv", "mkv vp9 profile 2 (10-bit) + opus",
        join(av(),
             {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-pix_fmt", "yuv420p10le", "-b:v", "1M",
              "-c:a", "libopus"}));
    // AV1 in two containers, encoded at the fastest realtime settings to keep making quick.
    add("av1.mp4", "mp4 av1 + aac",
        join(join(av(), {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-b:v", "500k"}),
             join(kAac, kFast)));
    add("av1.webm", "webm av1 + opus",
        join(av(), {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-b:v", "500k", "-c:a", "libopus"}));
    add("mpeg4.mp4", "mp4 mpeg4 part 2 + mp3",
        join(av(), {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", "-movflags", "+faststart"}));
    // MPEG-2 picture with AC-3 sound in a transport stream.
    add("mpeg2.ts", "ts mpeg2 + ac3", join(av(), {"-c:v", "mpeg2video", "-q:v", "5", "-c:a", "ac3"}));
    add("mjpeg.mov", "mov mjpeg + pcm",
        join(av(), {"-c:v", "mjpeg", "-q:v", "5", "-pix_fmt", "yuvj420p", "-c:a", "pcm_s16le"}));
    add("mjpeg.mkv", "mkv mjpeg 4:2:2 + flac",
        join(av(), {"-c:v", "mjpeg", "-q:v", "5", "-pix_fmt", "yuvj422p", "-c:a", "flac"}));
    add("theora.ogg", "ogg theora + vorbis", join(av(), {"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"}));
    // containers of H.264
    add("h264.mov", "mov h264 + aac", join(join(av(), kX264), kAac));
    // The same H.264 and AAC streams in four containers, without kFast as only the mp4 muxer takes
    // it.
    add("h264.mkv", "mkv h264 + aac", join(join(av(), kX264), kAac));
    add("h264.ts", "ts h264 + aac", join(join(av(), kX264), kAac));
    add("h264.flv", "flv h264 + aac", join(join(av(), kX264), kAac));
    // Sound codecs other than AAC alongside H.264 in mp4.
    add("h264-ac3.mp4", "mp4 h264 + ac3", join(join(av(), kX264), {"-c:a", "ac3", "-movflags", "+faststart"}));
    add("h264-eac3.mp4", "mp4 h264 + eac3", join(join(av(), kX264), {"-c:a", "eac3", "-movflags", "+faststart"}));
    add("h264-opus.mkv", "mkv h264 + opus", join(join(av(), kX264), {"-c:a", "libopus"}));
    add("h264-mp3.mp4", "mp4 h264 + mp3", join(join(av(), kX264), {"-c:a", "libmp3lame", "-movflags", "+faststart"}));
    // sound alone
    Args sound = {"-f", "lavfi", "-i", tone(3)};
    // Files with a sound track only, built from a 3 s 440 Hz tone.
    add("aac.m4a", "m4a aac", join(sound, kAac));
    add("mp3.mp3", "mp3", join(sound, {"-c:a", "libmp3lame"}));
    add("vorbis.ogg", "ogg vorbis", join(sound, {"-c:a", "libvorbis"}));
    add("opus.ogg", "ogg opus", join(sound, {"-c:a", "libopus"}));
    add("flac.mka", "mka flac", join(sound, {"-c:a", "flac"}));
    add("pcm.wav", "wav pcm", join(sound, {"-c:a", "pcm_s16le"}));
    add("native.flac", "native flac", join(sound, {"-c:a", "flac"}));
    // -f vob writes an MPEG program stream under an .mpg name.
    add("mpeg-ps.mpg", "mpeg-ps mpeg2 + mp2", join(av(), {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}));
    // pictures of every shape
    auto sized = [&](const std::string& size, int rate, double seconds, const std::string& what) {
        // The file is named from the size: sized("2x2", ...) makes "size-2x2.mp4".
        add("size-" + size + ".mp4", what,
            join(join(join(av(size, rate, seconds), kX264), kAac), {"-movflags", "+faststart"}));
    };
    // 426 / 16 = 26.625, a picture row that is not a whole number of 16-pixel blocks.
    sized("426x240", 25, 3, "mp4 h264 426x240 (row not a multiple of 16)");
    sized("360x640", 25, 3, "mp4 h264 360x640 portrait");
    sized("540x960", 25, 3, "mp4 h264 540x960 portrait");
    sized("1080x1920", 25, 2, "mp4 h264 1080x1920 portrait");
    sized("2x2", 25, 2, "mp4 h264 2x2");
    sized("854x480", 25, 3, "mp4 h264 854x480");
    sized("1920x1080", 25, 2, "mp4 h264 1920x1080");
    // One second only, to keep the 4K encode short.
    sized("4096x2160", 25, 1, "mp4 h264 4096x2160");
    add("rate-240fps.mp4", "mp4 h264 240 fps", join(join(join(av("640x360", 240, 2), kX264), kAac), kFast));
    // odd sizes in 4:4:4 (4:2:0 needs even ones)
    for (const std::string size : {"1x1", "17x9", "33x33"})
        add("size-" + size + ".mkv", "mkv h264 4:4:4 " + size,
            {"-f", "lavfi", "-i", video(size, 25, 2, "testsrc"), "-f", "lavfi", "-i", tone(2), "-c:v", "libx264",
             "-pix_fmt", "yuv444p", "-c:a", "aac"});
    // the display matrix of a stream copy (an encode drops it)
    for (int degrees : {90, 180, 270}) {
        // A stream copy of h264-high.mp4 with a rotate tag; the "@" argument is turned into that
        // file's path by make().
        c.push_back({"rotated-" + std::to_string(degrees) + ".mp4",
                     "mp4 h264 rotated " + std::to_string(degrees),
                     {"-i", "@h264-high.mp4", "-c", "copy", "-metadata:s:v:0", "rotate=" + std::to_string(degrees)}});
        // Setting `made` defers this case to the second round, after its source exists.
        c.back().made = "h264-high.mp4";
    }
    // setsar=16/11 stores a non-square pixel aspect, so the shown width differs from the coded
    // 720.
    add("anamorphic.mp4", "mp4 h264 720x576 pixel aspect 16:11",
        join(join(join(av("720x576"), {"-vf", "setsar=16/11"}), kX264), join(kAac, kFast)));
    // Up to frame 30 pts is N/30; after it each frame adds (N-30)/60, so frame 60 lands at 2 + 0.5
    // = 2.5 s, about 20 fps after the first second; -fps_mode vfr keeps those times instead of
    // evening them out.
    add("variable-rate.mkv", "mkv h264 variable frame rate",
        join(join(av("640x360", 30, 3), {"-vf", "setpts='N/30/TB+if(gt(N,30),(N-30)/60/TB,0)'", "-fps_mode", "vfr"}),
             join(kX264, kAac)));
    // A third input (index 2) at 880 Hz; the maps keep the picture and both tones, and kAac
    // encodes both sound tracks.
    add("two-audio.mp4", "mp4 h264 + two aac tracks",
        join(join(join(av(), {"-f", "lavfi", "-i", tone(3, 880), "-map", "0:v", "-map", "1:a", "-map", "2:a"}), kX264),
             join(kAac, kFast)));
    // No kFast, so the mp4 index stays after the media data.
    add("index-at-end.mp4", "mp4 h264 + aac, index at the end", join(join(av(), kX264), kAac));
    // 8 s at 25 fps is 200 frames, fewer than the GOP of 1000, so the stream has one keyframe.
    add("long-gop.ts", "ts h264 one keyframe", join(join(av("640x360", 25, 8), kX264), {"-g", "1000", "-c:a", "aac"}));
    // 12 s; the source of the cut, garbage, served and HLS copies.
    add("long.mp4", "mp4 h264 + aac, 12 s", join(join(join(av("640x360", 25, 12), kX264), kAac), kFast));
    // -g 50 at 25 fps puts a keyframe every 2 s, so the 2 s HLS segments made by stream copy can
    // each begin on one.
    add("keyframes-2s.mp4", "mp4 h264 + aac, 8 s, a keyframe each 2 s",
        join(join(join(av("640x360", 25, 8), kX264), {"-g", "50"}), join(kAac, kFast)));
    // The source remuxed into every segment of the live playlists.
    add("one-second.ts", "ts h264 + aac, 1 s", join(join(av("320x180", 25, 1), kX264), kAac));
    // damaged and mislabelled
    auto damaged = [&](std::string name, std::string what, Damage d, std::string from) {
        // No args, so make() takes the byte-copy branch and applies `d` to the source's bytes.
        Case k{std::move(name), std::move(what), {}, d, Where::File, std::move(from)};
        c.push_back(k);
    };
    // Cut25 keeps the first quarter of the source's bytes, Cut50 half, Cut75 three quarters.
    damaged("cut-25.mp4", "mp4 cut at 25 %", Damage::Cut25, "long.mp4");
    damaged("cut-50.mp4", "mp4 cut at 50 %", Damage::Cut50, "long.mp4");
    damaged("cut-75.mp4", "mp4 cut at 75 %", Damage::Cut75, "long.mp4");
    damaged("cut-50-index-at-end.mp4", "mp4 index at the end, cut at 50 %", Damage::Cut50, "index-at-end.mp4");
    damaged("cut-50.mkv", "mkv cut at 50 %", Damage::Cut50, "h264.mkv");
    damaged("cut-50.ts", "ts cut at 50 %", Damage::Cut50, "h264.ts");
    damaged("garbage.mp4", "mp4 with garbage inside", Damage::Garbage, "long.mp4");
    damaged("garbage.ts", "ts with garbage inside", Damage::Garbage, "h264.ts");
    // No source: make() writes a file of zero bytes.
    damaged("empty.mp4", "empty file", Damage::Empty, "");
    // No source: make() writes one line of text under an .mp4 name.
    damaged("text.mp4", "text named .mp4", Damage::Text, "");
    // over HTTP (with ranges) and as HLS
    auto served = [&](std::string name, std::string what, Where where, std::string from, Damage d = Damage::None) {
        // Served files are byte copies in the same folder (damaged if `d` says so) and are played
        // over HTTP from the local server.
        c.push_back({std::move(name), std::move(what), {}, d, where, std::move(from)});
    };
    served("http-h264.mp4", "http mp4 h264 + aac", Where::Http, "h264-high.mp4");
    served("http-index-at-end.mp4", "http mp4 index at the end (ranges)", Where::Http, "index-at-end.mp4");
    served("http-vp9.webm", "http webm vp9 + opus", Where::Http, "vp9.webm");
    // The same cuts as the file cases, now met through HTTP range reads.
    served("http-cut-50.mp4", "http mp4 cut at 50 %", Where::Http, "long.mp4", Damage::Cut50);
    served("http-cut-75.mp4", "http mp4 cut at 75 %", Where::Http, "long.mp4", Damage::Cut75);
    served("http-native.flac", "http native flac", Where::Http, "native.flac");
    // made by ffmpeg's HLS muxer into a folder; the name's "fmp4" picks the segment type.
    c.push_back({"hls-ts", "hls ts segments", {}, Damage::None, Where::Hls, "long.mp4"});
    c.push_back({"hls-fmp4", "hls fmp4 segments", {}, Damage::None, Where::Hls, "long.mp4"});
    c.push_back({"hls-hevc-fmp4", "hls hevc fmp4 segments", {}, Damage::None, Where::Hls, "hevc.mp4"});
    // Stream copies of the 8 s source at 2 s segment length.
    c.push_back({"hls-ts-2s", "hls ts 2 s segments, 8 s", {}, Damage::None, Where::Hls, "keyframes-2s.mp4"});
    c.push_back({"hls-fmp4-2s", "hls fmp4 2 s segments, 8 s", {}, Damage::None, Where::Hls, "keyframes-2s.mp4"});
    // live playlists of 1 s segments, played from the second: a step back after a second
    auto live = [&](std::string name, std::string what, std::vector<double> starts) {
        // Every live case remuxes one-second.ts once per entry of `starts`.
        c.push_back(
            {std::move(name), std::move(what), {}, Damage::None, Where::Live, "one-second.ts", std::move(starts)});
    };
    // Starts one second apart: timestamps continue without a gap.
    live("live-steady", "live ts, timestamps running on", {10, 11, 12, 13});
    live("live-back-40ms", "live ts, timestamps step back 40 ms", {10, 11, 11.96, 12.96});
    live("live-back-500ms", "live ts, timestamps step back 500 ms", {10, 11, 11.5, 12.5});
    // The third segment starts at 7 s right after one covering 11 to 12 s.
    live("live-back-5s", "live ts, timestamps step back 5 s", {10, 11, 7, 8});
    // Two segments share the start 11 s, so the same second of timestamps comes twice.
    live("live-repeated", "live ts, a segment's timestamps repeated", {10, 11, 11, 12});
    // No source and no args: make()'s Loop branch writes only playlists, and "each-other" in the
    // name chooses the two-playlist form.
    c.push_back({"hls-self-naming", "hls playlist naming itself", {}, Damage::None, Where::Loop});
    c.push_back({"hls-naming-each-other", "hls two playlists naming each other", {}, Damage::None, Where::Loop});
    return c;
}

// ---- making the files ---------------------------------------------------------

int runProgram(const Args& args, bool quiet)
{
    // posix_spawnp takes char* const[]; the strings stay owned by `args` for the whole call.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // stdin from /dev/null so ffmpeg can never wait on the terminal; quiet also sends its stdout
    // and stderr there.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    // The p form searches PATH, so argv[0] can be plain "ffmpeg".
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A program that cannot start gives -1, as does one ended by a signal.
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file reads as an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement; write errors are not
// reported.
void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns whether the case's file (or folder) is there. Anything already present is kept unless
// `remake`, and for HLS, live and loop cases the folder alone counts.
bool make(const Case& k, const std::string& folder, bool remake)
{
    std::string out = folder + "/" + k.name;
    if (!remake && fs::exists(out))
        return true;
    // No #EXT-X-ENDLIST is written, so the playlist has no end; each segment is one-second.ts
    // shifted by its start and listed at 1 s.
    if (k.where == Where::Live) {
        fs::create_directories(out);
        std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
        for (size_t i = 0; i < k.starts.size(); ++i) {
            std::string segment = "s" + std::to_string(i) + ".ts";
            // A remux without re-encoding; -output_ts_offset moves all timestamps by the start,
            // e.g. 11.96 for live-back-40ms.
            if (runProgram({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", folder + "/" + k.made, "-c", "copy",
                            "-output_ts_offset", std::to_string(k.starts[i]), "-f", "mpegts", out + "/" + segment},
                           true)
                != 0)
                return false;
            playlist += "#EXTINF:1.000000,\n" + segment + "\n";
        }
        // Written only after every segment was made; a failed segment returns false before this.
        writeAll(out + "/index.m3u8", playlist);
        return true;
    }
    // A master playlist whose only variant is itself, or with "each-other" in the name, another
    // that points back to it.
    if (k.where == Where::Loop) {
        fs::create_directories(out);
        auto variant = [](const std::string& uri) {
            return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000\n" + uri + "\n";
        };
        bool pair = k.name.find("each-other") != std::string::npos;
        writeAll(out + "/index.m3u8", variant(pair ? "other.m3u8" : "index.m3u8"));
        if (pair)
            writeAll(out + "/other.m3u8", variant("index.m3u8"));
        return true;
    }
    // A VOD HLS copy at 2 s target segments; fmp4 segments are seg%d.m4s and ts segments seg%d.ts
    // beside index.m3u8.
    if (k.where == Where::Hls) {
        fs::create_directories(out);
        bool fmp4 = k.name.find("fmp4") != std::string::npos;
        Args args = {"ffmpeg", "-v",   "error", "-nostdin", "-y",        "-i", folder + "/" + k.made,
                     "-c",     "copy", "-f",    "hls",      "-hls_time", "2",  "-hls_playlist_type",
                     "vod"};
        if (fmp4)
            args = join(args, {"-hls_segment_type", "fmp4", "-hls_segment_filename", out + "/seg%d.m4s"});
        else
            args = join(args, {"-hls_segment_filename", out + "/seg%d.ts"});
        args.push_back(out + "/index.m3u8");
        return runProgram(args, true) == 0;
    }
    // Every encoded case and the rotated copies come here.
    if (!k.args.empty()) {
        // "@name" stands for another file of the matrix
        Args args = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
        for (const auto& a : k.args)
            args.push_back(!a.empty() && a[0] == '@' ? folder + "/" + a.substr(1) : a);
        args.push_back(out);
        return runProgram(args, true) == 0;
    }
    // Damaged, empty, text and served copies; a served copy with no damage is an exact copy.
    if (!k.made.empty() || k.damage == Damage::Empty || k.damage == Damage::Text) {
        std::string bytes = k.made.empty() ? "" : readAll(folder + "/" + k.made);
        switch (k.damage) {
        // Integer division: 1,000,001 bytes cut at 25 % leaves 250,000.
        case Damage::Cut25: bytes.resize(bytes.size() / 4); break;
        case Damage::Cut50: bytes.resize(bytes.size() / 2); break;
        case Damage::Cut75: bytes.resize(bytes.size() * 3 / 4); break;
        // For 1,000,000 bytes this overwrites 400,000 to 465,535 and 700,000 to 704,095; std::min
        // stops at the end of short files. Each byte depends only on its position, so remaking
        // gives the same file.
        case Damage::Garbage:
            // 64 KB of noise at 40 %, and 4 KB more at 70 %
            for (auto [at, length] :
                 {std::pair{bytes.size() * 4 / 10, size_t{65536}}, std::pair{bytes.size() * 7 / 10, size_t{4096}}})
                for (size_t i = at; i < std::min(bytes.size(), at + length); ++i)
                    bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
            break;
        case Damage::Empty: bytes.clear(); break;
        case Damage::Text: bytes = "This is a text file, not a video.\n"; break;
        case Damage::None: break;
        }
        // Also written when `bytes` is empty, which yields the empty file.
        writeAll(out, bytes);
        return true;
    }
    // A case none of the branches can make.
    return false;
}

// ---- playing one file (in a process of its own) -------------------------------------------

struct PlayReport {
    // Also "refused" when the item never opened and reported an error.
    std::string result; // played, failed, stuck
    std::string detail;
};

// Plays `url` to its end on the real clock with sound going to the silent clock; pictures are
// scaled to a 750 x 422 player once the first has come at the video's own size.
int playOne(const std::string& home, const std::string& url)
{
    // Uses the home the parent passed with --home.
    base::AppHome::setRoot(home);
    base::RunLoop::main().bindToCurrentThread();
    media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);

    auto started = std::chrono::steady_clock::now();
    // Wall seconds since start: the stall timer and the time printed at the end.
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    auto item = media::PlayerItem::make(url);
    auto player = media::QueuePlayer::make({item});
    bool ended = false;
    std::optional<std::string> failedToEnd;
    auto& center = base::NotificationCenter::defaultCenter();
    // The observers only set flags, which the play loop below reads between its run-loop slices.
    center.addObserver(media::PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) { ended = true; });
    center.addObserver(media::PlayerItemFailedToPlayToEndTimeNotification, [&](const base::Notification&) {
        failedToEnd = item->error() ? item->error()->message : "failed";
    });
    // A set, so a picture reported more than once counts once.
    std::set<double> pictures;
    double lastPicture = -1;
    bool steppedBack = false; // a picture shown before one it follows
    int width = 0, height = 0;
    bool resized = false;
    player->addFrameListener([&] {
        auto frame = player->currentFrame();
        if (!frame)
            return;
        pictures.insert(frame->time);
        // Sticky; lastPicture is a running maximum, so times 1.00, 1.04, 0.50 set steppedBack at
        // 0.50 and leave lastPicture at 1.04.
        steppedBack = steppedBack || frame->time < lastPicture;
        lastPicture = std::max(lastPicture, frame->time);
        width = frame->width;
        height = frame->height;
        // Once, at the first picture: 1920x1080 gives scale min(0.3906, 0.3907) = 0.390625, so
        // 750x421; 2x2 gives scale 211, so 422x422. std::max keeps each side at least 1.
        if (!resized) {
            // a player in a phone's width, as the layer asks once laid out
            resized = true;
            double scale = std::min(750.0 / frame->width, 422.0 / frame->height);
            player->setVideoOutputSize(std::max(1, static_cast<int>(frame->width * scale)),
                                       std::max(1, static_cast<int>(frame->height * scale)));
        }
    });
    auto& loop = base::RunLoop::main();
    // Up to 60 s for the item to leave Unknown, either ready or failed.
    loop.runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 60.0);
    PlayReport report;
    // An error means the player refused the file; no error after the wait is reported as failed,
    // "never ready".
    if (item->status() != media::PlayerItemStatus::ReadyToPlay) {
        // not opened: refused with the reason
        report = {item->error() ? "refused" : "failed", item->error() ? item->error()->message : "never ready"};
    } else {
        // a live stream plays until its playlist runs out of segments
        const bool live = item->duration().isIndefinite();
        player->play();
        double lastPosition = -1;
        double lastMove = seconds();
        // 0.1 s run-loop slices; a position change of more than 1 ms counts as progress and
        // restarts the stall timer.
        while (!ended && !failedToEnd && item->status() != media::PlayerItemStatus::Failed) {
            loop.runUntil([&] { return ended || failedToEnd.has_value(); }, 0.1);
            double position = player->currentTime().seconds();
            if (std::abs(position - lastPosition) > 1e-3) {
                lastPosition = position;
                lastMove = seconds();
            }
            if (seconds() - lastMove > (live ? 3.0 : 10.0))
                break;
        }
        // -1 when the duration is not a number.
        double duration = item->duration().isNumeric() ? item->duration().seconds() : -1;
        char buf[256];
        std::snprintf(buf, sizeof buf, "%dx%d, %zu pictures up to %.2f s of %.2f s, sound %s", width, height,
                      pictures.size(), lastPicture, duration, item->hasAudio() ? "yes" : "no");
        // Order matters: played to the end; a live stream that merely stalled is played unless
        // pictures stepped back; any error is failed; only a non-live stall reaches the last case.
        if (ended)
            report = {"played", buf};
        else if (live && !failedToEnd && item->status() != media::PlayerItemStatus::Failed)
            report = steppedBack ? PlayReport{"stuck", std::string("live, pictures stepped back; ") + buf}
                                 : PlayReport{"played", std::string("live, to its last segment; ") + buf};
        else if (failedToEnd || item->status() == media::PlayerItemStatus::Failed)
            report = {"failed", (item->error() ? item->error()->message : std::string("failed")) + "; " + buf};
        else
            report = {"stuck",
                      "no progress for 10 s at " + std::to_string(player->currentTime().seconds()) + " s; " + buf};
    }
    // the player's screenshot: a picture at one second at the video's own size
    std::string grab;
    // Live streams get no grab. The generator opens the URL again as a separate asset.
    if ((report.result == "played" || report.result == "stuck" || item->hasVideo())
        && !item->duration().isIndefinite()) {
        media::ImageGenerator generator(media::Asset::make(url));
        generator.setAppliesPreferredTrackTransform(true);
        media::Error error;
        auto frame = generator.copyFrameAtTime(1.0, &error);
        if (frame) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "; grab at 1 s: %dx%d at %.2f s", frame->width, frame->height, frame->time);
            grab = buf;
        } else if (item->hasVideo()) {
            grab = "; grab at 1 s failed: " + error.message;
        }
    }
    // Player and item are released and the run loop drained before the report, so a crash during
    // teardown ends the process without a report line and the parent sees it.
    player.reset();
    item.reset();
    loop.drain();
    char wall[48];
    std::snprintf(wall, sizeof wall, "; %.1f s", seconds());
    // One tab-separated line, result then detail; runChild splits it at the first tab.
    std::printf("%s\t%s%s%s\n", report.result.c_str(), report.detail.c_str(), grab.c_str(), wall);
    std::fflush(stdout);
    return 0;
}

// ---- the matrix run -------------------------------------------------------------

struct Outcome {
    // The child's result, or "error", "crash", "stuck" or "skipped" decided by this process.
    std::string result;
    std::string detail;
};

// Runs this program with --play in a new process, collects its stdout on a thread while polling
// for its exit every 50 ms, and sends SIGKILL once `killAfter` seconds have passed.
Outcome runChild(const std::string& self, const std::string& home, const std::string& url, int killAfter)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {"error", "no pipe"};
    Args args = {self, "--play", url, "--home", home};
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child's stdout goes into the pipe; its copy of the read end is closed so only this
    // process reads.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    // The non-p form, since `self` is a full path.
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed here, or the reader would never see end of file and
    // the join below would wait for ever.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {"error", "cannot start the player process"};
    }
    std::string out;
    std::atomic<bool> finished{false};
    // Reading while the child runs keeps a full pipe from blocking the child's writes.
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
        finished = true;
    });
    int status = 0;
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(killAfter);
    for (;;) {
        // WNOHANG: returns 0 while the child still runs.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // One kill only; the loop then waits for the child to be reaped.
        if (std::chrono::steady_clock::now() > deadline && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    reader.join();
    close(fds[0]);
    // A killed child is stuck, whatever it printed before.
    if (killed)
        return {"stuck", "killed after " + std::to_string(killAfter) + " s"};
    // A crash names the signal, e.g. "signal 11 (Segmentation fault)".
    if (WIFSIGNALED(status))
        return {"crash",
                std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")"};
    // A non-zero exit is counted as a crash too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"crash", "exit status " + std::to_string(WEXITSTATUS(status))};
    // Only the last line counts, so other stdout output does not matter: "x\nplayed\t640x360
    // ...\n" yields result "played".
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    auto lastLine = out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
    auto tab = lastLine.find('\t');
    // A child that exits 0 without a tabbed line counts as a crash.
    if (tab == std::string::npos)
        return {"crash", "no report"};
    return {lastLine.substr(0, tab), lastLine.substr(tab + 1)};
}

} // namespace

// Two modes: with --play it is the player child; otherwise it makes the files, serves them and
// plays each in a child.
int main(int argc, char** argv)
{
    std::string dir;
    std::string only;
    std::string playUrl;
    std::string home;
    int jobs = 2;
    bool remake = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir")
            dir = next();
        else if (a == "--only")
            only = next();
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--remake")
            remake = true;
        else if (a == "--play")
            playUrl = next();
        else if (a == "--home")
            home = next();
        else {
            std::fprintf(stderr, "usage: lanyu-format-matrix [--dir DIR] [--jobs N] [--only TEXT] [--remake]\n");
            return 2;
        }
    }
    // The child mode returns before any file is made or served.
    if (!playUrl.empty())
        return playOne(home, playUrl);

    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/lanyu-format-matrix";
    }
    // The files live in the app's video cache folder under this home, shared with every child
    // through --home.
    home = fs::absolute(dir).string() + "/home";
    base::AppHome::setRoot(home);
    std::string folder = home + "/Library/Caches/Video";
    fs::create_directories(folder);

    auto cases = matrix();
    std::fprintf(stderr, "making %zu files in %s\n", cases.size(), folder.c_str());
    // In the first round only files with no source, no damage and a plain file location are made;
    // the second makes the rest, so each copy's source exists before the copy.
    std::map<std::string, bool> madeOk;
    // sources of damaged and served copies first
    for (int round = 0; round < 2; ++round)
        for (const auto& k : cases)
            if ((round == 0) == (k.made.empty() && k.damage == Damage::None && k.where == Where::File))
                madeOk[k.name] = make(k, folder, remake);

    // The whole video folder is served at "/", so a case's URL is base plus its name.
    httplib::Server server;
    server.set_mount_point("/", folder);
    // when each path was asked for (a playlist that leads back to itself: how often it was fetched)
    std::mutex fetchMu;
    std::map<std::string, std::vector<double>> fetches;
    const auto serverStart = std::chrono::steady_clock::now();
    // Server threads call this concurrently, hence the lock; each path gets the times it was
    // requested, in seconds since the server began.
    server.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - serverStart).count();
        std::lock_guard<std::mutex> lock(fetchMu);
        fetches[req.path].push_back(at);
    });
    // Any free port on the loopback address; listening then runs on its own thread.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    // Linux's link to this program, started again for each file.
    std::string self = fs::read_symlink("/proc/self/exe").string();

    // An empty --only chooses all; otherwise a substring of the name or the description. Pointers
    // stay valid as `cases` is not changed after this.
    std::vector<const Case*> chosen;
    for (const auto& k : cases)
        if (only.empty() || k.name.find(only) != std::string::npos || k.what.find(only) != std::string::npos)
            chosen.push_back(&k);
    // Indexed as `chosen`; an empty result marks a file not finished yet.
    std::vector<Outcome> outcomes(chosen.size());
    // Each worker takes the next index, so each file is played once.
    std::atomic<size_t> nextIndex{0};
    std::mutex printMu;
    size_t printed = 0;
    std::map<std::string, int> counts;
    // Prints the finished outcomes at the head of the table: with 0 and 2 done only 0 prints, and
    // 1 arriving prints 1 and 2. Called under printMu.
    auto printReady = [&] {
        // in matrix order, as results come in
        while (printed < chosen.size() && !outcomes[printed].result.empty()) {
            const Case& k = *chosen[printed];
            const Outcome& o = outcomes[printed];
            std::printf("%-26s %-44s %-7s %s\n", k.name.c_str(), k.what.c_str(), o.result.c_str(), o.detail.c_str());
            std::fflush(stdout);
            ++counts[o.result];
            ++printed;
        }
    };
    // `jobs` threads, each with one child at a time, so at most `jobs` players run together.
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            for (;;) {
                size_t i = nextIndex++;
                if (i >= chosen.size())
                    return;
                const Case& k = *chosen[i];
                Outcome o;
                // Every case got an entry when the files were made, so this only reads the map.
                if (!madeOk[k.name]) {
                    o = {"skipped", "ffmpeg could not make it here"};
                } else {
                    std::string url;
                    if (k.where == Where::Hls || k.where == Where::Live || k.where == Where::Loop)
                        url = base + k.name + "/index.m3u8";
                    else if (k.where == Where::Http)
                        url = base + k.name;
                    else
                        url = "file://" + folder + "/" + k.name;
                    // 120 s exceeds the child's own limits of 60 s to be ready plus the stall
                    // waits, unless playback keeps moving.
                    o = runChild(self, home, url, 120);
                    // A looping playlist shows up as repeated fetches; the count and span of each
                    // playlist's requests are appended to the detail.
                    if (k.where == Where::Loop) {
                        std::lock_guard<std::mutex> lock(fetchMu);
                        for (const char* playlist : {"index.m3u8", "other.m3u8"}) {
                            const auto& times = fetches["/" + k.name + "/" + playlist];
                            if (times.empty())
                                continue;
                            char buf[96];
                            std::snprintf(buf, sizeof buf, "; %s fetched %zu times in %.1f s", playlist, times.size(),
                                          times.back() - times.front());
                            o.detail += buf;
                        }
                    }
                }
                // Stored and printed under printMu so lines leave in matrix order.
                std::lock_guard<std::mutex> lock(printMu);
                outcomes[i] = o;
                printReady();
            }
        });
    }
    for (auto& w : workers)
        w.join();
    // Stopped only after every worker is done with the server.
    server.stop();
    serving.join();
    // Totals by result, in alphabetical order as kept by std::map.
    std::printf("\n%zu files:", chosen.size());
    for (const auto& [result, count] : counts)
        std::printf(" %d %s", count, result.c_str());
    std::printf("\n");
    // Only crashes and stuck files fail the run; failed, refused and skipped files do not.
    return counts["crash"] + counts["stuck"] > 0 ? 1 : 0;
}
