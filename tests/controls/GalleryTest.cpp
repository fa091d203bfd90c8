// The player's controls in each state on both phones, written as pictures for a look by eye.
#include "tests/controls/ControlsTest.h"

#include "app/controls/VQADBeforeView.h"
#include "app/controls/VQBottomControllView.h"
#include "app/controls/VQLoadErrorView.h"
#include "platform/ui/Renderer.h"
#include "tests/support/Pictures.h"

#include <filesystem>

namespace {

using controlstest::ControlsTest;

// Walks from the view up through every superview. One hidden ancestor, or one with alpha at or
// below 0.01, makes the text count as not shown even when the text view itself is visible.
bool shown(const ui::View& view)
{
    for (const ui::View* v = &view; v; v = v->superview().get())
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
    return true;
}

// Looks at the drawn page where a person would: each of these texts is shown, and drawn
// white over the picture, inside the page.
void expectWhiteTexts(ui::View& page, const std::vector<const ui::View*>& texts)
{
    // The page is drawn at the profile's scale, so the image has as many pixels as the device
    // would use.
    auto drawn = ui::Renderer::renderToImage(page, base::DeviceProfile::current().scale);
    ASSERT_TRUE(drawn);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        const ui::View* text = texts[i];
        ASSERT_TRUE(text);
        EXPECT_TRUE(shown(*text));
        // The text's bounds are converted into page coordinates. The rect must lie wholly inside
        // the page, and on failure the message gives its top-left corner.
        const ui::Rect place = text->convertRectTo(text->bounds(), &page);
        EXPECT_TRUE(place.minX() >= 0 && place.minY() >= 0 && place.maxX() <= page.bounds().maxX()
                    && place.maxY() <= page.bounds().maxY())
            << place.minX() << "," << place.minY();
        // the sky of the picture stand-in is the ground; white strokes are the farthest from it
        const auto ink = testsupport::inkIn(*drawn, testsupport::pixelsOf(*drawn, place), {38, 70, 110});
        EXPECT_GT(ink.count, 0);
        EXPECT_TRUE(testsupport::near(ink.strongest, {255, 255, 255}, 40))
            << ink.strongest.r << "," << ink.strongest.g << "," << ink.strongest.b;
    }
}

// The error view's line for its style: the first of its texts that is shown.
const ui::View* errorText(const VQLoadErrorView& view)
{
    // The three labels are tried in this order, and the first one that is non-null and shown wins.
    // When none is shown the result is nullptr, which then fails the ASSERT_TRUE in
    // expectWhiteTexts.
    for (const auto& label : {view.contentLabel, view.contentLabel3G, view.contentMp3Label})
        if (label && shown(*label))
            return label.get();
    return nullptr;
}

TEST_F(ControlsTest, GalleryOnBothPhones)
{
    const std::string dir = LANYU_SNAPSHOT_DIR;
    // Creating the snapshot directory does nothing when it already exists.
    std::filesystem::create_directories(dir);
    // Each profile runs in turn. useProfile switches the device profile, so the width, height and
    // scale are read again for each one.
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        const auto& p = base::DeviceProfile::current();
        const double w = p.pointWidth;
        const double h = OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
        const int states = 6;
        // There are six rows, each the picture height plus an 8-point gap. If h were 200, the rows
        // would start at 0, 208, 416 and so on, and the page would be 1248 high.
        auto page = std::make_shared<ui::View>(ui::Rect(0, 0, w, (h + 8) * states));
        page->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        std::vector<std::shared_ptr<OVPlayerControlView>> layers;
        // makeLayer replaces the fixture's layer on every call, so each layer is kept in layers
        // for the checks after the loop. The clock runs 0.6 s so that fades finish before the next
        // row.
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
            layers.push_back(layer);
        };
        // playing, bars shown
        add(0, [](OVPlayerControlView& l) {
            l.activityStopAnimating();
            l.updatePlayButtonState(true);
            l.updatePlayTime(83, 305);
            l.showControlView();
            // Cancelling the delayed call keeps the shown bars from hiding before the snapshot is
            // taken.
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
        // Six layers mean every add call ran. Rows 0 and 3 to 5 are the ones whose texts are
        // checked.
        ASSERT_EQ(layers.size(), 6u);
        expectWhiteTexts(*page,
                         {layers[0]->bottomView->timeLabel.get(), layers[0]->bottomView->durationLabel.get(),
                          errorText(*layers[3]->loadErrorView), errorText(*layers[4]->loadErrorView),
                          errorText(*layers[5]->loadErrorView)});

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
                // Row 0 gets two definition keys so that the full-screen bars have a chooser list.
                layer->setDataRateList(std::vector<std::string>{"mp4500k", "mp4350k"});
                layer->updatePlayButtonState(true);
                layer->updatePlayTime(83, 305);
                layer->showControlView();
                layer->cancelDelayFunction();
            } else {
                layer->beforeView->setInterfaceStyle(1);
                // Row 1 shows the ad view with 15 as its time value.
                layer->beforeViewSetTimeValue(15);
                layer->showADView();
            }
            advance(0.6);
            wide->layoutIfNeeded();
        }
        EXPECT_TRUE(ui::snapshot(*wide, dir + "/controls-fullscreen-" + mode + ".png", p.scale));
        {
            // Each row adds its picture first and its layer second, so the two layers sit at
            // subview indices 1 and 3.
            auto bars = std::dynamic_pointer_cast<OVPlayerControlView>(wide->subviews().at(1));
            auto ad = std::dynamic_pointer_cast<OVPlayerControlView>(wide->subviews().at(3));
            ASSERT_TRUE(bars && ad);
            expectWhiteTexts(*wide, {bars->bottomView->timeLabel.get(), ad->beforeView->timeLabel.get()});
        }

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
        // Only the ad's time label is checked in the embedded player.
        expectWhiteTexts(*small, {layer->beforeView->timeLabel.get()});
    }
}

} // namespace
