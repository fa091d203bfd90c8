/*
 * Grabs one picture of an asset at a given time. It opens the source through the ffmpeg helpers,
 * seeks to the keyframe at or before the time, and decodes forward to the last picture starting at
 * or before that time. If the seek lands past the time, it reopens the source and decodes from the
 * very start. The chosen frame is fitted into the maximum size, rotated when asked and converted
 * to a VideoFrame. The blocking and asynchronous image calls both build on that path, and both
 * attempts share one cancel check and one deadline.
 */
#include "platform/media/ImageGenerator.h"

#include "platform/base/Dispatch.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"
#include "platform/media/ffmpeg/FrameConverter.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace media {

ImageGenerator::ImageGenerator(std::shared_ptr<Asset> asset)
    : m_asset(std::move(asset))
{
}

void ImageGenerator::setMaximumSize(int width, int height)
{
    // A negative size counts as 0, and a 0 in either dimension turns fitting off, since fitting
    // needs both limits above 0.
    m_maxWidth = std::max(0, width);
    m_maxHeight = std::max(0, height);
}

std::shared_ptr<ui::Image> ImageGenerator::imageFromFrame(const VideoFrame& frame)
{
    if (frame.isEmpty())
        return nullptr;
    auto image = ui::Image::create(frame.width, frame.height);
    uint32_t* dst = image->mutableData();
    // Rows are copied one at a time because the frame's stride may be wider than its visible width
    // times 4 bytes per pixel.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * frame.width,
                    frame.pixels.data() + static_cast<size_t>(y) * frame.stride, static_cast<size_t>(frame.width) * 4);
    return image;
}

namespace {

// Longest a grab may decode for: a stream with one keyframe is decoded from its start.
constexpr auto kGrabDeadline = std::chrono::seconds(30);

// Deleter that lets a unique_ptr own an AVFrame and free it with av_frame_free.
struct GrabFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using GrabFramePtr = std::unique_ptr<AVFrame, GrabFrameFree>;

// One opened source for grabbing: the demuxer, the video stream and its decoder.
struct GrabInput {
    AVFormatContext* ctx = nullptr;
    AVCodecContext* dec = nullptr;
    int index = -1;
    // Seconds per timestamp unit of the video stream.
    double timeBase = 0;
    // The container's start time in seconds, subtracted so that times count from the start of the
    // source.
    double start = 0;
    ~GrabInput()
    {
        // The decoder is freed before the demuxer it reads from is closed.
        avcodec_free_context(&dec);
        ffmpeg::closeInput(ctx);
    }
    double timeOf(const AVFrame* f) const
    {
        int64_t pts = f->best_effort_timestamp;
        // A frame without a timestamp counts as time 0.
        return pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * timeBase - start : 0;
    }
};

// The picture on screen at `seconds`, decoding forward from where the demuxer stands: the last
// picture starting at or before it, or the first one when none does. `reached` tells whether
// a picture at or before the time was found.
GrabFramePtr decodeForward(GrabInput& in, double seconds, const std::function<bool()>& cancelled,
                           std::chrono::steady_clock::time_point deadline, bool& reached)
{
    reached = false;
    AVPacket* pkt = av_packet_alloc();
    GrabFramePtr frame(av_frame_alloc());
    GrabFramePtr chosen;
    bool done = false;
    bool draining = false;
    while (!done) {
        if (cancelled() || std::chrono::steady_clock::now() > deadline)
            break;
        // Once reading has failed or hit the end, no more packets are read; the loop only drains
        // the decoder.
        int ret = draining ? AVERROR_EOF : av_read_frame(in.ctx, pkt);
        if (ret < 0) {
            if (draining)
                break;
            draining = true;
            // A null packet flushes the decoder, so the pictures it still holds come out and the
            // drain ends with EOF.
            avcodec_send_packet(in.dec, nullptr);
        } else {
            // Packets of other streams are released without being decoded.
            if (pkt->stream_index == in.index)
                avcodec_send_packet(in.dec, pkt);
            av_packet_unref(pkt);
        }
        for (int failures = 0;;) {
            ret = avcodec_receive_frame(in.dec, frame.get());
            if (ret == AVERROR_EOF) {
                done = true;
                break;
            }
            if (ret == AVERROR(EAGAIN))
                break;
            if (ret < 0) {
                // a damaged picture: the decoder goes on with the next (a drain ends with EOF)
                if (++failures > 64) {
                    done = draining;
                    break;
                }
                continue;
            }
            double t = in.timeOf(frame.get());
            // With pictures at 0.0, 0.5 and 1.0 and a time of 0.7, the pictures at 0.0 and 0.5 are
            // kept in turn and `reached` is set. The picture at 1.0 then ends the search, leaving
            // 0.5. If the first picture is at 2.0, it is kept only because nothing was chosen yet,
            // and `reached` stays false.
            if (t <= seconds + 1e-6 || !chosen) {
                chosen.reset(av_frame_alloc());
                av_frame_move_ref(chosen.get(), frame.get());
                if (t <= seconds + 1e-6)
                    reached = true;
                else
                    done = true;
            } else {
                done = true;
            }
            av_frame_unref(frame.get());
            if (done)
                break;
        }
    }
    av_packet_free(&pkt);
    return chosen;
}

} // namespace

