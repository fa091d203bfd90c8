/*
 * Draws and runs the launch ad's skip button as two layers: the button's own title paints only the
 * seconds in red, and an overlay label paints only the word in white, each leaving the other's
 * characters clear. startCountdownWithCount shows the first count at once, and a repeating
 * one-second timer calls tick. tick lowers the count and, after the last shown second, clears the
 * timer and runs the block and then the delegate. cancelCountdown and the destructor stop it
 * without telling anyone.
 */
#include "app/shell/UICountdownLable.h"

#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/shell/ScreenSides.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"
#include "platform/ui/Label.h"

namespace {

ui::Font countdownFont()
{
    return GeneralUtils::getSystemFontWith(isLargeScreenMode() ? 16 : 14, false);
}

// "跳过" is two units long, the blank the third; the seconds start at index 3.
constexpr size_t kWordLength = 2;
constexpr size_t kNumberStart = 3;

} // namespace

UICountdownLable::UICountdownLable()
    : ui::Button(ui::ButtonType::Custom)
{
}

UICountdownLable::~UICountdownLable()
{
    cancelCountdown();
}

const ui::Color& UICountdownLable::countdownRed()
{
    static const ui::Color red = ui::Color::rgba255(245, 67, 67);
    return red;
}

std::shared_ptr<UICountdownLable> UICountdownLable::initUICountdownLable()
{
    std::shared_ptr<UICountdownLable> button(new UICountdownLable());
    button->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    button->setClipsToBounds(true);
    button->titleLabel()->setFont(countdownFont());
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    button->setTitleColor(countdownRed(), ui::ControlStateNormal);
    return button;
}

std::string UICountdownLable::countdownNumStringWithTimeInterval(long seconds)
{
    return "跳过 " + std::to_string(seconds) + "s";
}

ui::AttributedString UICountdownLable::countdownTitle(long seconds)
{
    ui::AttributedString title(countdownNumStringWithTimeInterval(seconds));
    title.setColor({0, kWordLength}, ui::Color::clear());
    title.setColor({kNumberStart, title.length() - kNumberStart}, countdownRed());
    return title;
}

void UICountdownLable::setOverlayText(long seconds)
{
    if (!m_overlay) {
        m_overlay = std::make_shared<ui::Label>(bounds());
        m_overlay->setBackgroundColor(ui::Color::clear());
        m_overlay->setTextAlignment(ui::TextAlignment::Center);
        m_overlay->setFont(countdownFont());
        m_overlay->setUserInteractionEnabled(false);
        m_overlay->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        addSubview(m_overlay);
    }
    ui::AttributedString text(countdownNumStringWithTimeInterval(seconds));
    text.setColor({0, kWordLength}, ui::Color::white());
    text.setColor({kNumberStart, text.length() - kNumberStart}, ui::Color::clear());
    m_overlay->setAttributedText(text);
}

void UICountdownLable::startCountdownWithCount(double seconds, std::function<void(bool)> block)
{
    // NaN and non-positive counts fail this test too; a second start while a timer runs is
    // ignored.
    if (!(seconds > 0) || ptimer)
        return;
    // Example: 5.7 gives 5; the texts read 5, 4, 3, 2, 1, and the block runs on the tick five
    // seconds after the start.
    m_count = static_cast<long>(std::floor(seconds));
    m_block = std::move(block);
    // The timer holds the button weakly: a button gone stops its countdown.
    std::weak_ptr<base::Object> weak = weak_from_this();
    ptimer = base::Timer::scheduled(1.0, true, [weak](base::Timer&) {
        if (auto self = std::dynamic_pointer_cast<UICountdownLable>(weak.lock()))
            self->tick();
    });
    tick();
}

void UICountdownLable::cancelCountdown()
{
    if (ptimer)
        ptimer->invalidate();
    ptimer.reset();
    m_block = nullptr;
}

void UICountdownLable::tick()
{
    // A tick that arrives after cancelCountdown does nothing.
    if (!ptimer)
        return;
    if (m_count >= 1) {
        // The remainder keeps the display to two digits: a count of 123 shows 23.
        setAttributedTitle(countdownTitle(m_count % 100), ui::ControlStateNormal);
        --m_count;
        return;
    }
    // The block is moved out first because cancelCountdown clears it. The timer is then cleared
    // before the block runs, so the block can start a new countdown.
    auto block = std::move(m_block);
    cancelCountdown();
    if (block)
        block(true);
    if (auto target = delegate.lock())
        target->uiCountdownLableSendNoticeWhenCountdownEnd();
}
