#include "app/accounts/OVImgTextView.h"

#include "app/accounts/AccountStyle.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kDefaultLogo = "default_Logo";

} // namespace

OVImgTextView::OVImgTextView()
    : OVImgTextView(ui::Rect())
{
}

OVImgTextView::OVImgTextView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    m_imageView = std::make_shared<ui::ImageView>();
    m_imageView->setClipsToBounds(true);
    m_imageView->setBorderWidth(0.5);
    m_imageView->setBorderColor(ui::Color::white(0.6));
    m_imageView->setImage(ui::Image::named(kDefaultLogo));
    addSubview(m_imageView);

    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setTextColor(AccountStyle::bodyText());
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setFont(ui::Font::system(13));
    addSubview(m_titleLabel);
}

void OVImgTextView::setFontSize(double size)
{
    m_titleLabel->setFont(ui::Font::system(size));
    setNeedsLayout();
}

void OVImgTextView::setImgWh(double size)
{
    m_imgWh = size;
    setNeedsLayout();
}

void OVImgTextView::setTitleString(const std::string& title)
{
    m_titleLabel->setText(title);
    setNeedsLayout();
}

void OVImgTextView::setImgUrl(const std::string& url)
{
    auto placeholder = ui::Image::named(kDefaultLogo);
    if (url.rfind("http", 0) == 0) {
        ui::ImageLoader::setImage(*m_imageView, url, placeholder);
        return;
    }
    ui::ImageLoader::cancelLoad(*m_imageView);
    auto packaged = url.empty() ? nullptr : ui::Image::named(url);
    m_imageView->setImage(packaged ? packaged : placeholder);
}

void OVImgTextView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    m_imageView->setFrame(ui::Rect(b.minX() + (b.width() - m_imgWh) / 2, b.minY(), m_imgWh, m_imgWh));
    m_imageView->setCornerRadius(m_imgWh / 2);
    // The title keeps its one line whole: as wide as its text, centred under the picture,
    // past the tile's sides when it must (the tile does not clip).
    const double lineHeight = std::ceil(m_titleLabel->font().lineHeight());
    const double width = std::max(b.width(), std::ceil(m_titleLabel->sizeThatFits(ui::Size{1e6, lineHeight}).width));
    m_titleLabel->setFrame(
        ui::Rect(b.minX() + (b.width() - width) / 2, b.minY() + m_imgWh + kTitleGap, width, lineHeight));
}
