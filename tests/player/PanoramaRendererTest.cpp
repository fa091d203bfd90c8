// The 360-degree renderer's projection: which part of an equirectangular picture each view
// pixel shows, for known directions, and how its settings are held.
#include <gtest/gtest.h>

#include "platform/media/PanoramaRenderer.h"
#include "platform/media/VideoFrame.h"

#include <memory>

using media::PanoramaRenderer;
using media::VideoFrame;

namespace {

// 360 x 180: one pixel a degree. Columns come in bands of ten centred on the columns that a
// direction's centre samples (band k covers columns k*10-5 to k*10+4, so band 0 crosses the
// seam); rows in nine bands of twenty, the equator in the middle of the fifth. Red tells the column band, green the row
// band.
constexpr int kW = 360, kH = 180;

std::shared_ptr<VideoFrame> bandedPanorama()
{
    auto f = std::make_shared<VideoFrame>();
    f->width = kW;
    f->height = kH;
    f->stride = kW * 4;
    f->pixels.resize(static_cast<size_t>(f->stride) * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int colBand = ((x + 5) / 10) % 36;
            int rowBand = y / 20;
            reinterpret_cast<uint32_t*>(f->pixels.data() + static_cast<size_t>(y) * f->stride)[x] =
                0xff000000u | static_cast<uint32_t>(colBand * 7) << 16 | static_cast<uint32_t>(rowBand * 30) << 8;
        }
    }
    return f;
}

int columnBand(uint32_t p)
{
    return (VideoFrame::red(p) + 3) / 7;
}

int rowBand(uint32_t p)
{
    return (VideoFrame::green(p) + 15) / 30;
}

} // namespace

TEST(PanoramaRendererTest, ViewCentreLooksWhereYawAndPitchPoint)
{
    auto pano = bandedPanorama();
    PanoramaRenderer renderer;
    renderer.setViewSize(64, 48);
    struct Case {
        double yaw, pitch;
        int column; // band of the picture column at the view's centre
        int row;
    };
    // the centre column is straight ahead; 90 turns right to the three-quarter column; 180 is
    // the seam, where both edges of the picture meet; the poles are the top and bottom rows
    for (const Case& c : {Case{0, 0, 18, 4}, Case{90, 0, 27, 4}, Case{180, 0, 0, 4}, Case{-180, 0, 0, 4},
                          Case{-90, 0, 9, 4}, Case{40, 45, 22, 2}, Case{0, 90, -1, 0}, Case{0, -90, -1, 8}}) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch));
        renderer.setOrientation(c.yaw, c.pitch);
        auto view = renderer.render(*pano);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->width, 64);
        ASSERT_EQ(view->height, 48);
        // the four pixels around the centre
        for (auto [x, y] : {std::pair{31, 23}, std::pair{32, 24}}) {
            uint32_t p = view->pixel(x, y);
            if (c.column >= 0) {
                EXPECT_EQ(columnBand(p), c.column) << x << "," << y;
            }
            EXPECT_EQ(rowBand(p), c.row) << x << "," << y;
        }
    }
}

TEST(PanoramaRendererTest, SeamIsCrossedWithoutAJump)
{
    auto pano = bandedPanorama();
    PanoramaRenderer renderer;
    renderer.setViewSize(64, 48);
    renderer.setOrientation(180, 0);
    auto view = renderer.render(*pano);
    ASSERT_TRUE(view);
    // Across the middle row the bands run 31, 32, ... 35, 0, 1, ... 5, one step at a time (pixels
    // blended between two bands, whose red is no band's, are passed over).
    int previous = columnBand(view->pixel(0, 24));
    EXPECT_GE(previous, 30);
    int steps = 0;
    for (int x = 1; x < 64; ++x) {
        uint32_t p = view->pixel(x, 24);
        if (VideoFrame::red(p) % 7 != 0)
            continue;
        int band = columnBand(p);
        int step = (band - previous + 36) % 36;
        EXPECT_LE(step, 1) << "at " << x << " from " << previous << " to " << band;
        steps += step;
        previous = band;
    }
    EXPECT_GE(steps, 5);
    EXPECT_LE(previous, 6);
}

