/*
 * Keeps a button's titles, title colours, attributed titles, images and backgrounds in per-state
 * maps; a state missing from a map falls back to its normal entry. Setters update a map and call
 * updateContent. That shows the current state's title in a label made on first use and its image
 * in an image view made on first use and inserted beneath the other subviews, then marks size,
 * layout and display dirty. layoutContent places the two through the overridable geometry hooks,
 * skipping the work when its inputs equal those of the last layout. draw paints only the
 * background image.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

// The image with black laid over its opaque parts (pressed), or faded (disabled).
std::shared_ptr<Image> adjust(const Image& src, bool disabled)
{
    return disabled ? src.faded(0.45) : src.darkened(0.35);
}

// Top and Bottom pin the rectangle to the area's edges, Fill stretches it to the area's height,
// and any other alignment centres it; an area from y 0 to 44 and a height of 20 give y 12.
Rect place(const Rect& area, Size size, double x, ControlContentVerticalAlignment v)
{
    double y = area.midY() - size.height / 2;
    if (v == ControlContentVerticalAlignment::Top)
        y = area.minY();
    else if (v == ControlContentVerticalAlignment::Bottom)
        y = area.maxY() - size.height;
    else if (v == ControlContentVerticalAlignment::Fill) {
        y = area.minY();
        size.height = area.height();
    }
    return Rect(x, y, size.width, size.height);
}

} // namespace

Button::Button(ButtonType type)
    : Button(Rect(), type)
{
}

Button::Button(const Rect& frame, ButtonType type)
    : Control(frame)
    , m_type(type)
{
    setOpaque(false);
}

Button::~Button() = default;

// The exact state value is looked up first, then the normal entry; combinations aren't split, so
// Highlighted|Selected with only a Highlighted entry falls back to normal, not to the highlighted
// value.
template <class T> const T* Button::lookup(const std::map<unsigned, T>& table, unsigned state)
{
    auto found = table.find(state);
    if (found != table.end())
        return &found->second;
    found = table.find(ControlStateNormal);
    return found != table.end() ? &found->second : nullptr;
}

std::optional<std::string> Button::titleForState(unsigned state) const
{
    if (const auto* t = lookup(m_titles, state))
        return *t;
    return std::nullopt;
}

Color Button::titleColorForState(unsigned state) const
{
    if (const auto* c = lookup(m_titleColors, state))
        return *c;
    // a custom button's text is white, a system button's the tint
    return m_type == ButtonType::Custom ? Color::white() : tintColor();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const
{
    if (const auto* t = lookup(m_attributedTitles, state))
        return *t;
    return std::nullopt;
}

std::shared_ptr<Image> Button::imageForState(unsigned state) const
{
    const auto* i = lookup(m_images, state);
    return i ? *i : nullptr;
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const
{
    const auto* i = lookup(m_backgrounds, state);
    return i ? *i : nullptr;
}

// A nullopt removes the entry, so this state falls back to the normal title; the other per-state
// setters follow the same rule.
void Button::setTitle(const std::optional<std::string>& title, unsigned state)
{
    if (title)
        m_titles[state] = *title;
    else
        m_titles.erase(state);
    updateContent();
}

void Button::setTitleColor(const std::optional<Color>& color, unsigned state)
{
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
    updateContent();
}

void Button::setAttributedTitle(const std::optional<AttributedString>& title, unsigned state)
{
    if (title)
        m_attributedTitles[state] = *title;
    else
        m_attributedTitles.erase(state);
    updateContent();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state)
{
    if (image)
        m_images[state] = std::move(image);
    else
        m_images.erase(state);
    updateContent();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state)
{
    if (image)
        m_backgrounds[state] = std::move(image);
    else
        m_backgrounds.erase(state);
    // The background is painted by draw rather than by a subview, so a redraw is requested here.
    setNeedsDisplay();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    // Content insets add to the intrinsic size; title and image insets only move things within the
    // content.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsWhenHighlighted = adjusts;
    updateContent();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    updateContent();
}

// The label gets the current state's colour; only updateContent adds it as a subview.
std::shared_ptr<Label> Button::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = View::make<Label>();
        m_titleLabel->setFont(Font::system(15));
        m_titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle); // a button's title gives way in its middle
        m_titleLabel->setTextColor(currentTitleColor());
    }
    return m_titleLabel;
}

std::shared_ptr<ImageView> Button::imageView()
{
    if (!m_imageView) {
        m_imageView = View::make<ImageView>();
        m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    }
    return m_imageView;
}

// The image is adjusted only when the exact state has no image of its own, and disabled wins over
// pressed (faded, not darkened). The copy is cached per source image and kind, so repeated updates
// in one state don't remake it.
std::shared_ptr<Image> Button::displayedImage() const
{
    auto img = currentImage();
    if (!img)
        return nullptr;
    unsigned s = state();
    bool disabled = (s & ControlStateDisabled) && m_adjustsWhenDisabled && !m_images.count(s);
    bool pressed = (s & ControlStateHighlighted) && m_adjustsWhenHighlighted && !m_images.count(s);
    if (!disabled && !pressed)
        return img;
    if (m_adjustedSource != img || m_adjustedForDisabled != disabled) {
        m_adjustedSource = img;
        m_adjustedForDisabled = disabled;
        m_adjusted = adjust(*img, disabled);
    }
    return m_adjusted;
}

void Button::updateContent()
{
    unsigned s = state();
    auto attributed = attributedTitleForState(s);
    auto title = titleForState(s);
    // An attributed title wins over a plain one for the same state; a title that comes out empty
    // hides the label.
    if (attributed || title) {
        auto label = titleLabel();
        if (!label->superview())
            addSubview(label);
        label->setTextColor(titleColorForState(s));
        if (attributed)
            label->setAttributedText(attributed);
        else
            label->setText(*title);
        label->setHidden(label->text().empty());
    } else if (m_titleLabel) {
        m_titleLabel->setText("");
        m_titleLabel->setHidden(true);
    }
    auto img = displayedImage();
    if (img) {
        auto iv = imageView();
        // Index 0 puts the image view behind the title label.
        if (!iv->superview())
            insertSubview(iv, 0);
        iv->setImage(img);
        iv->setHidden(false);
    } else if (m_imageView) {
        m_imageView->setImage(nullptr);
        m_imageView->setHidden(true);
    }
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::stateDidChange()
{
    Control::stateDidChange();
    updateContent();
}

// Zero when there is no visible title text.
Size Button::titleSize() const
{
    if (!m_titleLabel || m_titleLabel->isHidden() || m_titleLabel->text().empty())
        return {0, 0};
    return m_titleLabel->sizeThatFits({0, 0});
}

// A 100×40 image in a 50×50 area gets k = 0.5 and shows at 50×20; a smaller image keeps its size,
// and an area with negative size drives k to 0.
Size Button::imageSize(const Rect& area) const
{
    if (!m_imageView || m_imageView->isHidden() || !m_imageView->image())
        return {0, 0};
    Size s = m_imageView->image()->size();
    // an image larger than its area shrinks to fit, keeping its shape
    double k = 1;
    if (s.width > area.width() && s.width > 0)
        k = std::min(k, std::max(0.0, area.width()) / s.width);
    if (s.height > area.height() && s.height > 0)
        k = std::min(k, std::max(0.0, area.height()) / s.height);
    return {s.width * k, s.height * k};
}

Rect Button::backgroundRectForBounds(const Rect& b) const
{
    return b;
}

Rect Button::contentRectForBounds(const Rect& b) const
{
    return b.inset(m_contentInsets);
}

// Image and title are placed as one row of width total: with centre alignment, image width 20,
// title width 60 and area midX 100, the image starts at x = 100 - 80/2 = 60.
Rect Button::imageRectForContentRect(const Rect& content) const
{
    Rect area = content.inset(m_imageInsets);
    Size is = imageSize(area);
    Size ts = titleSize();
    double total = is.width + ts.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = area.minX(); break;
    case ControlContentHorizontalAlignment::Right: x = area.maxX() - total; break;
    default: x = area.midX() - total / 2;
    }
    return place(area, is, x, contentVerticalAlignment());
}

// The title starts right after the image, so with the same numbers it gets x = 60 + 20 = 80. Its
// area comes from the title insets, but the image width from the image insets.
Rect Button::titleRectForContentRect(const Rect& content) const
{
    Rect area = content.inset(m_titleInsets);
    Size is = imageSize(content.inset(m_imageInsets));
    Size ts = titleSize();
    // the title gives way when the content is too narrow
    ts.width = std::max(0.0, std::min(ts.width, area.width() - is.width));
    double total = is.width + ts.width;
    double x;
    switch (contentHorizontalAlignment()) {
    case ControlContentHorizontalAlignment::Left: x = area.minX() + is.width; break;
    case ControlContentHorizontalAlignment::Right: x = area.maxX() - ts.width; break;
    default: x = area.midX() - total / 2 + is.width;
    }
    return place(area, ts, x, contentVerticalAlignment());
}

// Gathers every input the two frames depend on and returns early when they match the last layout,
// so repeated layout and draw calls cost only this comparison.
void Button::layoutContent()
{
    LayoutInputs in;
    in.bounds = bounds();
    in.state = state();
    in.horizontal = static_cast<int>(contentHorizontalAlignment());
    in.vertical = static_cast<int>(contentVerticalAlignment());
    if (m_titleLabel) {
        in.hasTitle = true;
        in.title = m_titleLabel->text();
        const Font& font = m_titleLabel->font();
        in.family = font.family();
        in.weight = static_cast<int>(font.weight());
        in.pointSize = font.pointSize();
        in.titleHidden = m_titleLabel->isHidden();
    }
    if (m_imageView) {
        in.image = m_imageView->image();
        in.imageHidden = m_imageView->isHidden();
    }
    in.content = m_contentInsets;
    in.titleInsets = m_titleInsets;
    in.imageInsets = m_imageInsets;
    if (m_laidOut && *m_laidOut == in)
        return;
    m_laidOut = std::move(in);
    // Frames come from the virtual hooks, so a subclass that overrides them changes the placement
    // here.
    Rect content = contentRectForBounds(m_laidOut->bounds);
    if (m_imageView)
        m_imageView->setFrame(imageRectForContentRect(content));
    if (m_titleLabel)
        m_titleLabel->setFrame(titleRectForContentRect(content));
}

void Button::layoutSubviews()
{
    Control::layoutSubviews();
    layoutContent();
}

void Button::draw(GraphicsContext& ctx, const Rect&)
{
    // the title label's font may have changed since the last layout
    layoutContent();
    auto bg = currentBackgroundImage();
    if (!bg)
        return;
    unsigned s = state();
    // As with images, a state with its own background isn't darkened; the darkened copy is made
    // anew on each draw.
    bool pressed = (s & ControlStateHighlighted) && m_adjustsWhenHighlighted && !m_backgrounds.count(s);
    ctx.drawImage(pressed ? *adjust(*bg, false) : *bg, backgroundRectForBounds(bounds()));
}

// Uses the image's natural size, not the shrunk one from imageSize, and a background that isn't
// resizable sets a minimum. Subtracting 1e-6 before ceil keeps rounding noise from adding a point:
// 44.0000000001 stays 44, while 44.2 becomes 45.
Size Button::intrinsicContentSize() const
{
    Size ts = titleSize();
    Size is = m_imageView && !m_imageView->isHidden() && m_imageView->image() ? m_imageView->image()->size() : Size{};
    auto bg = backgroundImageForState(state());
    double w = is.width + ts.width + m_contentInsets.left + m_contentInsets.right;
    double h = std::max(is.height, ts.height) + m_contentInsets.top + m_contentInsets.bottom;
    if (bg && !bg->isResizable()) {
        w = std::max(w, bg->size().width);
        h = std::max(h, bg->size().height);
    }
    return {std::ceil(w - 1e-6), std::ceil(h - 1e-6)};
}

// The offered size is ignored.
Size Button::sizeThatFits(const Size&) const
{
    return intrinsicContentSize();
}

} // namespace ui
