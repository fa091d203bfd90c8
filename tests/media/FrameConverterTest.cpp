#include <gtest/gtest.h>

#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using media::VideoFrame;
using media::ffmpeg::FrameConverter;

namespace {

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// A decoded-looking picture of one colour: packed RGB24, w × h.
FramePtr solid(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    FramePtr f(av_frame_alloc());
    f->format = AV_PIX_FMT_RGB24;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = f->data[0] + static_cast<size_t>(y) * f->linesize[0];
        for (int x = 0; x < w; ++x) {
            row[x * 3] = r;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = b;
        }
    }
    return f;
}

uint32_t rgb(const VideoFrame& f, int x, int y)
{
    return f.pixel(x, y) & 0xffffff;
}

} // namespace

TEST(FrameConverterTest, HeldPicturesKeepTheirPixelsAndReleasedOnesAreWrittenAgain)
{
    FrameConverter converter;
    auto red = solid(32, 16, 255, 0, 0), blue = solid(32, 16, 0, 0, 255), green = solid(32, 16, 0, 255, 0);
    ASSERT_TRUE(red && blue && green);

    auto first = converter.convert(red.get(), 0, 0, 0, 1.0);
    ASSERT_TRUE(first);
    const uint8_t* firstPixels = first->pixels.data();
    auto second = converter.convert(blue.get(), 0, 0, 0, 2.0);
    ASSERT_TRUE(second);
    // The shown picture is not drawn over by the next one.
    EXPECT_NE(second->pixels.data(), firstPixels);
    EXPECT_EQ(rgb(*first, 5, 5), 0xff0000u);
    EXPECT_EQ(rgb(*second, 5, 5), 0x0000ffu);
    EXPECT_DOUBLE_EQ(first->time, 1.0);

    // Once let go, a picture's pixels take the next one, written whole.
    first.reset();
    auto third = converter.convert(green.get(), 0, 0, 0, 3.0);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixels.data(), firstPixels);
    EXPECT_EQ(rgb(*third, 0, 0), 0x00ff00u);
    EXPECT_EQ(rgb(*third, 31, 15), 0x00ff00u);
    EXPECT_DOUBLE_EQ(third->time, 3.0);
    EXPECT_EQ(rgb(*second, 5, 5), 0x0000ffu);

    // A turned picture comes upright.
    third.reset();
    auto turned = converter.convert(red.get(), 90, 0, 0, 4.0);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 16);
    EXPECT_EQ(turned->height, 32);
    EXPECT_EQ(turned->pixels.size(), FrameConverter::layoutFor(16, 32).bytes);
    EXPECT_EQ(rgb(*turned, 15, 31), 0xff0000u);
}

namespace {

// A decoded-looking picture of one colour in a planar YUV format (8 or 10 bits), as the
// decoder hands it over: FFmpeg's own padded buffers.
FramePtr solidYuv(AVPixelFormat format, int w, int h, int y, int u, int v)
{
    FramePtr f(av_frame_alloc());
    f->format = format;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0)
        return nullptr;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    int shift = desc->comp[0].depth - 8;
    bool semiPlanar = format == AV_PIX_FMT_NV12;
    for (int plane = 0; plane < (semiPlanar ? 2 : 3); ++plane) {
        int pw = plane ? AV_CEIL_RSHIFT(w, desc->log2_chroma_w) : w;
        int ph = plane ? AV_CEIL_RSHIFT(h, desc->log2_chroma_h) : h;
        for (int row = 0; row < ph; ++row) {
            uint8_t* line = f->data[plane] + static_cast<size_t>(row) * f->linesize[plane];
            for (int x = 0; x < pw; ++x) {
                if (semiPlanar && plane == 1) {
                    line[x * 2] = static_cast<uint8_t>(u);
                    line[x * 2 + 1] = static_cast<uint8_t>(v);
                } else if (shift > 0) {
                    int value = (plane == 0 ? y : plane == 1 ? u : v) << shift;
                    reinterpret_cast<uint16_t*>(line)[x] = static_cast<uint16_t>(value);
                } else {
                    line[x] = static_cast<uint8_t>(plane == 0 ? y : plane == 1 ? u : v);
                }
            }
        }
    }
    return f;
}

