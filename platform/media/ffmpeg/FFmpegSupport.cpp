#include "platform/media/ffmpeg/FFmpegSupport.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
}

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace media::ffmpeg {

namespace {

using Moment = std::chrono::steady_clock::time_point;

// An address the demuxer opens again (a playlist reloaded, or one that leads back to itself)
// waits this long after its previous fetch; while the item opens, the next fetch past
// kMaxFetchesWhileOpening of one address is refused.
constexpr auto kRefetchSpacing = std::chrono::seconds(1);
constexpr int kMaxFetchesWhileOpening = 2;

// What the interrupt callback and the address opener of one context share. Lives as long as
// the context (freed in closeInput); used only by the thread that drives the context.
struct InterruptState {
    std::function<bool()> fn;
    int (*open)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    bool opened = false; // the header and stream information have been read
    struct Fetches {
        int count = 0;
        Moment last{};
    };
    std::map<std::string, Fetches> fetches;
    Moment lastRefetch{};
    std::string looping; // the address refused for leading back to itself
};

int interruptCallback(void* opaque)
{
    auto* state = static_cast<InterruptState*>(opaque);
    return state && state->fn && state->fn() ? 1 : 0;
}

// Every address the demuxer opens (the input, playlists, segments, keys) passes here. A
// playlist that names itself, or two that name each other, would otherwise be fetched
// over and over as fast as the server answers: an address opened again waits a second
// after its last fetch (while opening, after the last fetch of any address opened again),
// and while opening, an address is fetched at most kMaxFetchesWhileOpening times.
int guardedOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options)
{
    auto* state = static_cast<InterruptState*>(s->interrupt_callback.opaque);
    if (!state || !state->open)
        return AVERROR(EINVAL);
    if (!state->looping.empty())
        return AVERROR(ELOOP);
    auto& seen = state->fetches[url ? url : ""];
    if (seen.count > 0) {
        if (!state->opened && seen.count >= kMaxFetchesWhileOpening) {
            state->looping = url ? url : "";
            return AVERROR(ELOOP);
        }
        Moment due = seen.last + kRefetchSpacing;
        if (!state->opened)
            due = std::max(due, state->lastRefetch + kRefetchSpacing);
        while (std::chrono::steady_clock::now() < due) {
            if (interruptCallback(state))
                return AVERROR_EXIT;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        state->lastRefetch = std::chrono::steady_clock::now();
    }
    ++seen.count;
    seen.last = std::chrono::steady_clock::now();
    return state->open(s, pb, url, flags, options);
}

// Probes the container of a location (only reading its first bytes, with the same protocols
// and interruption) and returns "long name (name)" when it is one the location does not accept.
std::string probeContainer(const MediaLocation& location, InterruptState* state)
{
    AVIOInterruptCB interrupt{&interruptCallback, state};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", location.protocolWhitelist().c_str(), 0);
    if (location.isNetwork())
        av_dict_set(&options, "rw_timeout", "30000000", 0);
    AVIOContext* io = nullptr;
    int ret = avio_open2(&io, location.openTarget.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    av_dict_free(&options);
    if (ret < 0)
        return "";
    const AVInputFormat* format = nullptr;
    ret = av_probe_input_buffer2(io, &format, location.openTarget.c_str(), nullptr, 0, 0);
    avio_closep(&io);
    if (ret < 0 || !format || av_match_list(format->name, location.formatWhitelist().c_str(), ',') > 0)
        return "";
    std::string name = format->long_name ? std::string(format->long_name) + " (" + format->name + ")" : format->name;
    return name;
}

} // namespace

void initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        avformat_network_init();
        const char* env = std::getenv("LANYU_FFMPEG_LOG");
        av_log_set_level(env && *env ? AV_LOG_INFO : AV_LOG_FATAL);
    });
}

std::string errorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