std::shared_ptr<VideoFrame> ImageGenerator::copyFrameAtTime(double seconds, Error* error)
{
    // Fills the optional error out-parameter and returns nothing.
    auto failWith = [&](ErrorCode code, const std::string& message) -> std::shared_ptr<VideoFrame> {
        if (error)
            *error = Error{code, message};
        return nullptr;
    };
    if (!m_asset)
        return failWith(ErrorCode::UnsupportedUrl, "no asset");
    if (!std::isfinite(seconds))
        return failWith(ErrorCode::OpenFailed, "picture time is not a number");
    // A negative time is clamped to 0, so it takes the no-seek path and yields the first picture.
    seconds = std::max(0.0, seconds);

    auto asset = m_asset;
    std::function<bool()> cancelled = [asset] { return asset->isLoadingCancelled(); };
    // One deadline covers both decode attempts, so a retry does not get a fresh 30 seconds.
    auto deadline = std::chrono::steady_clock::now() + kGrabDeadline;
    std::optional<Error> openError;
    auto open = [&](GrabInput& in) {
        Error e;
        in.ctx = ffmpeg::openInput(asset->location(), cancelled, e);
        if (!in.ctx) {
            openError = e;
            return false;
        }
        in.index = ffmpeg::findVideoStream(in.ctx);
        in.dec = in.index >= 0 ? ffmpeg::openDecoder(in.ctx->streams[in.index], 1) : nullptr;
        if (!in.dec) {
            openError = Error{ErrorCode::NoPlayableStream, "no picture in " + asset->url()};
            return false;
        }
        in.timeBase = av_q2d(in.ctx->streams[in.index]->time_base);
        // AV_TIME_BASE is ffmpeg's microsecond unit, so the start time is converted to seconds.
        in.start = in.ctx->start_time != AV_NOPTS_VALUE ? static_cast<double>(in.ctx->start_time) / AV_TIME_BASE : 0;
        return true;
    };

    auto in = std::make_unique<GrabInput>();
    if (!open(*in)) {
        if (error)
            *error = *openError;
        return nullptr;
    }
    int rotation = m_appliesTransform ? ffmpeg::streamRotation(in->ctx->streams[in->index]) : 0;
    bool reached = false;
    GrabFramePtr chosen;
    if (seconds > 0) {
        // The keyframe at or before the time, then forward to it.
        int64_t ts = static_cast<int64_t>((seconds + in->start) * AV_TIME_BASE);
        if (avformat_seek_file(in->ctx, -1, INT64_MIN, ts, ts, 0) < 0)
            av_seek_frame(in->ctx, -1, ts, AVSEEK_FLAG_BACKWARD);
        chosen = decodeForward(*in, seconds, cancelled, deadline, reached);
        if (!reached && !cancelled()) {
            // The demuxer's seek passed the keyframe (a stream indexed by segments, or with a
            // single keyframe): decode from the very start of a freshly opened source.
            auto again = std::make_unique<GrabInput>();
            if (open(*again)) {
                in = std::move(again);
                // The retry replaces `in`, so the time of the chosen picture is read from the
                // input that decoded it.
                chosen = decodeForward(*in, seconds, cancelled, deadline, reached);
            }
        }
    } else {
        chosen = decodeForward(*in, seconds, cancelled, deadline, reached);
    }

    std::shared_ptr<VideoFrame> result;
    if (chosen) {
        double t = in->timeOf(chosen.get());
        int w = 0, h = 0;
        ffmpeg::FrameConverter::displaySize(chosen.get(), rotation, w, h);
        if (m_maxWidth > 0 && m_maxHeight > 0 && (w > m_maxWidth || h > m_maxHeight)) {
            // For example, a 1920x1080 picture fitted into 640x640 gives a scale of min(0.333,
            // 0.593), which yields 640x360; each side stays at least 1 pixel.
            double scale = std::min(static_cast<double>(m_maxWidth) / w, static_cast<double>(m_maxHeight) / h);
            w = std::max(1, static_cast<int>(std::lround(w * scale)));
            h = std::max(1, static_cast<int>(std::lround(h * scale)));
        }
        ffmpeg::FrameConverter converter;
        result = converter.convert(chosen.get(), rotation, w, h, t);
    }
    if (!result) {
        // Cancellation is reported first, then a missed deadline, and only then a plain miss.
        if (cancelled())
            return failWith(ErrorCode::Cancelled, "picture grab cancelled");
        if (std::chrono::steady_clock::now() > deadline)
            return failWith(ErrorCode::OpenFailed, "no picture found in time in " + asset->url());
        return failWith(ErrorCode::OpenFailed, "no picture at that time in " + asset->url());
    }
    return result;
}

std::shared_ptr<ui::Image> ImageGenerator::copyImageAtTime(Time time, Time* actualTime, Error* error)
{
    if (!time.isNumeric()) {
        if (error)
            *error = Error{ErrorCode::OpenFailed, "picture time is not usable"};
        return nullptr;
    }
    auto frame = copyFrameAtTime(time.seconds(), error);
    if (!frame)
        return nullptr;
    // The actual time of the picture is reported on a timescale of 600.
    if (actualTime)
        *actualTime = Time::withSeconds(frame->time, 600);
    return imageFromFrame(*frame);
}

void ImageGenerator::generateImageAsynchronously(
    Time time, std::function<void(std::shared_ptr<ui::Image>, std::optional<Error>)> completion)
{
    // The worker gets a copy of the generator, so later changes to this one's settings do not
    // affect a grab already under way; the asset is shared.
    ImageGenerator copy = *this;
    base::dispatch::global([copy, time, completion = std::move(completion)]() mutable {
        Error error;
        auto image = copy.copyImageAtTime(time, nullptr, &error);
        std::optional<Error> failure;
        // An error is passed to the completion only when there is no image.
        if (!image)
            failure = error;
        base::dispatch::main([image, failure, completion = std::move(completion)] {
            if (completion)
                completion(image, failure);
        });
    });
}

} // namespace media
