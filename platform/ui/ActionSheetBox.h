#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertViewBox.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class Label;

// The panel of an action sheet at the bottom of the screen: an optional title and
// message over the buttons in one rounded group, the cancel button in a group of its
// own below. Shared by the action sheet and the alert controller's sheet style; taps
// report the button's index in the list.
class ActionSheetBox : public View {
public:
    ActionSheetBox(const std::string& title, const std::string& message, std::vector<AlertButtonInfo> buttons,
                   std::function<void(size_t)> onTap);
    ~ActionSheetBox() override;

    static constexpr double kMargin = 8;
    static constexpr double kButtonHeight = 57;

    std::shared_ptr<Button> buttonAt(size_t index) const;
    // The panel's height at a width.
    double heightFor(double width) const;
    void layoutSubviews() override;

private:
    double headerHeight(double width) const;

    std::vector<AlertButtonInfo> m_items;
    std::shared_ptr<View> m_group;
    std::shared_ptr<View> m_cancelGroup;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_message;
    std::vector<std::shared_ptr<Button>> m_buttons;
    alertparts::Separators m_separators;
    std::function<void(size_t)> m_onTap;
};

} // namespace ui
