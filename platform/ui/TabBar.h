#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

class Image;
class ImageView;

// The bar of tabs at the bottom of a tab bar controller: one button per item, the
// selected one in the tint colour with its selected image. A tap reports the item to
// the select handler (the controller); selecting from code reports nothing.
class TabBar : public View {
public:
    TabBar();
    explicit TabBar(const Rect& frame);
    ~TabBar() override;

    static constexpr double kHeight = 49;

    using ItemList = std::vector<std::shared_ptr<TabBarItem>>;
    const ItemList& items() const { return m_items; }
    void setItems(ItemList items, bool animated = false);
    std::shared_ptr<TabBarItem> selectedItem() const { return m_selected.lock(); }
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);

    // Selected items' colour is the tint colour; unselected ones' this (unset: grey).
    void setTintColor(const Color& color);
    const std::optional<Color>& unselectedItemTintColor() const { return m_unselectedTint; }
    void setUnselectedItemTintColor(std::optional<Color> color);
    const std::optional<Color>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    std::shared_ptr<Image> backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    // Unset: a hairline; an image of no size: nothing.
    void setShadowImage(std::shared_ptr<Image> image);
    // Drawn behind the selected item.
    void setSelectionIndicatorImage(std::shared_ptr<Image> image);

    // Called on a tap on an enabled item.
    void setSelectHandler(std::function<void(const std::shared_ptr<TabBarItem>&)> handler)
    {
        m_selectHandler = std::move(handler);
    }
    // Called when the bar is hidden or shown (the controller lays its content out again).
    void setHiddenHandler(std::function<void()> handler) { m_hiddenHandler = std::move(handler); }

    // The button of the item at index (null past the end), for the app's tweaks and tests.
    std::shared_ptr<Control> buttonAt(size_t index) const;

    void setHidden(bool hidden) override;
    void layoutSubviews() override;

private:
    class ItemButton;
    void init();
    void reloadButtons();
    void restyle();

    ItemList m_items;
    std::weak_ptr<TabBarItem> m_selected;
    std::optional<Color> m_unselectedTint;
    std::optional<Color> m_barTintColor;
    bool m_translucent = true;
    std::shared_ptr<Image> m_backgroundImage;
    std::shared_ptr<Image> m_shadowImage;
    std::shared_ptr<Image> m_selectionImage;
    std::function<void(const std::shared_ptr<TabBarItem>&)> m_selectHandler;
    std::function<void()> m_hiddenHandler;

    std::shared_ptr<View> m_background;
    std::shared_ptr<ImageView> m_backgroundImageView;
    std::shared_ptr<View> m_hairline;
    std::vector<std::shared_ptr<ItemButton>> m_buttons;
};

} // namespace ui
