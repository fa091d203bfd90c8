#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/gfx/AttributedString.h"

namespace base {
class Timer;
}
namespace ui {
class Label;
}

class UICountdownLableDelegate {
public:
    virtual ~UICountdownLableDelegate() = default;
    virtual void uiCountdownLableSendNoticeWhenCountdownEnd() = 0;
};

// The launch ad's skip button: "跳过 Ns", the word white and the seconds red, counting
// down once a second on the main run loop.
class UICountdownLable : public ui::Button {
public:
    // Black at 0.6, clipped corners, centred title in the system font (16 on a 1242×2208
    // screen, 14 elsewhere).
    static std::shared_ptr<UICountdownLable> initUICountdownLable();
    ~UICountdownLable() override;

    // "跳过 %lds".
    static std::string countdownNumStringWithTimeInterval(long seconds);
    // The button's own title: the word clear, the seconds and "s" red.
    static ui::AttributedString countdownTitle(long seconds);
    // The layer over the button: the word white, the rest clear. Made once with the
    // starting count and never changed.
    void setOverlayText(long seconds);
    std::shared_ptr<ui::Label> overlayLabel() const { return m_overlay; }

    // Starts when seconds > 0 and no countdown runs: the text for the whole seconds at
    // once, one less every second, and after the last the block (with true) and the
    // delegate. Counts above 99 show their last two digits.
    void startCountdownWithCount(double seconds, std::function<void(bool)> block);
    // Stops a running countdown without telling anyone.
    void cancelCountdown();
    bool isCountingDown() const { return ptimer != nullptr; }

    std::weak_ptr<UICountdownLableDelegate> delegate;
    std::shared_ptr<base::Timer> ptimer;

    static const ui::Color& countdownRed();

private:
    UICountdownLable();
    void tick();

    long m_count = 0;
    std::function<void(bool)> m_block;
    std::shared_ptr<ui::Label> m_overlay;
};
