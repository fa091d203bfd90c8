/*
 * Builds the rounded alert box from a title label, a message label and one button per item, all
 * made once in the constructor. heightFor() and layoutSubviews() use the same measurements:
 * padding of kTop above and below the text, 4 points between title and message, and one button row
 * for two items or one row per item otherwise. A layout pass places text at the top and buttons at
 * the bottom, and reuses separators through place()/finish(). The alertwindow functions keep a
 * single window at alert level, made on first use. Each overlay becomes a subview of that window's
 * root. The window is put on the screen by show() and hidden and taken off the screen when its
 * last overlay is removed.
 */
#include "platform/ui/AlertViewBox.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/AlertButtons.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kPadding = 16;
constexpr double kTop = 19;
constexpr double kSeparator = 0.5;
} // namespace

AlertViewBox::AlertViewBox(const std::string& title, const std::string& message, std::vector<AlertButtonInfo> buttons,
                           std::function<void(size_t)> onTap)
    : m_items(std::move(buttons))
    , m_onTap(std::move(onTap))
{
    setBackgroundColor(Color::white(0.97));
    setCornerRadius(7);
    setClipsToBounds(true);
    m_title = std::make_shared<Label>();
    m_title->setText(title);
    m_title->setFont(Font::systemMedium(17));
    m_title->setTextAlignment(TextAlignment::Center);
    m_title->setNumberOfLines(0);
    addSubview(m_title);
    m_message = std::make_shared<Label>();
    m_message->setText(message);
    m_message->setFont(Font::system(13));
    m_message->setTextAlignment(TextAlignment::Center);
    m_message->setNumberOfLines(0);
    addSubview(m_message);
    // The buttons are created only here; layout only moves them, and taps report the item's index
    // through m_onTap.
    m_buttons = alertparts::makeButtons(m_items, 17, *this, m_onTap);
    for (auto& b : m_buttons)
        addSubview(b);
}

AlertViewBox::~AlertViewBox() = default;

