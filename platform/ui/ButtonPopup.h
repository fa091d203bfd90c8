#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// What the older alert and the action sheet share: a list of button titles with a
// cancel index, the visible/dismissing state, and the tap → delegate → handler →
// dismiss sequence. Subclasses say how they tell their delegate and how they leave.
class ButtonPopup : public View {
public:
    // Index of the new button.
    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return long(m_buttons.size()); }
    // "" for an index out of range.
    std::string buttonTitleAtIndex(long index) const;
    // -1 when there is none.
    long cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(long index);

    bool isVisible() const { return m_visible; }
    // Closes without a click call; the dismiss calls get the index.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // What a tap on the button does (tests without a host).
    void pressButton(long index);

protected:
    ButtonPopup() = default;

    // Index if it names a button, else -1.
    long validIndex(long index) const { return index >= 0 && index < long(m_buttons.size()) ? index : -1; }
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    std::vector<std::string>& mutableButtonTitles() { return m_buttons; }

    // Marks the popup shown (after its box is in place).
    void markShown();
    bool isDismissing() const { return m_dismissing; }
    // A button of the box was tapped.
    void clicked(long index);

    // The subclass's delegate and handler calls of a tap.
    virtual void notifyClicked(long index) = 0;
    virtual void notifyWillDismiss(long index) = 0;
    virtual void notifyDidDismiss(long index) = 0;
    // Starts the leaving animation; returns how long it lasts.
    virtual double animateOut() = 0;

    long m_cancelIndex = -1;

private:
    std::vector<std::string> m_buttons;
    bool m_visible = false;
    bool m_dismissing = false;
};

} // namespace ui
