/*
 * Lays out an action sheet's panel: a rounded main group holding the optional title and message
 * labels followed by the non-cancel buttons, and a second rounded group below it for cancel
 * buttons. heightFor and layoutSubviews compute the same stacking, so a caller can size the panel
 * with heightFor before layoutSubviews places its parts. Button i in the item list is button i in
 * m_buttons whichever group it sits in, so taps and buttonAt share one index.
 */
#include "platform/ui/ActionSheetBox.h"

#include <cmath>

#include "platform/ui/AlertButtons.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
constexpr double kRadius = 13;
constexpr double kHeaderPadding = 14;
const Color kGrey = Color::rgba255(143, 143, 143);
} // namespace

ActionSheetBox::ActionSheetBox(const std::string& title, const std::string& message,
                               std::vector<AlertButtonInfo> buttons, std::function<void(size_t)> onTap)
    : m_items(std::move(buttons))
    , m_onTap(std::move(onTap))
{
    auto group = [] {
        auto g = std::make_shared<View>();
        g->setBackgroundColor(Color::white(0.97));
        g->setCornerRadius(kRadius);
        g->setClipsToBounds(true);
        return g;
    };
    m_group = group();
    addSubview(m_group);
    m_cancelGroup = group();
    addSubview(m_cancelGroup);
    m_title = std::make_shared<Label>();
    m_title->setText(title);
    m_title->setFont(Font::systemMedium(13));
    m_title->setTextColor(kGrey);
    m_title->setTextAlignment(TextAlignment::Center);
    m_title->setNumberOfLines(0);
    m_group->addSubview(m_title);
    m_message = std::make_shared<Label>();
    m_message->setText(message);
    m_message->setFont(Font::system(13));
    m_message->setTextColor(kGrey);
    m_message->setTextAlignment(TextAlignment::Center);
    m_message->setNumberOfLines(0);
    m_group->addSubview(m_message);
    // Buttons are created in item order; only the group they are added to depends on their kind.
    m_buttons = alertparts::makeButtons(m_items, 20, *this, m_onTap);
    for (size_t i = 0; i < m_items.size(); ++i)
        (m_items[i].kind == AlertButtonKind::Cancel ? m_cancelGroup : m_group)->addSubview(m_buttons[i]);
}

ActionSheetBox::~ActionSheetBox() = default;

std::shared_ptr<Button> ActionSheetBox::buttonAt(size_t index) const
{
    return index < m_buttons.size() ? m_buttons[index] : nullptr;
}

double ActionSheetBox::headerHeight(double width) const
{
    // Labels sit inside the panel's side margins and the header's own padding: a width of 375
    // leaves 375 - 16 - 28 = 331.
    double inner = width - 2 * kMargin - 2 * kHeaderPadding;
    double h = 0;
    if (!m_title->text().empty())
        h += std::ceil(m_title->sizeThatFits({inner, 0}).height);
    if (!m_message->text().empty())
        h += (h > 0 ? 4 : 0) + std::ceil(m_message->sizeThatFits({inner, 0}).height);
    // Padding is added only when there is text, so a box with neither title nor message has no
    // header at all.
    return h > 0 ? h + 2 * kHeaderPadding : 0;
}

double ActionSheetBox::heightFor(double width) const
{
    size_t cancels = 0;
    for (auto& s : m_items)
        cancels += s.kind == AlertButtonKind::Cancel ? 1 : 0;
    size_t main = m_items.size() - cancels;
    double h = kMargin;
    double header = headerHeight(width);
    // Example: a header of 80, three main buttons and one cancel button give 8 + (80 + 171 + 8) +
    // (57 + 8) = 332.
    if (header > 0 || main > 0)
        h += header + double(main) * kButtonHeight + kMargin;
    if (cancels > 0)
        h += double(cancels) * kButtonHeight + kMargin;
    return h;
}

void ActionSheetBox::layoutSubviews()
{
    View::layoutSubviews();
    double w = bounds().width() - 2 * kMargin;
    auto separator = [&](View& group, double y) { m_separators.place(group, Rect(0, y, w, 0.5)); };

    double header = headerHeight(bounds().width());
    double inner = w - 2 * kHeaderPadding;
    double y = header > 0 ? kHeaderPadding : 0;
    m_title->setHidden(m_title->text().empty());
    if (!m_title->text().empty()) {
        double h = std::ceil(m_title->sizeThatFits({inner, 0}).height);
        m_title->setFrame(Rect(kHeaderPadding, y, inner, h));
        y += h + 4;
    }
    m_message->setHidden(m_message->text().empty());
    if (!m_message->text().empty()) {
        double h = std::ceil(m_message->sizeThatFits({inner, 0}).height);
        m_message->setFrame(Rect(kHeaderPadding, y, inner, h));
    }
    double gy = header, cy = 0;
    // With no header, no separator goes above the first main button; with a header, a line divides
    // it from the buttons.
    bool first = header <= 0;
    bool firstCancel = true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == AlertButtonKind::Cancel) {
            if (!firstCancel)
                separator(*m_cancelGroup, cy);
            m_buttons[i]->setFrame(Rect(0, cy, w, kButtonHeight));
            cy += kButtonHeight;
            firstCancel = false;
        } else {
            if (!first)
                separator(*m_group, gy);
            m_buttons[i]->setFrame(Rect(0, gy, w, kButtonHeight));
            gy += kButtonHeight;
            first = false;
        }
    }
    // The cancel group starts one margin below the main group, or at the top margin when the main
    // group is empty.
    double top = kMargin;
    m_group->setHidden(gy <= 0);
    if (gy > 0) {
        m_group->setFrame(Rect(kMargin, top, w, gy));
        top += gy + kMargin;
    }
    m_cancelGroup->setHidden(cy <= 0);
    if (cy > 0)
        m_cancelGroup->setFrame(Rect(kMargin, top, w, cy));
    // Removes lines left over from an earlier layout that had more buttons.
    m_separators.finish();
}

} // namespace ui
