#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class Control;
class Image;
class ImageView;
class Label;

// The bar at the top of a navigation controller: the top item's title (or title view),
// its left and right items, a back button while there is an item to go back to, a
// background of the bar tint (drawn up under the status bar) and a hairline below.
class NavigationBar : public View {
public:
    NavigationBar();
    explicit NavigationBar(const Rect& frame);
    ~NavigationBar() override;

    static constexpr double kHeight = 44;

    using ItemList = std::vector<std::shared_ptr<NavigationItem>>;
    const ItemList& items() const { return m_items; }
    void setItems(ItemList items, bool animated = false);
    void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
    void popNavigationItem(bool animated = false);
    std::shared_ptr<NavigationItem> topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    std::shared_ptr<NavigationItem> backItem() const
    {
        return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2];
    }

    // Unset: the light translucent grey of the platform.
    const std::optional<Color>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> color);
    // The colour of the items and the back button.
    void setTintColor(const Color& color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // Colour and font of the title (unset ones: black, medium 17).
    const TextAttributes& titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    std::shared_ptr<Image> backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    // Unset: a hairline; an image of no size: nothing.
    std::shared_ptr<Image> shadowImage() const { return m_shadowImage; }
    void setShadowImage(std::shared_ptr<Image> image);

    // What the back button does (the navigation controller pops); returning false keeps
    // the item.
    void setBackHandler(std::function<bool()> handler) { m_backHandler = std::move(handler); }

    // The parts shown now (for the app's tweaks and for tests).
    std::shared_ptr<Label> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<Control> backButton() const;
    // The view shown for an item of the top item (its custom view or a made button).
    std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;
    bool isBackButtonShown() const;

    void layoutSubviews() override;

    // Edge margin of the first item on either side (wider on the large phone).
    double edgeMargin() const;
    static constexpr double kItemSpacing = 8;

private:
    class BackButton;
    void init();
    void itemsChanged();
    void reloadItems();
    std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);
    void styleButtons();
    Size itemSize(const std::shared_ptr<BarButtonItem>& item, const std::shared_ptr<View>& view) const;

    ItemList m_items;
    std::optional<Color> m_barTintColor;
    bool m_translucent = true;
    TextAttributes m_titleAttributes;
    std::shared_ptr<Image> m_backgroundImage;
    std::shared_ptr<Image> m_shadowImage;
    std::function<bool()> m_backHandler;

    std::shared_ptr<View> m_background;
    std::shared_ptr<ImageView> m_backgroundImageView;
    std::shared_ptr<View> m_hairline;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<View> m_shownTitleView;
    std::shared_ptr<BackButton> m_backButton;
    // views shown for the top item's bar items, in the item lists' order
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> m_leftViews;
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> m_rightViews;
};

} // namespace ui
