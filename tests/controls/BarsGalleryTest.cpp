// The bars, the chooser, the drag panels, the audio background and the lights-off bar on
// both phones, written as pictures for a look by eye.
#include "tests/controls/ControlsTest.h"

#include "app/controls/OVBigLightControlView.h"
#include "app/controls/VQGestureView.h"
#include "app/controls/VQNavButton.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"

#include <filesystem>

namespace {

using controlstest::ControlsTest;

// Writes the player control layer's pictures into the snapshot directory, one sheet per case and
// phone.
class BarsGalleryTest : public ControlsTest {
protected:
    // Full-screen layers, one per row, each set up by its function.
    using Row = std::pair<PlayModelType, std::function<void(OVPlayerControlView&)>>;
    void wideSheet(const std::string& file, const std::vector<Row>& rows)
    {
        const auto& p = base::DeviceProfile::current();
        // Full-screen rows are landscape, so width and height swap. A phone 375 points wide gives
        // rows 375 high, stacked every 383 points with an 8-point gap.
        const double w = p.pointHeight, h = p.pointWidth;
        auto sheet = std::make_shared<ui::View>(ui::Rect(0, 0, w, (h + 8) * double(rows.size())));
        sheet->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        for (size_t i = 0; i < rows.size(); ++i) {
            auto frame = ui::Rect(0, double(i) * (h + 8), w, h);
            sheet->addSubview(controlstest::picture(frame));
            // The model type is set before makeLayer, so the new layer is built for that kind of
            // play.
            PlayItemInfo::shareObject()->setModelType(rows[i].first);
            makeLayer();
            sheet->addSubview(layer);
            layer->setFrame(frame);
            layer->setIsFullScreen(true);
            layer->setNavTitle("海边的清晨：渔船归港，一天的劳作从这里开始");
            layer->activityStopAnimating();
            layer->updatePlayButtonState(true);
            // Each row's own set-up runs after the common one, so it can change the title, buttons
            // or bars set just above.
            rows[i].second(*layer);
            // 1.2 s of host time lets this row's animations end before the next layer is made.
            advance(1.2);
            sheet->layoutIfNeeded();
        }
        // The file name joins the sheet name with the pixel mode, and the picture is rendered at
        // the profile's scale.
        EXPECT_TRUE(ui::snapshot(*sheet, dir + "/" + file + "-" + p.pixelMode + ".png", p.scale));
    }
    std::string dir = LANYU_SNAPSHOT_DIR;
};

void showBars(OVPlayerControlView& l, float time, float duration)
{
    // Live types get one pair of definition names and other types another. A row's model type
    // therefore picks its chooser entries.
    l.setDataRateList(PlayItemInfo::isPlayLiveType() ? std::vector<std::string>{"video", "videoH"}
                                                     : std::vector<std::string>{"mp4500k", "mp4350k"});
    l.updatePlayTime(time, duration);
    l.updateVRShareButtonHidden(false);
    l.showControlView();
    l.cancelDelayFunction();
}

TEST_F(BarsGalleryTest, BarsChooserPanelsAudioAndLightsOffOnBothPhones)
{
    std::filesystem::create_directories(dir);
    // Every picture below is taken once per phone, and the mode is part of every file name.
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        const auto& p = base::DeviceProfile::current();
        // the definitions start-up stores
        base::Settings::standard().setString("defaultUsetype", "mp4500k");
        base::Settings::standard().setString("defaultLiveUseType", "video");

        // full-screen bars for on-demand, live, VR live, VR video and an offline video
        wideSheet("bars-fullscreen",
                  {
                      {PlayModelType::Video, [](auto& l) { showBars(l, 83, 305); }},
                      {PlayModelType::Live, [](auto& l) { showBars(l, 0, 0); }},
                      {PlayModelType::VRLive, [](auto& l) { showBars(l, 0, 0); }},
                      {PlayModelType::VRVideo, [](auto& l) { showBars(l, 65, 200); }},
                      {PlayModelType::DownLoad, [](auto& l) { showBars(l, 5, 3725); }},
                  });

        // the chooser open; the seek bubble; the brightness panel
        wideSheet("chooser-and-drags",
                  {
                      {PlayModelType::Video,
                       [](auto& l) {
                           // Three definitions, so the open chooser shows one more entry than the
                           // bars above.
                           l.setDataRateList(std::vector<std::string>{"mp41M", "mp4500k", "mp4350k"});
                           l.showChangeRateView();
                       }},
                      {PlayModelType::Video,
                       [](auto& l) {
                           l.hideControlView();
                           l.moveScheduleWithType(VQGestureStepForward);
                           // 83 s of 305 s is 01:23/05:05, and the fraction 83.0 / 305 places the
                           // bubble at the same point.
                           l.gestureView->setTimeValue("01:23/05:05", 5, 83.0 / 305);
                       }},
                      {PlayModelType::Video,
                       [](auto& l) {
                           l.hideControlView();
                           // The screen brightness is set to 0.5 before the panel opens, so the
                           // panel starts from the middle.
                           ui::Screen::main().setBrightness(0.5);
                           l.moveBrightnessWithType(VQGestureStepForward);
                       }},
                  });

        // embedded: the portrait bar of a live channel, and audio play with its cover
        const double w = p.pointWidth;
        // The embedded height is the big video cell's picture height, so the layer has the size it
        // has inside a list.
        const double h = OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
        auto sheet = std::make_shared<ui::View>(ui::Rect(0, 0, w, (h + 8) * 2));
        sheet->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        for (int row = 0; row < 2; ++row) {
            auto frame = ui::Rect(0, row * (h + 8), w, h);
            sheet->addSubview(controlstest::picture(frame));
            // Row 0 is a live channel. Row 1 is a video played as audio, with the background and
            // cover shown.
            PlayItemInfo::shareObject()->setModelType(row == 0 ? PlayModelType::Live : PlayModelType::Video);
            PlayItemInfo::shareObject()->isAudioMode = row == 1;
            makeLayer();
            sheet->addSubview(layer);
            layer->setFrame(frame);
            layer->setNavTitle("午间新闻");
            layer->activityStopAnimating();
            layer->updateSubElementHidden();
            if (row == 1) {
                layer->setAudioBackgroundHidden(false);
                layer->audioBackground->circleImage->setImage(ui::Image::named("audio_logo"));
                layer->updatePlayButtonState(false);
            }
            layer->updatePlayTime(83, 305);
            layer->showControlView();
            layer->cancelDelayFunction();
            advance(0.6);
            sheet->layoutIfNeeded();
        }
        EXPECT_TRUE(ui::snapshot(*sheet, dir + "/bars-embedded-" + mode + ".png", p.scale));
        // Audio mode is turned off again, so the next sheet and the next phone start without it.
        PlayItemInfo::shareObject()->isAudioMode = false;

        // the lights-off bar over the dimmed lower part of the screen
        auto window = std::make_shared<ui::View>(ui::Rect(0, 0, p.pointWidth, p.pointHeight));
        window->setBackgroundColor(ui::Color(0, 0, 0, 0.9));
        // The bar takes the frame of BigLightControl's bar view and is drawn over a window that is
        // black at 0.9 alpha.
        auto bar = std::make_shared<OVBigLightControlView>(BigLightControl::bigControlView()->frame());
        window->addSubview(bar);
        bar->playButton->setSelected(true);
        bar->updatePlayTime(83, 305);
        window->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*window, dir + "/lights-off-bar-" + mode + ".png", p.scale));

        // the small button kinds on a dark strip
        auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, p.pointWidth, 60));
        strip->setBackgroundColor(ui::Color::rgba255(40, 40, 40));
        auto nav = std::make_shared<VQNavButton>();
        nav->setFrame(ui::Rect(10, 8, 44, 44));
        nav->setImage(ui::Image::named("OVPlayer_fullScreen"));
        nav->setShowLeftLine(true);
        nav->setShowRightLine(true);
        auto more = std::make_shared<VQMoreButton>();
        more->setFrame(ui::Rect(70, 10, 100, 40));
        more->setImage(ui::Image::named("landscape_share"));
        more->setTitle("分享");
        auto definition = std::make_shared<DefinitionButton>(ui::Rect(185, 15, 80, 30));
        definition->setTitle("高清");
        auto submit = NavRightButton::make();
        submit->setFrame(ui::Rect(285, 17, 40, 25));
        submit->setTitle("提交");
        // All four button kinds share one strip, so a single picture compares them on a dark
        // background.
        for (auto& button : std::initializer_list<std::shared_ptr<ui::View>>{nav, more, definition, submit})
            strip->addSubview(button);
        strip->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*strip, dir + "/button-kinds-" + mode + ".png", p.scale));
    }
}

} // namespace
