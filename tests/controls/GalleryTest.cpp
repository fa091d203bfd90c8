// The player's controls in each state on both phones, written as pictures for a look by eye.
#include "tests/controls/ControlsTest.h"

#include "platform/ui/Renderer.h"

#include <filesystem>

namespace {

using controlstest::ControlsTest;

TEST_F(ControlsTest, GalleryOnBothPhones)
{
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        const auto& p = base::DeviceProfile::current();
        const double w = p.pointWidth;
        const double h = OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
        const int states = 6;
        auto page = std::make_shared<ui::View>(ui::Rect(0, 0, w, (h + 8) * states));
        page->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        auto add = [&](int row, const std::function<void(OVPlayerControlView&)>& set) {
            auto frame = ui::Rect(0, row * (h + 8), w, h);
            page->addSubview(controlstest::picture(frame));
            makeLayer();
            layer->setFrame(frame);
            page->addSubview(layer);
            layer->setNavTitle("海边的清晨：渔船归港");
            set(*layer);
            advance(0.6);
            page->layoutIfNeeded();
        };
        // playing, bars shown
        add(0, [](OVPlayerControlView& l) {
            l.activityStopAnimating();
            l.updatePlayButtonState(true);
            l.updatePlayTime(83, 305);
            l.showControlView();
            l.cancelDelayFunction();
        });
        // first load, stall
        add(1, [](OVPlayerControlView& l) { l.activityStartAnimating(); });
        add(2, [](OVPlayerControlView& l) {
            l.activityStopAnimating();
            l.activityStartAnimatingInMidway(false);
        });
        // each error style
        for (int style = 0; style < 3; ++style)
            if (style < 2)
                add(3 + style, [style](OVPlayerControlView& l) {
                    l.activityStopAnimating();
                    l.showErrorViewStyle(style);
                });
        add(5, [](OVPlayerControlView& l) {
            l.activityStopAnimating();
            l.showErrorViewStyle(2);
        });
        EXPECT_TRUE(ui::snapshot(*page, dir + "/controls-portrait-" + mode + ".png", p.scale));

        // full screen: bars with the definition, and an ad playing
        auto wide = std::make_shared<ui::View>(ui::Rect(0, 0, p.pointHeight, (p.pointWidth + 8) * 2));
        wide->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        for (int row = 0; row < 2; ++row) {
            auto frame = ui::Rect(0, row * (p.pointWidth + 8), p.pointHeight, p.pointWidth);
            wide->addSubview(controlstest::picture(frame));
            makeLayer();
            layer->setNavTitle("海边的清晨：渔船归港");
            wide->addSubview(layer);
            layer->setFrame(frame);
            layer->setIsFullScreen(true);
            layer->activityStopAnimating();
            if (row == 0) {
                layer->setDataRateList(std::vector<std::string>{"mp4500k", "mp4350k"});
                layer->updatePlayButtonState(true);
                layer->updatePlayTime(83, 305);
                layer->showControlView();
                layer->cancelDelayFunction();
            } else {
                layer->beforeView->setInterfaceStyle(1);
                layer->beforeViewSetTimeValue(15);
                layer->showADView();
            }
            advance(0.6);
            wide->layoutIfNeeded();
        }
        EXPECT_TRUE(ui::snapshot(*wide, dir + "/controls-fullscreen-" + mode + ".png", p.scale));

        // an ad in the embedded player
        auto small = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
        small->addSubview(controlstest::picture(small->bounds()));
        makeLayer();
        small->addSubview(layer);
        layer->activityStopAnimating();
        layer->beforeView->setInterfaceStyle(1);
        layer->beforeViewSetTimeValue(8);
        layer->showADView();
        advance(0.6);
        small->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*small, dir + "/controls-ad-" + mode + ".png", p.scale));
    }
}

} // namespace
