/*
 * A table row view that starts as a white, clipping view with one content view and creates its
 * text label, detail label, image view, selection background and separator only when first asked
 * for. Selection, highlight and selection style all feed one routine that shows or hides the grey
 * background and highlights the labels. A swipe offset moves the bounds origin, so every subview
 * slides left and the delete button, laid out just past the right edge, comes into view.
 * prepareForReuse clears highlight, selection, swipe offset and delete button. draw strokes the
 * built-in accessory glyphs unless an accessory view is set.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
const Color kSelectionGrey = Color::rgba255(217, 217, 217);
const Color kAccessoryGrey = Color::rgba255(199, 199, 204);
} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kDefaultHeight))
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
{
    setBackgroundColor(Color::white());
    // Clipping keeps the delete button, which sits at x equal to the width, hidden until a swipe
    // offset moves it inside the bounds.
    setClipsToBounds(true);
    // Starts at the full bounds; layoutSubviews later narrows it by the accessory's width.
    m_contentView = std::make_shared<View>(bounds());
    m_contentView->setDebugName("contentView");
    addSubview(m_contentView);
}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setFont(Font::system(17));
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    // Returns null on every call for this style, so no detail label is ever created.
    if (m_style == TableViewCellStyle::Default)
        return nullptr; // the default style has none
    if (!m_detailTextLabel) {
        m_detailTextLabel = std::make_shared<Label>();
        // Subtitle gets a 12-point black line under the title; Value1 and Value2 get a 17-point
        // grey label, right-aligned only for Value1.
        bool subtitle = m_style == TableViewCellStyle::Subtitle;
        m_detailTextLabel->setFont(Font::system(subtitle ? 12 : 17));
        m_detailTextLabel->setTextColor(subtitle ? Color::black() : Color::rgba255(142, 142, 147));
        if (m_style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        m_contentView->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionBackground();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateSelectionBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateSelectionBackground();
}

void TableViewCell::updateSelectionBackground()
{
    // With style None nothing shows even when selected, and the labels below are not highlighted
    // either.
    bool show = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    if (show && !m_selectionBackground) {
        m_selectionBackground = std::make_shared<View>();
        m_selectionBackground->setBackgroundColor(kSelectionGrey);
        m_selectionBackground->setUserInteractionEnabled(false);
        // Index 0 keeps the grey background behind the content view and every other subview.
        insertSubview(m_selectionBackground, 0);
        setNeedsLayout();
    }
    // Only hidden, never removed, so later selections reuse the same view.
    if (m_selectionBackground)
        m_selectionBackground->setHidden(!show);
    bool lit = m_selected || m_highlighted;
    if (m_textLabel)
        m_textLabel->setHighlighted(lit && show);
    if (m_detailTextLabel)
        m_detailTextLabel->setHighlighted(lit && show);
    setNeedsDisplay();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& view)
{
    if (view == m_accessoryView)
        return;
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    setNeedsLayout();
}

void TableViewCell::setSeparatorShown(bool shown, const Color& color)
{
    if (!shown) {
        if (m_separator)
            m_separator->setHidden(true);
        return;
    }
    if (!m_separator) {
        m_separator = std::make_shared<View>();
        m_separator->setUserInteractionEnabled(false);
        m_separator->setDebugName("separator");
        addSubview(m_separator);
        setNeedsLayout();
    }
    m_separator->setHidden(false);
    m_separator->setBackgroundColor(color);
}

void TableViewCell::setSwipeOffset(double offset)
{
    // Negative offsets clamp to 0, so the row can never slide right of its resting place.
    offset = std::max(0.0, offset);
    if (offset == m_swipeOffset)
        return;
    m_swipeOffset = offset;
    // the row's views slide left; the delete button waits right of them
    Rect b = bounds();
    // For example, an offset of 80 shows a subview framed at x = 320 in a 320-wide cell at x =
    // 240, revealing 80 points of the delete button.
    b.origin.x = offset;
    setBounds(b);
}

void TableViewCell::setDeleteButton(const std::shared_ptr<Button>& button)
{
    if (button == m_deleteButton)
        return;
    if (m_deleteButton)
        m_deleteButton->removeFromSuperview();
    m_deleteButton = button;
    if (button)
        addSubview(button);
    setNeedsLayout();
}

void TableViewCell::prepareForReuse()
{
    setHighlighted(false);
    setSelected(false);
    setSwipeOffset(0);
    setDeleteButton(nullptr);
}

void TableViewCell::layoutSubviews()
{
    View::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    double accessory = 0;
    if (m_accessoryView) {
        Size s = m_accessoryView->bounds().size;
        // The view is right-aligned with a 15-point margin and centred vertically: a 24-wide view
        // in a 320-wide cell lands at x = 281 and leaves the content view 281 wide.
        accessory = s.width + 15;
        m_accessoryView->setFrame(Rect(w - 15 - s.width, (h - s.height) / 2, s.width, s.height));
    } else if (m_accessoryType != TableViewCellAccessoryType::None) {
        accessory = kAccessoryWidth;
    }
    m_contentView->setFrame(Rect(0, 0, std::max(0.0, w - accessory), h));
    if (m_selectionBackground)
        m_selectionBackground->setFrame(Rect(0, 0, w, h));
    if (m_deleteButton) {
        Size s = m_deleteButton->bounds().size;
        // Placed just past the right edge at full row height, so it appears only as the swipe
        // offset grows.
        m_deleteButton->setFrame(Rect(w, 0, s.width, h));
    }
    if (m_separator) {
        // One device pixel: at scale 2 the line is 0.5 points tall; the max keeps scales below 1
        // from making it thicker than a point.
        double hair = 1.0 / std::max(1.0, Screen::main().scale());
        double left = m_separatorInset.left, right = m_separatorInset.right;
        m_separator->setFrame(Rect(left, h - hair, std::max(0.0, w - left - right), hair));
        // Moved to the front so the selection background and the accessory view cannot cover the
        // line.
        bringSubviewToFront(m_separator);
    }

    // the standard labels of the built-in styles
    double cw = m_contentView->bounds().width();
    double x = 15;
    if (m_imageView && m_imageView->image()) {
        Size s = m_imageView->image()->size();
        // The image is scaled to fit the row height, keeping its aspect ratio: a 60 by 40 image in
        // a 30-tall row becomes 45 by 30, and the labels start at x = 75.
        double side = std::min(s.height, h);
        double iw = s.height > 0 ? s.width * side / s.height : 0;
        m_imageView->setFrame(Rect(15, (h - side) / 2, iw, side));
        x = 15 + iw + 15;
    }
    // Leaves a 15-point margin at the right edge of the content view.
    double avail = std::max(0.0, cw - x - 15);
    if (m_style == TableViewCellStyle::Subtitle && m_detailTextLabel) {
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, h / 2 - 21, avail, 21));
        m_detailTextLabel->setFrame(Rect(x, h / 2 + 1, avail, 15));
    } else if ((m_style == TableViewCellStyle::Value1 || m_style == TableViewCellStyle::Value2) && m_detailTextLabel) {
        // Value1 and Value2 split the space into two equal halves, title left and detail right.
        if (m_textLabel)
            m_textLabel->setFrame(Rect(x, 0, avail / 2, h));
        m_detailTextLabel->setFrame(Rect(x + avail / 2, 0, avail / 2, h));
    } else if (m_textLabel) {
        m_textLabel->setFrame(Rect(x, 0, avail, h));
    }
}

void TableViewCell::draw(GraphicsContext& ctx, const Rect&)
{
    // A custom accessory view replaces the drawn glyph, matching the space layoutSubviews gave it.
    if (m_accessoryView)
        return;
    double w = bounds().width(), h = bounds().height();
    // The glyph's centre sits 19 points left of the right edge of the bounds rect, counted from
    // its origin x.
    double cx = bounds().x() + w - 15 - 4;
    double cy = h / 2;
    switch (m_accessoryType) {
    case TableViewCellAccessoryType::DisclosureIndicator:
    // This style draws the same chevron as DisclosureIndicator.
    case TableViewCellAccessoryType::DetailDisclosureButton: {
        Path chevron;
        chevron.moveTo(Point{cx - 4, cy - 7});
        chevron.lineTo(Point{cx + 3, cy});
        chevron.lineTo(Point{cx - 4, cy + 7});
        ctx.strokePath(chevron, kAccessoryGrey, 2, true);
        break;
    }
    case TableViewCellAccessoryType::Checkmark: {
        Path check;
        check.moveTo(Point{cx - 9, cy});
        check.lineTo(Point{cx - 4, cy + 5});
        check.lineTo(Point{cx + 4, cy - 6});
        ctx.strokePath(check, tintColor(), 2, true);
        break;
    }
    case TableViewCellAccessoryType::DetailButton:
        ctx.strokeEllipse(Rect(cx - 9, cy - 9, 18, 18), tintColor(), 1);
        break;
    case TableViewCellAccessoryType::None: break;
    }
}

} // namespace ui
