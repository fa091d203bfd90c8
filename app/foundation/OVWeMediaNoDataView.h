#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// What a self-media page lays over its empty video list: an icon over one line of text,
// centred in the view's height above the page's header.
class OVWeMediaNoDataView : public ui::View {
public:
    explicit OVWeMediaNoDataView(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& iconImage() const { return m_iconImage; }
    const std::shared_ptr<ui::Label>& textLabel() const { return m_textLabel; }

    // Lays the icon and the line out once, from the frame given at construction.
    void configureLayoutConstraints();

private:
    std::shared_ptr<ui::ImageView> m_iconImage;
    std::shared_ptr<ui::Label> m_textLabel;
    double m_heightAtConstruction = 0;
};
