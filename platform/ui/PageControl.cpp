/*
 * Draws page dots as ImageView subviews, one per page in order, styled as tinted circles or as the
 * given pictures. Any change of count goes through rebuildDots; changes of colour, picture or
 * current page restyle through styleDots, and layoutSubviews centres the row using
 * sizeForNumberOfPages. A tap that ends inside the control moves one page toward its side of the
 * current dot and sends value-changed.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"

namespace ui {

PageControl::PageControl()
    : PageControl(Rect(0, 0, 0, 37))
{
}

PageControl::PageControl(const Rect& frame)
    : Control(frame)
    , m_tint(Color::white(1, 0.3))
    , m_currentTint(Color::white())
{
    setBackgroundColor(Color::clear());
}

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    if (pages == m_pages)
        return;
    m_pages = pages;
    // Keeps the current page inside the new count, e.g. current 4 set to 3 pages becomes 2.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    rebuildDots();
}

void PageControl::setCurrentPage(int page)
{
    // Out-of-range pages are clamped rather than refused; with no pages it stays 0.
    page = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    styleDots();
    // Image dots can differ in size between current and other, so the row is laid out again.
    setNeedsLayout();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    styleDots();
}

void PageControl::setPageIndicatorTintColor(const Color& color)
{
    m_tint = color;
    styleDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color)
{
    m_currentTint = color;
    styleDots();
}

void PageControl::setPageIndicatorImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    styleDots();
    setNeedsLayout();
}

void PageControl::setCurrentPageIndicatorImage(std::shared_ptr<Image> image)
{
    m_currentImage = std::move(image);
    styleDots();
    setNeedsLayout();
}

Size PageControl::dotSize(bool current) const
{
    const auto& img = current ? m_currentImage : m_image;
    if (img)
        return img->size();
    return Size{kDotDiameter, kDotDiameter};
}

void PageControl::rebuildDots()
{
    // Trims from the end and counts on every subview being a dot.
    while (int(subviews().size()) > m_pages)
        subviews().back()->removeFromSuperview();
    while (int(subviews().size()) < m_pages) {
        auto dot = std::make_shared<ImageView>();
        dot->setUserInteractionEnabled(false);
        dot->setContentMode(ContentMode::Center);
        addSubview(dot);
    }
    styleDots();
    setNeedsLayout();
}

void PageControl::styleDots()
{
    const auto& dots = subviews();
    for (size_t i = 0; i < dots.size(); ++i) {
        auto dot = std::dynamic_pointer_cast<ImageView>(dots[i]);
        if (!dot)
            continue;
        bool current = int(i) == m_current;
        const auto& img = current ? m_currentImage : m_image;
        dot->setImage(img);
        // A picture replaces the tint, so its background is cleared and no rounding is applied.
        dot->setBackgroundColor(img ? Color::clear() : (current ? m_currentTint : m_tint));
        dot->setCornerRadius(img ? 0 : kDotDiameter / 2);
    }
    // Hidden with no pages, or with one page when hidesForSinglePage is set.
    bool hide = m_pages == 0 || (m_hidesForSinglePage && m_pages == 1);
    for (auto& d : dots)
        d->setHidden(hide);
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0)
        return Size{0, 37};
    double w = 0;
    // Three plain dots give 3 × 7 + 2 × 9 = 39 wide.
    for (int i = 0; i < pages; ++i)
        w += dotSize(i == m_current).width;
    w += kDotSpacing * (pages - 1);
    return Size{w, 37};
}

void PageControl::layoutSubviews()
{
    Control::layoutSubviews();
    const auto& dots = subviews();
    double total = sizeForNumberOfPages(int(dots.size())).width;
    // Centres the row, e.g. width 100 and 39 of dots start at 30.5, then 46.5 and 62.5.
    double x = (bounds().width() - total) / 2;
    for (size_t i = 0; i < dots.size(); ++i) {
        Size s = dotSize(int(i) == m_current);
        dots[i]->setFrame(Rect(x, (bounds().height() - s.height) / 2, s.width, s.height));
        x += s.width + kDotSpacing;
    }
}

Size PageControl::sizeThatFits(const Size&) const
{
    return sizeForNumberOfPages(m_pages);
}

Size PageControl::intrinsicContentSize() const
{
    return sizeForNumberOfPages(m_pages);
}

void PageControl::endTrackingWithTouch(const Touch* touch, const Event&)
{
    // Nothing happens for a touch released outside or with fewer than two pages.
    if (!touch || !isTouchInside() || m_pages < 2)
        return;
    double x = touch->locationInView(this).x;
    double mid = bounds().width() / 2;
    // Without a dot for the current page the control's middle is used.
    if (m_current < int(subviews().size()))
        mid = subviews()[size_t(m_current)]->frame().midX();
    int page = x < mid ? m_current - 1 : m_current + 1;
    page = std::clamp(page, 0, m_pages - 1);
    // At either end the clamped page equals the current one, so no event is sent.
    if (page == m_current)
        return;
    setCurrentPage(page);
    sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui
