/*
 * Turns decoded FFmpeg pictures into ARGB32 VideoFrames of a requested upright size. convert
 * settles the size and scales through one cached swscale context. For a half or quarter turn it
 * scales into a private unturned buffer, which rotateInto then copies into an upright frame.
 * Output frames come from frameOfSize, which reuses a listed buffer once the list is its only
 * holder, so buffers go round only when callers drop frames they are done with.
 */
#include "platform/media/ffmpeg/FrameConverter.h"

#include "platform/media/VideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace media::ffmpeg {

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
}

void FrameConverter::displaySize(const AVFrame* frame, int rotation, int& width, int& height)
{
    width = frame->width;
    height = frame->height;
    AVRational sar = frame->sample_aspect_ratio;
    // Only a valid, non-square sample aspect stretches the width, computed in 64 bits so the
    // product cannot overflow: 720x480 with 32:27 becomes 720*32/27 = 853 wide.
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = static_cast<int>(static_cast<int64_t>(width) * sar.num / sar.den);
    if (rotation == 90 || rotation == 270)
        std::swap(width, height);
}

namespace {

// Each 4-byte pixel goes to its clockwise-turned place, and dst must already have the turned size:
// at 90, pixel (0,0) of a 4x3 source lands at (2,0) of the 3x4 result; any other rotation value
// copies in place.
void rotateInto(const VideoFrame& src, VideoFrame& dst, int rotation)
{
    for (int y = 0; y < src.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src.pixels.data() + static_cast<size_t>(y) * src.stride);
        for (int x = 0; x < src.width; ++x) {
            int dx = x, dy = y;
            if (rotation == 90) {
                dx = src.height - 1 - y;
                dy = x;
            } else if (rotation == 180) {
                dx = src.width - 1 - x;
                dy = src.height - 1 - y;
            } else if (rotation == 270) {
                dx = y;
                dy = src.width - 1 - x;
            }
            *reinterpret_cast<uint32_t*>(dst.pixels.data() + static_cast<size_t>(dy) * dst.stride + dx * 4) = row[x];
        }
    }
}

} // namespace

std::shared_ptr<VideoFrame> FrameConverter::convert(const AVFrame* frame, int rotation, int width, int height,
                                                    double time)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return nullptr;
    if (width <= 0 || height <= 0)
        displaySize(frame, rotation, width, height);
    bool turned = rotation == 90 || rotation == 270;
    // The scaler writes the unturned picture, so a quarter turn swaps the sides: an upright
    // 1080x1920 request is first scaled to 1920x1080.
    int scaledW = turned ? height : width;
    int scaledH = turned ? width : height;

    std::shared_ptr<VideoFrame> scaled;
    if (rotation == 0) {
        scaled = frameOfSize(scaledW, scaledH);
    } else {
        // Only this converter ever holds the unturned picture.
        if (!m_scaled || m_scaled->width != scaledW || m_scaled->height != scaledH) {
            Layout layout = layoutFor(scaledW, scaledH);
            m_scaled = std::make_shared<VideoFrame>();
            m_scaled->width = scaledW;
            m_scaled->height = scaledH;
            m_scaled->stride = layout.stride;
            m_scaled->pixels.resize(layout.bytes);
        }
        scaled = m_scaled;
    }
    scaled->time = time;
    // On failure, a frame already taken from frameOfSize stays in the list and can be reused
    // later.
    if (!scaleInto(frame, scaledW, scaledH, scaled->pixels.data(), scaled->stride))
        return nullptr;
    if (rotation == 0)
        return scaled;
    auto upright = frameOfSize(width, height);
    upright->time = time;
    rotateInto(*scaled, *upright, rotation);
    return upright;
}

FrameConverter::Layout FrameConverter::layoutFor(int width, int height)
{
    constexpr size_t kAlign = 64;
    // Rows round width*4 up to 64 bytes: width 100 gives 400, so a 448-byte stride, and 10 rows
    // need 4480 + 64 = 4544 bytes. Sides of 0 or less count as 1.
    size_t row = (static_cast<size_t>(std::max(width, 1)) * 4 + kAlign - 1) / kAlign * kAlign;
    return {static_cast<int>(row), row * static_cast<size_t>(std::max(height, 1)) + kAlign};
}

bool FrameConverter::scaleInto(const AVFrame* frame, int width, int height, uint8_t* pixels, int stride)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || width <= 0 || height <= 0 || !pixels)
        return false;
    // The cached context is reused while the source size, format and target stay the same, and
    // replaced otherwise.
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                 height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    uint8_t* dst[4] = {pixels, nullptr, nullptr, nullptr};
    int dstStride[4] = {stride, 0, 0, 0};
    return sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride) > 0;
}

std::shared_ptr<VideoFrame> FrameConverter::frameOfSize(int width, int height)
{
    // A player shows one picture and prepares the next, a grab keeps its own: a few frames go round.
    constexpr size_t kKept = 4;
    Layout layout = layoutFor(width, height);
    size_t bytes = layout.bytes;
    std::shared_ptr<VideoFrame> out;
    for (auto& f : m_frames) {
        // Held by this list alone: nobody else can reach it any more.
        if (f.use_count() == 1 && f->pixels.size() == bytes) {
            out = f;
            break;
        }
    }
    if (!out) {
        out = std::make_shared<VideoFrame>();
        out->pixels.resize(bytes);
        // Frames of another size are let go; new ones are kept up to the limit.
        std::erase_if(m_frames, [&](const std::shared_ptr<VideoFrame>& f) { return f->pixels.size() != bytes; });
        if (m_frames.size() < kKept)
            m_frames.push_back(out);
    }
    out->width = width;
    out->height = height;
    out->stride = layout.stride;
    return out;
}

} // namespace media::ffmpeg
