/*
 * Shared fixture for the control tests. SetUp pins a device profile, resets the play context and
 * the system volume, routes action records into logs, and builds a control layer whose delegate is
 * a RecordingPlayer that turns each of its recording calls into a string. Tests then drive the
 * layer and compare player->events, player->buttons and logs against expected sequences. TearDown
 * clears the global hooks, settings and animations and restores the profile, so one test's state
 * does not carry into the next. makeLayer and goFullScreen both read the current profile, so
 * useProfile must run before them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/controls/ControlActionLog.h"
#include "app/controls/VQAudioBackground.h"
#include "app/controls/VQBottomControllView.h"
#include "app/controls/VQDataRateView.h"
#include "app/controls/VQTopNavgationView.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/controls/VQADBeforeView.h"
#include "app/controls/VQActivityIndicatorView.h"
#include "app/controls/VQLoadErrorView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/player/OVPayerControlDelegate.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/media/SystemVolume.h"
#include "platform/ui/Animation.h"
#include "tests/support/TestEnv.h"

namespace controlstest {

// A picture stand-in under the layer: a dusk scene in two colours.
inline std::shared_ptr<ui::View> picture(const ui::Rect& frame)
{
    // The lower band starts at 60% of the height and covers the remaining 40%, giving the picture
    // two distinct colours to render against.
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(ui::Color::rgba255(38, 70, 110));
    auto ground =
        std::make_shared<ui::View>(ui::Rect(0, frame.size.height * 0.6, frame.size.width, frame.size.height * 0.4));
    ground->setBackgroundColor(ui::Color::rgba255(60, 90, 50));
    view->addSubview(ground);
    return view;
}

// The player side: every event, as "event 3" or "slider 8" or "rate 高清".
class RecordingPlayer : public base::Object, public OVPayerControlDelegate {
public:
    void playerViewDealActionEventButton(PlayerControlLayer&, ui::Button* button, unsigned eventType) override
    {
        // Tests compare these exact strings, so eventType 3 becomes "event 3"; buttons keeps the
        // sending button, which can be null, at the same index as its event.
        events.push_back("event " + std::to_string(eventType));
        buttons.push_back(button);
    }
    // Tests set takesSlider to false to check that the layer then sends no slider events at all.
    bool answersSliderEvents() const override { return takesSlider; }
    void playerViewEventType(PlayerControlLayer&, unsigned eventType) override
    {
        events.push_back("slider " + std::to_string(eventType));
    }
    void playerViewWithRate(PlayerControlLayer&, const std::string& title) override
    {
        events.push_back("rate " + title);
    }
    bool isADPlaying() const override { return adPlaying; }

    std::vector<std::string> events;
    std::vector<ui::Button*> buttons;
    bool takesSlider = true;
    bool adPlaying = false;
};

// A 750×1334 phone on the manual clock, the application delegate installed, an empty play
// context, a layer over an embedded player with a recording player as its delegate, and
// the action records collected.
class ControlsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The profile must be installed before makeLayer, because the layer's frame and the layout
        // sizes are read from it.
        useProfile("750x1334");
        app = AppDelegate::shared();
        app->systemVolumeValue = 0;
        PlayItemInfo::clearPlayInfo();
        PlayItemInfo::shareObject()->setModelType(PlayModelType::Video);
        PlayItemInfo::shareObject()->isAudioMode = false;
        media::SystemVolume::shared().reset(0.5f);
        // The sender captures this fixture, so TearDown clears it before the fixture goes away.
        ControlActionLog::setSender([this](int type) { logs.push_back(type); });
        player = std::make_shared<RecordingPlayer>();
        makeLayer();
    }

    void TearDown() override
    {
        layer.reset();
        ControlActionLog::setSender(nullptr);
        OVPlayerControlView::setGuidePresenter(nullptr, nullptr);
        base::Settings::standard().reset();
        ui::animation::reset();
        // useProfile changes global device state, so the default profile is put back for later
        // tests.
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode)
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        base::DeviceProfile::setCurrent(profile);
        // The layout size table is rebuilt from the same profile so that sizeForKey answers for
        // the device in use.
        AppDelegate::shared()->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }

    void makeLayer()
    {
        layer = OVPlayerControlView::create();
        layer->delegate = player;
        const auto& p = base::DeviceProfile::current();
        // Embedded mode takes the full point width and a height taken from a layout key.
        layer->setFrame(ui::Rect(0, 0, p.pointWidth, OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height")));
        layer->setIsFullScreen(false);
        layer->layoutIfNeeded();
    }

    // Full screen: the layer takes the screen turned on its side.
    void goFullScreen()
    {
        const auto& p = base::DeviceProfile::current();
        // Width and height are swapped from the portrait profile.
        layer->setFrame(ui::Rect(0, 0, p.pointHeight, p.pointWidth));
        layer->setIsFullScreen(true);
        layer->layoutIfNeeded();
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RecordingPlayer> player;
    std::shared_ptr<OVPlayerControlView> layer;
    std::vector<int> logs;
};

} // namespace controlstest
