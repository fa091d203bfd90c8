/*
 * Holds a popup's button titles and runs its click and dismissal sequence. clicked tells the
 * subclass about the tap, then dismisses. Dismissal marks the popup as dismissing, blocks touches
 * and sends will-dismiss. After animateOut's duration on the main run loop, it removes the popup
 * from its window and sends did-dismiss. The visible and dismissing flags make repeated clicks or
 * dismissals during that time do nothing.
 */
#include "platform/ui/ButtonPopup.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/AlertViewBox.h"

namespace ui {

long ButtonPopup::addButtonWithTitle(const std::string& title)
{
    m_buttons.push_back(title);
    return long(m_buttons.size()) - 1;
}

std::string ButtonPopup::buttonTitleAtIndex(long index) const
{
    long i = validIndex(index);
    return i < 0 ? "" : m_buttons[size_t(i)];
}

void ButtonPopup::setCancelButtonIndex(long index)
{
    // An out-of-range index stores -1, meaning no cancel button.
    m_cancelIndex = validIndex(index);
}

void ButtonPopup::markShown()
{
    m_visible = true;
    m_dismissing = false;
    setAlpha(1);
    setUserInteractionEnabled(true);
}

void ButtonPopup::pressButton(long index)
{
    if (validIndex(index) >= 0)
        clicked(index);
}

void ButtonPopup::clicked(long index)
{
    if (!m_visible || m_dismissing)
        return;
    // The delegate or handler may drop the last reference to us.
    auto keep = std::static_pointer_cast<ButtonPopup>(weak_from_this().lock());
    if (!keep)
        return;
    notifyClicked(index);
    dismissWithClickedButtonIndex(index, true);
}

void ButtonPopup::dismissWithClickedButtonIndex(long index, bool animated)
{
    if (!m_visible || m_dismissing)
        return;
    auto keep = std::static_pointer_cast<ButtonPopup>(weak_from_this().lock());
    if (!keep)
        return;
    m_dismissing = true;
    setUserInteractionEnabled(false);
    notifyWillDismiss(index);
    // The lambda owns a strong reference, so the popup lives until the delayed finish runs even if
    // callers let it go; the m_visible check keeps a second run from repeating the calls.
    auto finish = [keep, index] {
        if (!keep->m_visible)
            return;
        keep->m_visible = false;
        keep->m_dismissing = false;
        alertwindow::remove(keep.get());
        keep->notifyDidDismiss(index);
    };
    if (!animated) {
        finish();
        return;
    }
    base::RunLoop::main().schedule(animateOut(), finish);
}

} // namespace ui
