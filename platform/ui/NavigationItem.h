#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/BarButtonItem.h"

namespace ui {

class View;

// What a navigation bar shows for one controller: its title (or a title view), the
// items on the left and right, and whether the back button is hidden.
class NavigationItem : public base::Object {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title)
        : m_title(std::move(title))
    {
    }
    ~NavigationItem() override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<View> titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);

    using Items = std::vector<std::shared_ptr<BarButtonItem>>;
    const Items& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const Items& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);
    // The item the next screen's back button shows (its title replaces this title there).
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return m_backItem; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // Show the back button as well as the left items.
    bool leftItemsSupplementBackButton() const { return m_supplementBack; }
    void setLeftItemsSupplementBackButton(bool supplement);

    // Told when anything shown changes (the bar showing the item).
    void setChangeHandler(std::function<void()> handler);

private:
    void changed();
    void watch(const Items& items);

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    Items m_left;
    Items m_right;
    bool m_hidesBackButton = false;
    std::shared_ptr<BarButtonItem> m_backItem;
    bool m_supplementBack = false;
    std::function<void()> m_changed;
};

} // namespace ui
