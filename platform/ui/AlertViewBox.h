#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Button;
class Label;
class Window;

enum class AlertButtonKind { Default, Cancel, Destructive };

struct AlertButtonInfo {
    std::string title;
    AlertButtonKind kind = AlertButtonKind::Default;
    bool enabled = true;
};

namespace alertparts {

// The thin grey lines between buttons. A layout pass places them from the first with
// place() and ends with finish(): lines are moved rather than made again, so laying a box
// out twice adds no views and asks for no further layout.
class Separators {
public:
    void place(View& into, const Rect& frame);
    // Removes the lines this pass did not place and starts the next pass.
    void finish();

private:
    std::vector<std::shared_ptr<View>> m_lines;
    size_t m_placed = 0;
};

} // namespace alertparts

// The white rounded box of an alert: title, message and buttons (two side by side with
// the cancel one on the left, more stacked with the cancel one at the bottom). Shared by
// the alert view and the alert controller; taps report the button's index in the list.
class AlertViewBox : public View {
public:
    AlertViewBox(const std::string& title, const std::string& message, std::vector<AlertButtonInfo> buttons,
                 std::function<void(size_t)> onTap);
    ~AlertViewBox() override;

    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;

    std::shared_ptr<Button> buttonAt(size_t index) const;
    size_t buttonCount() const { return m_buttons.size(); }
    void setButtonEnabled(size_t index, bool enabled);
    // The box's height for its content (at most maxHeight).
    double heightFor(double maxHeight) const;

    void layoutSubviews() override;

private:
    std::vector<size_t> displayOrder() const;

    std::vector<AlertButtonInfo> m_items;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_message;
    std::vector<std::shared_ptr<Button>> m_buttons;
    alertparts::Separators m_separators;
    std::function<void(size_t)> m_onTap;
};

// The window above every other that shows the alert views and action sheets: made on
// first use, on the screen while it holds an overlay.
namespace alertwindow {
std::shared_ptr<Window> window();
// Adds a full-window overlay on top of the others.
void show(const std::shared_ptr<View>& overlay);
void remove(View* overlay);
// The overlays shown, back to front.
std::vector<std::shared_ptr<View>> overlays();
// Drops the window and what it shows (between tests).
void reset();
} // namespace alertwindow

} // namespace ui
