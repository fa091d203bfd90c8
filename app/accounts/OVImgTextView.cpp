/*
 * Builds and lays out a tile of a round picture above a one-line title. The constructor creates
 * both subviews. The setters store their value and ask for new constraints or a new layout.
 * updateConstraints pins the picture to the top centre at its side length and the title to the
 * bottom. layoutSubviews shrinks the title's font when the text is wider than its label. The URL
 * setter picks the picture source: the image loader, a packaged image or the default logo.
 */
#include "app/accounts/OVImgTextView.h"

#include "app/accounts/AccountStyle.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>
#include <cmath>

namespace {

// Used both as the loader's placeholder and as the fallback when a packaged name finds nothing.
constexpr const char* kDefaultLogo = "default_Logo";
// Past each side of the tile, the title's room.
constexpr double kTitleOverhang = 20;
// The smallest size the title shrinks to.
constexpr double kMinimumFontSize = 6;

} // namespace

OVImgTextView::OVImgTextView()
    : OVImgTextView(ui::Rect())
{
}

OVImgTextView::OVImgTextView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    m_fontSize = AccountStyle::isThreeTimesScreen() ? 12 : 11;

    imgView = std::make_shared<ui::ImageView>();
    imgView->setUserInteractionEnabled(true);
    imgView->setImage(ui::Image::named(kDefaultLogo));
    // A radius of half the side makes the clipped picture a circle; setImgWh keeps the two in
    // step.
    imgView->setCornerRadius(m_imgWh * 0.5);
    imgView->setBorderWidth(0.5);
    imgView->setBorderColor(AccountStyle::rgb(230, 230, 230));
    imgView->setClipsToBounds(true);
    addSubview(imgView);

    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setFont(ui::Font::system(m_fontSize));
    m_titleLabel->setTextColor(AccountStyle::bodyText());
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    addSubview(m_titleLabel);
    setNeedsUpdateConstraints();
}

void OVImgTextView::setImgUrl(const std::string& url)
{
    // An unchanged non-empty value is skipped, but an empty one is applied again each time and
    // resets to the logo.
    if (url == m_imgUrl && !url.empty())
        return;
    m_imgUrl = url;
    auto placeholder = ui::Image::named(kDefaultLogo);
    // Text starting with "http" goes to the loader; otherwise a load still running for an earlier
    // URL is cancelled before the picture is set.
    if (url.rfind("http", 0) == 0) {
        ui::ImageLoader::setImage(*imgView, url, placeholder);
        return;
    }
    ui::ImageLoader::cancelLoad(*imgView);
    // A packaged name that finds no image falls back to the logo.
    auto packaged = url.empty() ? nullptr : ui::Image::named(url);
    imgView->setImage(packaged ? packaged : placeholder);
}

void OVImgTextView::setTitleString(const std::string& title)
{
    if (title == m_titleString)
        return;
    m_titleString = title;
    m_titleLabel->setText(title);
    // A new layout is needed because layoutSubviews works out the font that fits the new text.
    setNeedsLayout();
}

void OVImgTextView::setImgWh(double size)
{
    m_imgWh = size;
    imgView->setCornerRadius(size * 0.5);
    setNeedsUpdateConstraints();
}

void OVImgTextView::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    m_titleLabel->setFont(ui::Font::system(size));
    setNeedsUpdateConstraints();
}

void OVImgTextView::updateConstraints()
{
    imgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.centerX.equalTo(*this);
        make.width.equalTo(m_imgWh);
        make.height.equalTo(m_imgWh);
    });
    m_titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The title is 40 points wider than the tile, 20 on each side, and as tall in points as
        // its font size.
        make.left.equalTo(*this).offset(-kTitleOverhang);
        make.right.equalTo(*this).offset(kTitleOverhang);
        make.bottom.equalTo(*this);
        make.height.equalTo(m_fontSize);
    });
    ui::View::updateConstraints();
}

void OVImgTextView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // The title keeps its one line whole: a text wider than its room gets a smaller font.
    const double room = m_titleLabel->bounds().width();
    double size = m_fontSize;
    // The base size is set first, so a font shrunk for an earlier, longer title grows back.
    m_titleLabel->setFont(ui::Font::system(size));
    // With no width yet or no text, the base size stays.
    if (room <= 0 || m_titleString.empty())
        return;
    const double natural = m_titleLabel->sizeThatFits(ui::Size{1e6, 1e6}).width;
    if (natural > room) {
        // The font is scaled by room over natural width and rounded down to a tenth, no lower than
        // 6. For example, base 11, room 90 and natural 120 give 8.25, then 8.2; natural 300 with
        // room 100 gives 3.6, then 6.
        size = std::max(kMinimumFontSize, std::floor(size * room / natural * 10) / 10);
        m_titleLabel->setFont(ui::Font::system(size));
    }
}
