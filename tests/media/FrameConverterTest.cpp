#include <gtest/gtest.h>

#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <memory>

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
    EXPECT_EQ(turned->pixels.size(), static_cast<size_t>(16 * 4 * 32));
    EXPECT_EQ(rgb(*turned, 15, 31), 0xff0000u);
}
