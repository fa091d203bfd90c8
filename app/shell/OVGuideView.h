#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace ui {
class View;
}

// The one-time guide overlays: the home screen's gestures over the whole window, and
// where to swipe for brightness, seeking and volume over the full-screen player (no
// seeking for live television). A tap or a swipe to the right closes a guide and marks
// it as shown for good; a screen may also take it away unmarked, so it comes back. One
// guide at most is on screen.
class OVGuideView : public base::Object {
public:
    enum Type : unsigned { Home = 0, Video = 1, Live = 2 };

    static std::shared_ptr<OVGuideView> sharedInstance();

    // Shows the guide unless it was marked as shown or a guide is on screen. The player
    // guides cover `view`; the home guide covers the application's window.
    void showGuideViewWithType(unsigned type, const std::shared_ptr<ui::View>& view);
    // Takes the guide away; with markShown its setting records it as shown.
    void removeGuideView(bool markShown);
    // A tap or swipe on the guide.
    void removeGuideViewAction();

    // The setting that marks a guide type as shown ("" for other types).
    static std::string settingKey(unsigned type);
    // The home picture for the screen mode.
    static std::string homeGuideName();

    // The overlay on screen, or none, and its guide type.
    std::shared_ptr<ui::View> guideView;
    unsigned type = 0;

private:
    std::shared_ptr<ui::View> makePlayerOverlay(bool withSeeking);
    std::shared_ptr<ui::View> makeHomeOverlay();
};