AVFormatContext* openInput(const MediaLocation& location, std::function<bool()> interrupt, Error& error)
{
    initialize();
    if (location.isRefused()) {
        error = location.error.value_or(Error{ErrorCode::UnsupportedUrl, "media address refused"});
        return nullptr;
    }
    if (location.isLocal() && location.confined) {
        // The file is checked again right before opening: a link put in its place
        // since the address was first checked must not lead out of the folder.
        MediaLocation again = MediaLocation::resolve(location.url);
        if (again.isRefused() || again.filePath != location.filePath) {
            error = again.error.value_or(Error{ErrorCode::FileNotAllowed, "media file changed: " + location.url});
            return nullptr;
        }
    }
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx) {
        error = {ErrorCode::OpenFailed, "out of memory"};
        return nullptr;
    }
    // The state lives as long as the context: it is freed in closeInput.
    auto* state = new InterruptState;
    state->fn = std::move(interrupt);
    ctx->interrupt_callback.callback = &interruptCallback;
    ctx->interrupt_callback.opaque = state;
    state->open = ctx->io_open;
    ctx->io_open = &guardedOpen;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", location.protocolWhitelist().c_str(), 0);
    av_dict_set(&options, "format_whitelist", location.formatWhitelist().c_str(), 0);
    if (location.isNetwork()) {
        av_dict_set(&options, "rw_timeout", "30000000", 0);
        av_dict_set(&options, "user_agent", "Lanyu/1.0", 0);
    }
    // A kept-alive connection fetches a playlist again without opening it: each fetch is to
    // pass the guard.
    if (location.isPlaylist) {
        av_dict_set(&options, "http_persistent", "0", 0);
        // The segments' reader inherits this, and the transport-stream reader keeps a
        // seek-back buffer of that size that a long live play fills (5 MB by default).
        av_dict_set(&options, "probesize", "1000000", 0);
    }
    int ret = avformat_open_input(&ctx, location.openTarget.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (ret < 0 && !state->looping.empty()) {
        error = {ErrorCode::OpenFailed, "playlist leads back to itself: " + state->looping};
        delete state;
        return nullptr;
    }
    if (ret < 0) {
        // avformat_open_input frees the context on failure
        if (ret == AVERROR(EINVAL)) {
            // What the demuxer says when the probed container is not on the list: name it.
            std::string name = probeContainer(location, state);
            if (!name.empty()) {
                delete state;
                error = {ErrorCode::UnsupportedFormat, "container not accepted: " + name + " in " + location.url};
                return nullptr;
            }
        }
        delete state;
        error = {ret == AVERROR_EXIT ? ErrorCode::Cancelled : ErrorCode::OpenFailed,
                 "cannot open " + location.url + ": " + errorText(ret)};
        return nullptr;
    }
    ret = avformat_find_stream_info(ctx, nullptr);
    if (ret < 0 || !state->looping.empty()) {
        if (!state->looping.empty())
            error = {ErrorCode::OpenFailed, "playlist leads back to itself: " + state->looping};
        else
            error = {ret == AVERROR_EXIT ? ErrorCode::Cancelled : ErrorCode::OpenFailed,
                     "cannot read media of " + location.url + ": " + errorText(ret)};
        closeInput(ctx);
        return nullptr;
    }
    state->opened = true;
    return ctx;
}

void closeInput(AVFormatContext*& ctx)
{
    if (!ctx)
        return;
    auto* state = static_cast<InterruptState*>(ctx->interrupt_callback.opaque);
    avformat_close_input(&ctx);
    delete state;
    ctx = nullptr;
}

int streamRotation(const AVStream* stream)
{
    const uint8_t* matrix = nullptr;
#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100)
    const AVPacketSideData* sd = av_packet_side_data_get(
        stream->codecpar->coded_side_data, stream->codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    if (sd)
        matrix = sd->data;
#else
    matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
#endif
    if (!matrix)
        return 0;
    double angle = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(angle))
        return 0;
    // The matrix gives a counter-clockwise angle; showing it upright turns the other way.
    int degrees = static_cast<int>(std::lround(-angle)) % 360;
    if (degrees < 0)
        degrees += 360;
    degrees = ((degrees + 45) / 90) * 90 % 360;
    return degrees;
}

AVCodecContext* openDecoder(const AVStream* stream, int threads)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    if (codec->type == AVMEDIA_TYPE_VIDEO)
        ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

int videoDecoderThreads(int width, int height)
{
    constexpr int64_t kSmallPicturePixels = 640 * 480;
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<int64_t>(width) * height <= kSmallPicturePixels ? 1 : 0;
}

int findVideoStream(AVFormatContext* ctx)
{
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            && st->codecpar->width > 0 && st->codecpar->height > 0) {
            int best = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
            if (best >= 0 && !(ctx->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC))
                return best;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int findAudioStream(AVFormatContext* ctx)
{
    int best = av_find_best_stream(ctx, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return best >= 0 ? best : -1;
}

} // namespace media::ffmpeg