struct PictureSize {
    int w, h;
};

} // namespace

// The scaler writes whole blocks of pixels past a row's end; a buffer laid out as the converter
// lays out its frames takes that, and nothing is written after it.
TEST(FrameConverterTest, ScalerWritesNothingPastTheFrameForAnySize)
{
    std::vector<PictureSize> sizes;
    for (int w = 1; w <= 33; ++w)
        for (int h = 1; h <= 33; ++h)
            sizes.push_back({w, h});
    const std::vector<PictureSize> seen = {{426, 240}, {360, 640},  {1080, 1920}, {540, 960},   {2, 2},
                                           {854, 480}, {1280, 720}, {1920, 1080}, {4096, 2160}, {1, 1}};
    sizes.insert(sizes.end(), seen.begin(), seen.end());
    const std::vector<AVPixelFormat> formats = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_NV12,
                                                AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_YUV422P};
    constexpr uint8_t kUntouched = 0xa5;
    constexpr size_t kGuard = 4096;
    for (AVPixelFormat format : formats) {
        for (PictureSize size : sizes) {
            // the big pictures once, in the decoders' most common format
            if (size.w * size.h > 33 * 33 && format != AV_PIX_FMT_YUV420P && size.w != 426)
                continue;
            SCOPED_TRACE(std::string(av_get_pix_fmt_name(format)) + " " + std::to_string(size.w) + "x"
                         + std::to_string(size.h));
            // a strong red: Y 81, U 90, V 240
            auto source = solidYuv(format, size.w, size.h, 81, 90, 240);
            ASSERT_TRUE(source);
            // at the picture's own size (the first picture of every item) and at a player's size
            for (PictureSize out : {size, PictureSize{size.w * 2 / 3 + 1, size.h * 3 / 4 + 1}}) {
                FrameConverter converter;
                auto layout = FrameConverter::layoutFor(out.w, out.h);
                ASSERT_GE(layout.stride, out.w * 4);
                std::vector<uint8_t> buffer(layout.bytes + kGuard, kUntouched);
                ASSERT_TRUE(converter.scaleInto(source.get(), out.w, out.h, buffer.data(), layout.stride));
                size_t firstTouched = kGuard;
                for (size_t i = 0; i < kGuard; ++i) {
                    if (buffer[layout.bytes + i] != kUntouched) {
                        firstTouched = i;
                        break;
                    }
                }
                EXPECT_EQ(firstTouched, kGuard) << "written past the end of a " << out.w << "x" << out.h << " frame";

                auto frame = converter.convert(source.get(), 0, out.w, out.h, 0);
                ASSERT_TRUE(frame);
                ASSERT_EQ(frame->width, out.w);
                ASSERT_EQ(frame->height, out.h);
                ASSERT_EQ(frame->stride, layout.stride);
                ASSERT_EQ(frame->pixels.size(), layout.bytes);
                for (auto [x, y] :
                     {std::pair{0, 0}, std::pair{out.w - 1, out.h - 1}, std::pair{out.w / 2, out.h / 2}}) {
                    uint32_t p = frame->pixel(x, y);
                    EXPECT_GT(VideoFrame::red(p), 200) << x << "," << y;
                    EXPECT_LT(VideoFrame::green(p), 40) << x << "," << y;
                    EXPECT_EQ(VideoFrame::alpha(p), 255) << x << "," << y;
                }
            }
            // a turned picture of an odd size comes upright in a frame of its own layout
            FrameConverter turner;
            auto turned = turner.convert(source.get(), 90, 0, 0, 0);
            ASSERT_TRUE(turned);
            EXPECT_EQ(turned->width, size.h);
            EXPECT_EQ(turned->height, size.w);
            EXPECT_GT(VideoFrame::red(turned->pixel(size.h - 1, size.w - 1)), 200);
        }
    }
}
