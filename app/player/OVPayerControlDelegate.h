#pragma once

#include <string>

#include "platform/base/Object.h"

namespace ui {
class Button;
}
class PlayerControlLayer;

// Event codes the control layer sends to its player.
enum PlayerControlEvent : unsigned {
    PlayerControlEventPlay = 0,
    PlayerControlEventPause = 1,
    PlayerControlEventFullScreen = 2,
    PlayerControlEventBackInFullScreen = 3,
    PlayerControlEventBack = 4,
    PlayerControlEventGlasses = 6,
    PlayerControlEventMotion = 7,
    PlayerControlEventSliderBegin = 8,
    PlayerControlEventSliderMoving = 9,
    PlayerControlEventSliderEnd = 10,
    PlayerControlEventShare = 12,
    PlayerControlEventRetry = 13,
    PlayerControlEventPlayAsAudio = 14,
    PlayerControlEventAdPage = 16,
    PlayerControlEventSwitchAudioVideo = 17,
    PlayerControlEventProgramme = 18,
    PlayerControlEventMute = 19,
    PlayerControlEventAdHidden = 20,
};

// What the control layer tells its player (the layer's delegate). Every method has a
// body that does nothing, for players that answer only some.
class OVPayerControlDelegate {
public:
    virtual ~OVPayerControlDelegate() = default;
    // A button or tap event; `button` is null for the events sent without one.
    virtual void playerViewDealActionEventButton(PlayerControlLayer& /*control*/, ui::Button* /*button*/,
                                                 unsigned /*eventType*/)
    {
    }
    // A slider event: 8 began, 9 moved, 10 ended. Players that take them answer true
    // to answersSliderEvents.
    virtual bool answersSliderEvents() const { return false; }
    virtual void playerViewEventType(PlayerControlLayer& /*control*/, unsigned /*eventType*/) { }
    // The user picked another definition (its title).
    virtual void playerViewWithRate(PlayerControlLayer& /*control*/, const std::string& /*title*/) { }
    // The play button's selected state was set.
    virtual void playerViewSontrolViewPlayButtonStatus(ui::Button& /*playButton*/) { }
    virtual double getPlayItemDuration() const { return 0; }
    virtual double getPlayItemCurrentTime() const { return 0; }
    // A pre-roll ad is playing.
    virtual bool isADPlaying() const { return false; }
};
