#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tile of a round picture centred at its top and a one-line title below it. Owners add
// their own tap recogniser and tag.
class OVImgTextView : public ui::View {
public:
    OVImgTextView();
    explicit OVImgTextView(const ui::Rect& frame);

    void setFontSize(double size);
    // The picture's width and height.
    void setImgWh(double size);
    void setTitleString(const std::string& title);
    // An "http…" address loads through the image loader over "default_Logo"; another
    // non-empty text names a packaged picture; an empty one shows "default_Logo".
    void setImgUrl(const std::string& url);

    std::shared_ptr<ui::ImageView> imageView() const { return m_imageView; }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel; }
    double imgWh() const { return m_imgWh; }

    void layoutSubviews() override;

    // Between the picture and the title.
    static constexpr double kTitleGap = 8;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Label> m_titleLabel;
    double m_imgWh = 40;
};
