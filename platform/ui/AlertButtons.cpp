/*
 * Makes the styled buttons that alert boxes and action sheet panels share, and reuses separator
 * lines across layout passes. A layout calls Separators::place once per line in order and then
 * finish, which drops the lines that pass did not place.
 */
#include "platform/ui/AlertButtons.h"

#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Label.h"

namespace ui::alertparts {

namespace {
const Color kSeparatorColor = Color::rgba255(219, 219, 223);
const Color kBlue = Color::rgb(0x007aff);
const Color kRed = Color::rgb(0xff3b30);
} // namespace

std::vector<std::shared_ptr<Button>> makeButtons(const std::vector<AlertButtonInfo>& items, double fontSize, View& box,
                                                 const std::function<void(size_t)>& onTap)
{
    std::vector<std::shared_ptr<Button>> buttons;
    // One pressed-state image is shared by all the buttons.
    auto pressed = Image::fromColor(Color::rgba255(217, 217, 217));
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        auto b = std::make_shared<Button>();
        b->setTitle(item.title);
        b->setTitleColor(item.kind == AlertButtonKind::Destructive ? kRed : kBlue);
        b->setTitleColor(Color::rgba255(160, 160, 160), ControlStateDisabled);
        b->titleLabel()->setFont(item.kind == AlertButtonKind::Cancel ? Font::systemMedium(fontSize)
                                                                      : Font::system(fontSize));
        b->setBackgroundImage(pressed, ControlStateHighlighted);
        b->setEnabled(item.enabled);
        // the box owns the buttons and onTap: plain pointers do not outlive them
        b->addTarget(
            [box = &box, onTap = &onTap, i](Control&) {
                // Holds a strong reference to the box while onTap runs, so the box outlives a tap
                // that leads to its release.
                auto keep = box->weak_from_this().lock();
                if (*onTap)
                    (*onTap)(i);
            },
            ControlEventTouchUpInside);
        buttons.push_back(std::move(b));
    }
    return buttons;
}

void Separators::place(View& into, const Rect& frame)
{
    // The line in this slot is reused only while it still sits in the same view; otherwise a new
    // line takes its slot.
    if (m_placed < m_lines.size() && m_lines[m_placed]->superviewPtr() == &into) {
        m_lines[m_placed++]->setFrame(frame);
        return;
    }
    auto s = std::make_shared<View>(frame);
    s->setBackgroundColor(kSeparatorColor);
    s->setUserInteractionEnabled(false);
    into.addSubview(s);
    if (m_placed < m_lines.size()) {
        m_lines[m_placed]->removeFromSuperview();
        m_lines[m_placed] = std::move(s);
    } else {
        m_lines.push_back(std::move(s));
    }
    ++m_placed;
}

void Separators::finish()
{
    for (size_t i = m_placed; i < m_lines.size(); ++i)
        m_lines[i]->removeFromSuperview();
    // Example: a pass that places two lines after one that placed three removes the third and
    // leaves two.
    m_lines.resize(m_placed);
    m_placed = 0;
}

} // namespace ui::alertparts
