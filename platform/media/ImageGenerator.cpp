#include "platform/media/ImageGenerator.h"

#include "platform/base/Dispatch.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"
#include "platform/media/ffmpeg/FrameConverter.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

ImageGenerator::ImageGenerator(std::shared_ptr<Asset> asset)
    : m_asset(std::move(asset))
{
}

void ImageGenerator::setMaximumSize(int width, int height)
{
    m_maxWidth = std::max(0, width);
    m_maxHeight = std::max(0, height);
}

std::shared_ptr<ui::Image> ImageGenerator::imageFromFrame(const VideoFrame& frame)
{
    if (frame.isEmpty())
        return nullptr;
    auto image = ui::Image::create(frame.width, frame.height);
    uint32_t* dst = image->mutableData();
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * frame.width,
                    frame.pixels.data() + static_cast<size_t>(y) * frame.stride, static_cast<size_t>(frame.width) * 4);
    return image;
}

std::shared_ptr<VideoFrame> ImageGenerator::copyFrameAtTime(double seconds, Error* error)
{
    auto failWith = [&](ErrorCode code, const std::string& message) -> std::shared_ptr<VideoFrame> {
        if (error)
            *error = Error{code, message};
        return nullptr;
    };
    if (!m_asset)
        return failWith(ErrorCode::UnsupportedUrl, "no asset");
    if (!std::isfinite(seconds))
        return failWith(ErrorCode::OpenFailed, "picture time is not a number");
    seconds = std::max(0.0, seconds);

    Error openError;
    auto asset = m_asset;
    AVFormatContext* ctx = ffmpeg::openInput(
        asset->location(), [asset] { return asset->isLoadingCancelled(); }, openError);
    if (!ctx) {
        if (error)
            *error = openError;
        return nullptr;
    }
    std::shared_ptr<VideoFrame> result;
    int index = ffmpeg::findVideoStream(ctx);
    AVCodecContext* dec = index >= 0 ? ffmpeg::openDecoder(ctx->streams[index], 1) : nullptr;
    if (!dec) {
        ffmpeg::closeInput(ctx);
        return failWith(ErrorCode::NoPlayableStream, "no picture in " + asset->url());
    }
    AVStream* st = ctx->streams[index];
    double tb = av_q2d(st->time_base);
    double start = ctx->start_time != AV_NOPTS_VALUE ? static_cast<double>(ctx->start_time) / AV_TIME_BASE : 0;
    int rotation = m_appliesTransform ? ffmpeg::streamRotation(st) : 0;
    int64_t ts = static_cast<int64_t>((seconds + start) * AV_TIME_BASE);
    if (seconds > 0 && avformat_seek_file(ctx, -1, INT64_MIN, ts, ts, 0) < 0)
        av_seek_frame(ctx, -1, ts, AVSEEK_FLAG_BACKWARD);

    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* chosen = av_frame_alloc();
    bool haveChosen = false;
    bool done = false;
    bool draining = false;
    while (!done) {
        int ret = draining ? AVERROR_EOF : av_read_frame(ctx, pkt);
        if (ret < 0) {
            if (draining)
                break;
            draining = true;
            avcodec_send_packet(dec, nullptr);
        } else {
            if (pkt->stream_index == index)
                avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
        }
        for (;;) {
            ret = avcodec_receive_frame(dec, frame);
            if (ret == AVERROR_EOF) {
                done = true;
                break;
            }
            if (ret < 0)
                break;
            int64_t pts = frame->best_effort_timestamp;
            double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * tb - start : 0;
            // the frame on screen at `seconds` is the last one starting at or before it
            if (t <= seconds + 1e-6 || !haveChosen) {
                av_frame_unref(chosen);
                av_frame_move_ref(chosen, frame);
                haveChosen = true;
                if (t > seconds + 1e-6)
                    done = true;
            } else {
                done = true;
            }
            av_frame_unref(frame);
            if (done)
                break;
        }
    }
    if (haveChosen) {
        int64_t pts = chosen->best_effort_timestamp;
        double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * tb - start : 0;
        int w = 0, h = 0;
        ffmpeg::FrameConverter::displaySize(chosen, rotation, w, h);
        if (m_maxWidth > 0 && m_maxHeight > 0 && (w > m_maxWidth || h > m_maxHeight)) {
            double scale = std::min(static_cast<double>(m_maxWidth) / w, static_cast<double>(m_maxHeight) / h);
            w = std::max(1, static_cast<int>(std::lround(w * scale)));
            h = std::max(1, static_cast<int>(std::lround(h * scale)));
        }
        ffmpeg::FrameConverter converter;
        result = converter.convert(chosen, rotation, w, h, t);
    }
    av_frame_free(&chosen);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    ffmpeg::closeInput(ctx);
    if (!result)
        return failWith(ErrorCode::OpenFailed, "no picture at that time in " + asset->url());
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
    if (actualTime)
        *actualTime = Time::withSeconds(frame->time, 600);
    return imageFromFrame(*frame);
}

void ImageGenerator::generateImageAsynchronously(
    Time time, std::function<void(std::shared_ptr<ui::Image>, std::optional<Error>)> completion)
{
    ImageGenerator copy = *this;
    base::dispatch::global([copy, time, completion = std::move(completion)]() mutable {
        Error error;
        auto image = copy.copyImageAtTime(time, nullptr, &error);
        std::optional<Error> failure;
        if (!image)
            failure = error;
        base::dispatch::main([image, failure, completion = std::move(completion)] {
            if (completion)
                completion(image, failure);
        });
    });
}

} // namespace media
