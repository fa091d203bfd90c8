#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ScrollView;

// How the titles of a menu take their widths.
enum class TitleMenuLayoutStyle {
    ByTitle = 0, // each as wide as its title plus the item spacing
    EqualWidth = 1, // the visible width shared equally
};

// The scrolling bar of page titles over a paged container: the items (usually buttons,
// given by the container's data source) in a horizontal strip, the selected one marked
// (selected state, optional enlargement, a slider line under it), a separator line along
// the bottom, an optional right-hand item at the end of the strip and a mask laid over the
// right end. Taps on items are reported through onItemTapped.
class TitleMenu : public View {
public:
    explicit TitleMenu(const Rect& frame = Rect());
    ~TitleMenu() override;

    // Replaces the items; titles go into items that are buttons. Returns the old items.
    std::vector<std::shared_ptr<View>> setItems(std::vector<std::shared_ptr<View>> items,
                                                const std::vector<std::string>& titles);
    const std::vector<std::shared_ptr<View>>& items() const { return m_items; }
    std::shared_ptr<View> itemAtIndex(int index) const;

    int selectedIndex() const { return m_selected; }
    // Marks the item and scrolls the strip so it shows (centred when it can).
    void setSelectedIndex(int index, bool animated);
    // Moves the slider part of the way from one item to the next (a page being dragged).
    void setSliderProgress(int from, int to, double fraction);

    TitleMenuLayoutStyle layoutStyle() const { return m_style; }
    void setLayoutStyle(TitleMenuLayoutStyle style);
    double itemSpacing() const { return m_itemSpacing; }
    void setItemSpacing(double spacing);
    const EdgeInsets& menuInsets() const { return m_insets; }
    void setMenuInsets(const EdgeInsets& insets);
    double selectedItemScale() const { return m_scale; }
    void setSelectedItemScale(double scale);
    bool isSliderHidden() const { return m_sliderHidden; }
    void setSliderHidden(bool hidden);
    const Color& sliderColor() const { return m_sliderColor; }
    void setSliderColor(const Color& color);
    double sliderHeight() const { return m_sliderHeight; }
    void setSliderHeight(double height);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);

    // A view at the end of the strip (it keeps the last titles clear of a mask).
    std::shared_ptr<View> rightItem() const { return m_rightItem; }
    void setRightItem(const std::shared_ptr<View>& view);
    // A view laid over the bar (its own frame, in the bar's coordinates).
    std::shared_ptr<View> rightMaskView() const { return m_rightMask; }
    void setRightMaskView(const std::shared_ptr<View>& view);

    std::function<void(int index)> onItemTapped;

    std::shared_ptr<ScrollView> strip() const { return m_strip; }
    // Frame of an item in the strip's content.
    Rect itemFrame(int index) const;
    std::shared_ptr<View> slider() const { return m_slider; }

    void layoutSubviews() override;

private:
    double naturalWidth(const View& item) const;
    Rect sliderFrameFor(int index) const;
    void applySelection();
    void scrollToShow(int index, bool animated);

    std::shared_ptr<ScrollView> m_strip;
    std::shared_ptr<View> m_slider;
    std::shared_ptr<View> m_separator;
    std::shared_ptr<View> m_rightItem;
    std::shared_ptr<View> m_rightMask;
    std::vector<std::shared_ptr<View>> m_items;
    std::vector<Rect> m_frames;
    int m_selected = 0;
    TitleMenuLayoutStyle m_style = TitleMenuLayoutStyle::ByTitle;
    double m_itemSpacing = 20;
    EdgeInsets m_insets;
    double m_scale = 1;
    bool m_sliderHidden = false;
    Color m_sliderColor;
    double m_sliderHeight = 2;
    Color m_separatorColor;
};

} // namespace ui
