#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One item of the horizontal strip: a round picture over a one-line caption. Its tag
// is the item's index.
class OVScrollContentView : public ui::View {
public:
    explicit OVScrollContentView(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

    // The caption, and the picture of the URL (a default face until it arrives).
    void setContent(const std::string& imageUrl, const std::string& text);

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Label> m_label;
};
