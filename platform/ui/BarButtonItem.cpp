/*
 * Builds bar items through factory functions; each item starts as a plain button kind with no
 * target. Each setter of a shown value in this file stores the value and then calls changed(), so
 * the bar showing the item can redraw. setAction and setTarget don't call it, since the action
 * isn't shown. trigger() runs the action only if the item is enabled and has an action, and, when
 * a target was given, only while that target still lives.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

BarButtonItem::~BarButtonItem() = default;

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style,
                                                        Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_title = title;
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, BarButtonItemStyle style,
                                                        Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_image = std::move(image);
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_customView = std::move(view);
    return item;
}

// The width is kept as given, negative included; a fixed space gets no title, image or action.
std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_kind = Kind::FixedSpace;
    item->m_width = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_kind = Kind::FlexibleSpace;
    return item;
}

void BarButtonItem::setTitle(const std::string& title)
{
    m_title = title;
    changed();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    m_customView = std::move(view);
    changed();
}

void BarButtonItem::setWidth(double width)
{
    m_width = width;
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style)
{
    m_style = style;
    changed();
}

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    m_tintColor = color;
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void BarButtonItem::setAction(Action action)
{
    m_action = std::move(action);
    m_target.reset();
    m_hasTarget = false;
}

// m_hasTarget records that a target was given, so trigger can tell a target that has since been
// destroyed (an expired weak pointer) from no target at all; a null target counts as none.
void BarButtonItem::setTarget(const std::shared_ptr<base::Object>& target, Action action)
{
    m_action = std::move(action);
    m_target = target;
    m_hasTarget = target != nullptr;
}

void BarButtonItem::trigger()
{
    if (!m_enabled || !m_action)
        return;
    // The locked target is held in this local for the whole call, so it can't be destroyed while
    // the action runs.
    std::shared_ptr<base::Object> target;
    if (m_hasTarget) {
        target = m_target.lock();
        if (!target)
            return;
    }
    // keep holds a strong reference to the item, when one can be had, so the action may let go of
    // the item (say by replacing the bar's items) without it being destroyed mid-call.
    auto keep = weak_from_this().lock();
    // The action is copied first, so an action that calls setAction on this item replaces m_action
    // without destroying the function that is running.
    auto action = m_action;
    action(*this);
}

// Does nothing until a handler is set; replaceItems clears the handler of each item a bar lets go.
void BarButtonItem::changed()
{
    if (m_changed)
        m_changed();
}

} // namespace ui