TEST(PanoramaRendererTest, SettingsAreHeldInTheirRanges)
{
    PanoramaRenderer renderer;
    EXPECT_DOUBLE_EQ(renderer.fieldOfView(), PanoramaRenderer::kDefaultFieldOfView);
    renderer.setOrientation(190, 120);
    EXPECT_DOUBLE_EQ(renderer.yaw(), -170);
    EXPECT_DOUBLE_EQ(renderer.pitch(), 90);
    renderer.setOrientation(-540, -200);
    EXPECT_DOUBLE_EQ(renderer.yaw(), -180);
    EXPECT_DOUBLE_EQ(renderer.pitch(), -90);
    renderer.setFieldOfView(10);
    EXPECT_DOUBLE_EQ(renderer.fieldOfView(), PanoramaRenderer::kMinFieldOfView);
    renderer.setFieldOfView(200);
    EXPECT_DOUBLE_EQ(renderer.fieldOfView(), PanoramaRenderer::kMaxFieldOfView);
    // nothing to draw into, or nothing to draw
    auto pano = bandedPanorama();
    EXPECT_FALSE(renderer.render(*pano));
    renderer.setViewSize(10, 10);
    EXPECT_FALSE(renderer.render(VideoFrame{}));
    EXPECT_TRUE(renderer.render(*pano));
}

TEST(PanoramaRendererTest, ZoomNarrowsTheView)
{
    auto pano = bandedPanorama();
    PanoramaRenderer renderer;
    renderer.setViewSize(64, 48);
    // the left edge of the middle row, at the widest and the narrowest field of view
    renderer.setFieldOfView(PanoramaRenderer::kMaxFieldOfView);
    int wide = columnBand(renderer.render(*pano)->pixel(0, 24));
    renderer.setFieldOfView(PanoramaRenderer::kMinFieldOfView);
    int narrow = columnBand(renderer.render(*pano)->pixel(0, 24));
    EXPECT_LT(wide, narrow);
    EXPECT_LE(narrow, 18);
}

TEST(PanoramaRendererTest, SplitShowsTheSameViewInEachHalf)
{
    auto pano = bandedPanorama();
    PanoramaRenderer single;
    single.setViewSize(64, 48);
    single.setOrientation(30, 10);
    auto one = single.render(*pano);

    PanoramaRenderer split;
    split.setViewSize(128, 48);
    split.setSplit(true);
    split.setOrientation(30, 10);
    auto both = split.render(*pano);
    ASSERT_TRUE(one && both);
    ASSERT_EQ(both->width, 128);
    for (int y = 0; y < 48; y += 5) {
        for (int x = 0; x < 64; x += 3) {
            EXPECT_EQ(both->pixel(x, y), one->pixel(x, y)) << x << "," << y;
            EXPECT_EQ(both->pixel(64 + x, y), one->pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(PanoramaRendererTest, MapIsRebuiltOnlyForSizeFieldOfViewAndSplit)
{
    auto pano = bandedPanorama();
    PanoramaRenderer renderer;
    renderer.setViewSize(64, 48);
    renderer.render(*pano);
    EXPECT_EQ(renderer.mapBuilds(), 1);
    // turning the view moves the lookup only
    for (double yaw : {10.0, 100.0, -170.0}) {
        renderer.setOrientation(yaw, yaw / 4);
        renderer.render(*pano);
    }
    EXPECT_EQ(renderer.mapBuilds(), 1);
    renderer.setFieldOfView(60);
    renderer.render(*pano);
    EXPECT_EQ(renderer.mapBuilds(), 2);
    renderer.setViewSize(80, 48);
    renderer.render(*pano);
    EXPECT_EQ(renderer.mapBuilds(), 3);
    renderer.setSplit(true);
    renderer.render(*pano);
    EXPECT_EQ(renderer.mapBuilds(), 4);
    auto bigger = bandedPanorama();
    bigger->width = kW / 2; // another picture size (the same rows, half of each)
    renderer.render(*bigger);
    EXPECT_EQ(renderer.mapBuilds(), 5);
}
