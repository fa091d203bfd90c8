// How many threads a video decoder gets for the size of its pictures.
#include <gtest/gtest.h>

#include "platform/media/ffmpeg/FFmpegSupport.h"

#include <climits>

TEST(DecoderThreadsTest, SmallPicturesGetOneThreadAndLargerOnesFFmpegsChoice)
{
    struct Case {
        int width, height, threads;
    } cases[] = {
        {640, 360, 1}, // the live stream
        {640, 480, 1}, // the largest small picture
        {480, 640, 1}, // the same upright
        {176, 144, 1}, // a small clip
        {641, 480, 0}, // one column more
        {1280, 720, 0}, // HD
        {1920, 1080, 0}, // full HD
        {0, 0, 0}, // no size known
        {640, 0, 0}, // half a size
        {-640, -480, 0}, // a size no stream has
        {INT_MAX, INT_MAX, 0}, // a product past any int
        {INT_MAX, 1, 0}, // one row past the limit
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::ffmpeg::videoDecoderThreads(c.width, c.height), c.threads) << c.width << "x" << c.height;
}
