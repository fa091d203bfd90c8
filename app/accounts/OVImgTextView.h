#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tile of a round picture centred at its top and a one-line centred title at its bottom
// (reaching 20 points past either side, its font shrunk to fit). Owners add their own tap
// recogniser or button, and tag.
class OVImgTextView : public ui::View {
public:
    OVImgTextView();
    explicit OVImgTextView(const ui::Rect& frame);

    // "http…" loads through the image loader over "default_Logo"; another non-empty text
    // names a packaged picture; an empty one shows "default_Logo". The text already held
    // changes nothing.
    const std::string& imgUrl() const { return m_imgUrl; }
    void setImgUrl(const std::string& url);
    const std::string& titleString() const { return m_titleString; }
    void setTitleString(const std::string& title);
    // The picture's side: 56 at first.
    double imgWh() const { return m_imgWh; }
    void setImgWh(double size);
    // The title's font size: 12 on the 1242×2208 mode, else 11, at first.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);

    std::shared_ptr<ui::ImageView> imageView() const { return imgView; }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<ui::ImageView> imgView;

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::string m_imgUrl;
    std::string m_titleString;
    double m_imgWh = 56;
    double m_fontSize = 11;
};
