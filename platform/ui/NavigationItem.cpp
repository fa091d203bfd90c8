/*
 * Holds what a navigation bar shows for one controller and reports each change through the one
 * handler set with setChangeHandler. Every setter stores its value and then calls changed().
 * setTitle and setHidesBackButton return early on an equal value; the other setters always notify.
 * Bar button items in the left and right lists are watched, so an edit to one of them reaches the
 * same handler.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(Items items, bool)
{
    m_left = std::move(items);
    watch(m_left);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    // A null item leaves the list empty, so passing null clears that side.
    Items items;
    if (item)
        items.push_back(std::move(item));
    setLeftBarButtonItems(std::move(items), animated);
}

void NavigationItem::setRightBarButtonItems(Items items, bool)
{
    m_right = std::move(items);
    watch(m_right);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    Items items;
    if (item)
        items.push_back(std::move(item));
    setRightBarButtonItems(std::move(items), animated);
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    if (hides == m_hidesBackButton)
        return;
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_backItem = std::move(item);
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement)
{
    m_supplementBack = supplement;
    changed();
}

// The lists are watched again here so their items reach the new handler.
void NavigationItem::setChangeHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
    watch(m_left);
    watch(m_right);
}

void NavigationItem::watch(const Items& items)
{
    std::weak_ptr<base::Object> weak = weak_from_this();
    for (auto& item : items) {
        if (!item)
            continue;
        // The lambda captures `this` raw but calls changed() only while the weak reference to this
        // item is alive, so an item that outlives this one does nothing when it changes.
        item->setChangeHandler([weak, this] {
            if (!weak.expired())
                changed();
        });
    }
}

void NavigationItem::changed()
{
    if (m_changed)
        m_changed();
}

} // namespace ui
