// A tap on a player control reaches the action log as its numbered event.
#include "tests/stats/StatsTest.h"

#include "app/controls/OVPlayerControlView.h"
#include "app/controls/VQADBeforeView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/Statistics.h"
#include "app/shell/AppDelegate.h"
#include "app/player/OVPayerControlDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/media/SystemVolume.h"

using namespace statstest;

namespace {
// The layer's player: it only has to be there for the layer to act on taps.
class QuietPlayer : public base::Object, public OVPayerControlDelegate { };
} // namespace

// The mute button is tapped twice. Each tap must leave one action record carrying the page set
// below, with act=yes for the first tap and act=no for the second.
TEST_F(StatsTest, ControlTapReachesTheActionLog)
{
    // Offline, records are kept as Statistics rows instead of going out, so the loop below can
    // read both of them back from the store.
    setOnline(false);
    auto app = AppDelegate::shared();
    app->autoLayoutSize = state->autoLayoutSize;
    // This page name is what each action record carries as page=.
    OVLogsObject::currentPage("play_video_v");
    // The shared volume is set here and set back to 0.5 once the layer is gone.
    media::SystemVolume::shared().reset(0.7f);
    auto layer = OVPlayerControlView::create();
    auto player = std::make_shared<QuietPlayer>();
    layer->delegate = player;
    layer->setFrame(ui::Rect(0, 0, 375, 211));
    // Layout is run before the mute button is reached through beforeView.
    layer->layoutIfNeeded();

    auto& mute = *layer->beforeView->muteButton;
    mute.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The first tap selects the button and the second clears it, which is why the records read yes
    // and then no.
    ASSERT_TRUE(mute.isSelected());
    mute.sendActionsForControlEvents(ui::ControlEventTouchUpInside);

    std::vector<std::string> actions;
    for (const auto& row : Statistics::findAll())
        if (row->session().find("#action#") != std::string::npos)
            actions.push_back(row->session().substr(kTime.size()));
    EXPECT_EQ(actions,
              (std::vector<std::string>{"#action#id=mute$act=yes$page=play_video_v",
                                        "#action#id=mute$act=no$page=play_video_v"}));
    layer.reset();
    media::SystemVolume::shared().reset(0.5f);
}