std::shared_ptr<Button> AlertViewBox::buttonAt(size_t index) const
{
    return index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void AlertViewBox::setButtonEnabled(size_t index, bool enabled)
{
    if (index < m_buttons.size())
        m_buttons[index]->setEnabled(enabled);
}

// Non-cancel items keep their list order. Items [Cancel, OK] give [0, 1], with cancel on the left.
// Items [Cancel, A, B] give [1, 2, 0], with cancel at the bottom.
std::vector<size_t> AlertViewBox::displayOrder() const
{
    std::vector<size_t> order;
    std::vector<size_t> cancels;
    for (size_t i = 0; i < m_items.size(); ++i)
        (m_items[i].kind == AlertButtonKind::Cancel ? cancels : order).push_back(i);
    if (m_items.size() == 2)
        order.insert(order.begin(), cancels.begin(), cancels.end()); // side by side: cancel on the left
    else
        order.insert(order.end(), cancels.begin(), cancels.end()); // stacked: cancel at the bottom
    return order;
}

// This must add up the same parts as layoutSubviews(). Take a 21-point title, a 32-point message
// and three buttons: 19 + 21 + 4 + 32 + 19 + 3×44 = 227, capped at maxHeight. With two buttons
// only one row of 44 is counted.
double AlertViewBox::heightFor(double maxHeight) const
{
    double inner = kWidth - 2 * kPadding;
    double h = kTop;
    if (!m_title->text().empty())
        h += std::ceil(m_title->sizeThatFits({inner, 0}).height);
    if (!m_message->text().empty())
        h += (m_title->text().empty() ? 0 : 4) + std::ceil(m_message->sizeThatFits({inner, 0}).height);
    h += kTop;
    size_t rows = m_items.size() == 2 ? 1 : m_items.size();
    h += double(rows) * kButtonHeight;
    return std::min(h, maxHeight);
}

void AlertViewBox::layoutSubviews()
{
    View::layoutSubviews();
    double w = bounds().width();
    double inner = w - 2 * kPadding;
    double y = kTop;
    m_title->setHidden(m_title->text().empty());
    if (!m_title->text().empty()) {
        double h = std::ceil(m_title->sizeThatFits({inner, 0}).height);
        m_title->setFrame(Rect(kPadding, y, inner, h));
        y += h;
    }
    m_message->setHidden(m_message->text().empty());
    if (!m_message->text().empty()) {
        if (!m_title->text().empty())
            y += 4;
        double h = std::ceil(m_message->sizeThatFits({inner, 0}).height);
        m_message->setFrame(Rect(kPadding, y, inner, h));
        y += h;
    }
    y += kTop;
    // buttons take the bottom of the box
    size_t rows = m_items.size() == 2 ? 1 : m_items.size();
    // The running y from the text is dropped and the buttons are placed from the bottom edge. When
    // heightFor() capped the height, the text area loses the space and the buttons stay whole. The
    // max keeps them from starting above the top.
    y = std::max(0.0, bounds().height() - double(rows) * kButtonHeight);

    auto separator = [&](const Rect& r) { m_separators.place(*this, r); };
    auto order = displayOrder();
    if (m_items.size() == 2) {
        // For a box 270 wide, half is 135, so both buttons are 135 wide. One line runs across the
        // top of the row and one runs down between the buttons.
        double half = std::round(w / 2);
        m_buttons[order[0]]->setFrame(Rect(0, y, half, kButtonHeight));
        m_buttons[order[1]]->setFrame(Rect(half, y, w - half, kButtonHeight));
        separator(Rect(0, y, w, kSeparator));
        separator(Rect(half, y, kSeparator, kButtonHeight));
    } else {
        // Each stacked button gets a line along its top edge.
        for (size_t i : order) {
            m_buttons[i]->setFrame(Rect(0, y, w, kButtonHeight));
            separator(Rect(0, y, w, kSeparator));
            y += kButtonHeight;
        }
    }
    // Removes lines left over from a pass that placed more of them, for example after the items
    // changed.
    m_separators.finish();
}

// --- the alert window ---------------------------------------------------------------------------

namespace alertwindow {

namespace {
// A function-local static holds the single window, so it is made on the first call to window() and
// dropped only by reset().
std::shared_ptr<Window>& slot()
{
    static std::shared_ptr<Window> w;
    return w;
}
} // namespace

std::shared_ptr<Window> window()
{
    auto& w = slot();
    if (!w) {
        // The window covers the main screen's bounds at alert level and starts hidden; show()
        // reveals it.
        w = std::make_shared<Window>(Screen::main().bounds());
        w->setWindowLevel(WindowLevelAlert);
        w->setBackgroundColor(Color::clear());
        w->setStatusBarHidden(true);
        auto root = std::make_shared<View>(w->bounds());
        root->setBackgroundColor(Color::clear());
        w->setRootView(root);
        w->View::setHidden(true);
    }
    return w;
}

void show(const std::shared_ptr<View>& overlay)
{
    auto w = window();
    auto root = w->rootView();
    overlay->setFrame(root->bounds());
    overlay->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(overlay);
    // The frame is taken again from the screen when the window was hidden or the screen's bounds
    // no longer match.
    if (w->isHidden() || w->frame() != Screen::main().bounds()) {
        w->setFrame(Screen::main().bounds());
        w->View::setHidden(false);
    }
    Screen::main().addWindow(w);
    w->markDirty();
}

void remove(View* overlay)
{
    // This reads the slot instead of calling window(), so removing never creates the window. The
    // copy keeps the window alive through this call.
    auto w = slot();
    if (!w || !overlay)
        return;
    auto root = w->rootView();
    // Only an overlay that is a direct child of this root is detached; other views are left where
    // they are.
    if (overlay->superviewPtr() == root.get())
        overlay->removeFromSuperview();
    // After the last overlay goes, the window is hidden and taken off the screen. The remaining
    // windows are marked dirty because the area it covered is now exposed.
    if (root->subviews().empty()) {
        w->View::setHidden(true);
        Screen::main().removeWindow(w.get());
        for (auto& other : Screen::main().windows())
            other->markDirty();
    } else {
        w->markDirty();
    }
}

std::vector<std::shared_ptr<View>> overlays()
{
    auto w = slot();
    if (!w)
        return {};
    return w->rootView()->subviews();
}

// Takes the window off the screen and frees the slot; the next window() call builds a new one.
void reset()
{
    auto& w = slot();
    if (w)
        Screen::main().removeWindow(w.get());
    w.reset();
}

} // namespace alertwindow

} // namespace ui
