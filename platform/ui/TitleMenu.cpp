/*
 * Shows a horizontally scrolling strip of items, with a slider bar under the selected one and a
 * hairline separator along the bottom. setItems puts the item views in the strip, below the
 * slider, and gives each a tap recogniser that reports its index through onItemTapped.
 * layoutSubviews fills m_frames in equal-width or natural-width style. The slider, scrolling and
 * itemFrame all read those frames, so they depend on layout having run. The selected item is
 * enlarged by a transform, never by its frame. An optional right item follows the last item in the
 * strip, and an optional mask view sits over the strip.
 */
#include "platform/ui/TitleMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

TitleMenu::TitleMenu(const Rect& frame)
    : View(frame)
    , m_sliderColor(Color::rgba255(194, 39, 39))
    , m_separatorColor(Color::rgba255(229, 229, 229))
{
    // The strip fills the menu and scrolls sideways without indicators; it does not take part in
    // scroll-to-top.
    m_strip = std::make_shared<ScrollView>(Rect(0, 0, frame.width(), frame.height()));
    m_strip->setShowsHorizontalScrollIndicator(false);
    m_strip->setShowsVerticalScrollIndicator(false);
    m_strip->setScrollsToTop(false);
    m_strip->setBackgroundColor(Color::clear());
    m_strip->setDebugName("titleMenu.strip");
    addSubview(m_strip);
    m_separator = std::make_shared<View>();
    m_separator->setUserInteractionEnabled(false);
    addSubview(m_separator);
    m_slider = std::make_shared<View>();
    m_slider->setUserInteractionEnabled(false);
    m_slider->setBackgroundColor(m_sliderColor);
    // The slider lives in the strip so it scrolls with the items; items are inserted below it.
    m_strip->addSubview(m_slider);
    // Applies the colour to the separator and hides the separator when the colour is clear.
    setSeparatorColor(m_separatorColor);
}

TitleMenu::~TitleMenu() = default;

std::vector<std::shared_ptr<View>> TitleMenu::setItems(std::vector<std::shared_ptr<View>> items,
                                                       const std::vector<std::string>& titles)
{
    // The old items are returned to the caller, first unscaled and removed, so they can be reused
    // at their normal size.
    auto old = std::move(m_items);
    for (auto& item : old) {
        item->setTransform(AffineTransform::identity());
        item->removeFromSuperview();
    }
    m_items.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        auto item = items[i];
        // A null entry becomes an empty view, so indices still line up with titles and taps.
        if (!item)
            item = std::make_shared<View>();
        // Titles go only to Button or Label items that have a title at the same index; other items
        // keep their content.
        if (auto button = std::dynamic_pointer_cast<Button>(item); button && i < titles.size())
            button->setTitle(titles[i]);
        else if (auto label = std::dynamic_pointer_cast<Label>(item); label && i < titles.size())
            label->setText(titles[i]);
        item->setTransform(AffineTransform::identity());
        // taps on the item select it (a button's own touch handling reports the same)
        bool hasTap = false;
        // The attachment marks recognisers added here, so an item reused across setItems calls
        // does not collect a second one.
        for (auto& g : item->gestureRecognizers())
            hasTap = hasTap || g->attachmentOr<bool>("ui.titleMenu.tap", false);
        if (!hasTap) {
            auto tap = std::make_shared<TapGestureRecognizer>();
            tap->setAttachment("ui.titleMenu.tap", true);
            std::weak_ptr<View> weakItem = item;
            // The closure holds the item weakly. At tap time it walks up to the owning TitleMenu
            // and looks up the item's current index there. An item no longer in the list reports
            // nothing.
            tap->addTarget([weakItem](GestureRecognizer&) {
                auto it = weakItem.lock();
                if (!it)
                    return;
                for (View* v = it->superviewPtr(); v; v = v->superviewPtr()) {
                    if (auto* menu = dynamic_cast<TitleMenu*>(v)) {
                        auto& list = menu->m_items;
                        auto pos = std::find(list.begin(), list.end(), it);
                        if (pos != list.end() && menu->onItemTapped)
                            menu->onItemTapped(int(pos - list.begin()));
                        return;
                    }
                }
            });
            item->addGestureRecognizer(tap);
        }
        if (auto control = std::dynamic_pointer_cast<Control>(item)) {
            // the tap recogniser decides; the button only shows its states
            control->setUserInteractionEnabled(true);
        }
        m_strip->insertSubviewBelow(item, m_slider);
        m_items.push_back(item);
    }
    // Keeps the old selection where possible: selection 5 with 3 new items becomes 2; with no
    // items it stays 0.
    m_selected = std::clamp(m_selected, 0, std::max(0, int(m_items.size()) - 1));
    setNeedsLayout();
    // Lays out at once so the frames exist before the selection scale and slider use them.
    layoutIfNeeded();
    applySelection();
    return old;
}

std::shared_ptr<View> TitleMenu::itemAtIndex(int index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        return nullptr;
    return m_items[size_t(index)];
}

double TitleMenu::naturalWidth(const View& item) const
{
    // Asks for the size under an effectively unlimited width; if that gives no positive width, it
    // falls back to the intrinsic size.
    Size s = item.sizeThatFits(Size{1e6, bounds().height()});
    if (s.width <= 0)
        s = item.intrinsicContentSize();
    return std::max(0.0, s.width);
}

Rect TitleMenu::itemFrame(int index) const
{
    if (index < 0 || size_t(index) >= m_frames.size())
        return Rect();
    return m_frames[size_t(index)];
}

void TitleMenu::layoutSubviews()
{
    View::layoutSubviews();
    const Rect& b = bounds();
    m_strip->setFrame(Rect(0, 0, b.width(), b.height()));
    // One device pixel: at scale 2 the line is 0.5 points thick at the bottom edge.
    double hair = 1.0 / std::max(1.0, Screen::main().scale());
    m_separator->setFrame(Rect(0, b.height() - hair, b.width(), hair));

    double h = b.height();
    double rightWidth = m_rightItem ? m_rightItem->bounds().width() : 0;
    // The right item's width is taken out of the room: 320 wide, insets 10 and 10, right item 40
    // gives 260, so four equal-width items are 65 each.
    double room = std::max(0.0, b.width() - m_insets.left - m_insets.right - rightWidth);
    m_frames.assign(m_items.size(), Rect());
    double x = m_insets.left;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // In natural style each item's width also includes the spacing.
        double w = m_style == TitleMenuLayoutStyle::EqualWidth ? room / double(m_items.size())
                                                               : naturalWidth(*m_items[i]) + m_itemSpacing;
        m_frames[i] = Rect(x, m_insets.top, w, h - m_insets.top - m_insets.bottom);
        // an enlarged item keeps its frame; the enlargement is a transform
        AffineTransform t = m_items[i]->transform();
        // The frame is set with no transform in place, so it is the unscaled box; restoring the
        // transform keeps the enlargement.
        m_items[i]->setTransform(AffineTransform::identity());
        m_items[i]->setFrame(m_frames[i]);
        m_items[i]->setTransform(t);
        x += w;
    }
    if (m_rightItem) {
        Size s = m_rightItem->bounds().size;
        // The right item keeps its size; a zero height becomes the menu's height.
        m_rightItem->setFrame(Rect(x, 0, s.width, s.height > 0 ? s.height : h));
        x += s.width;
    }
    x += m_insets.right;
    // The content spans the left inset, every item, the right item and the right inset.
    m_strip->setContentSize(Size{x, h});
    // the mask lies over the strip, the separator line over both
    if (m_rightMask)
        bringSubviewToFront(m_rightMask);
    bringSubviewToFront(m_separator);
    // The slider is not moved while the user drags or the strip decelerates.
    if (!m_strip->isDragging() && !m_strip->isDecelerating())
        m_slider->setFrame(sliderFrameFor(m_selected));
    m_slider->setHidden(m_sliderHidden || m_items.empty());
}

Rect TitleMenu::sliderFrameFor(int index) const
{
    if (index < 0 || size_t(index) >= m_frames.size())
        return Rect();
    const Rect& f = m_frames[size_t(index)];
    // Equal-width style sizes the slider to the item's natural width; natural style uses the frame
    // minus the spacing. Frame x 10, width 80, spacing 20 gives w 60 and x = 50 − 30 = 20.
    double w =
        m_style == TitleMenuLayoutStyle::EqualWidth ? naturalWidth(*m_items[size_t(index)]) : f.width() - m_itemSpacing;
    w = std::max(0.0, std::min(w, f.width()));
    return Rect(f.midX() - w / 2, bounds().height() - m_sliderHeight, w, m_sliderHeight);
}

void TitleMenu::setSelectedIndex(int index, bool animated)
{
    // Does nothing without items.
    if (m_items.empty())
        return;
    index = std::clamp(index, 0, int(m_items.size()) - 1);
    m_selected = index;
    applySelection();
    Rect target = sliderFrameFor(index);
    if (animated)
        View::animate(0.25, [&] { m_slider->setFrame(target); });
    else
        m_slider->setFrame(target);
    scrollToShow(index, animated);
}

void TitleMenu::applySelection()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        bool on = int(i) == m_selected;
        if (auto control = std::dynamic_pointer_cast<Control>(m_items[i]))
            control->setSelected(on);
        // Only the selected item is scaled; a scale of 1 uses the identity transform.
        double s = on ? m_scale : 1.0;
        m_items[i]->setTransform(s == 1.0 ? AffineTransform::identity() : AffineTransform::scale(s, s));
    }
}

void TitleMenu::scrollToShow(int index, bool animated)
{
    Rect f = itemFrame(index);
    double w = m_strip->bounds().width();
    double maxX = std::max(0.0, m_strip->contentSize().width - w);
    // Centres the item, clamped to the content: strip 320, content 600, item midX 500 gives 340,
    // clamped to 280. Offsets within half a point are not changed.
    double x = std::clamp(f.midX() - w / 2, 0.0, maxX);
    if (std::fabs(x - m_strip->contentOffset().x) > 0.5)
        m_strip->setContentOffset(Point{x, 0}, animated);
}

void TitleMenu::setSliderProgress(int from, int to, double fraction)
{
    if (m_items.empty())
        return;
    Rect a = sliderFrameFor(std::clamp(from, 0, int(m_items.size()) - 1));
    Rect b = sliderFrameFor(std::clamp(to, 0, int(m_items.size()) - 1));
    fraction = std::clamp(fraction, 0.0, 1.0);
    auto mix = [&](double p, double q) { return p + (q - p) * fraction; };
    // Blends x and width by fraction and keeps y and height from the first frame: x 20 to 100 at
    // 0.25 gives 40.
    m_slider->setFrame(Rect(mix(a.x(), b.x()), a.y(), mix(a.width(), b.width()), a.height()));
}

void TitleMenu::setLayoutStyle(TitleMenuLayoutStyle style)
{
    m_style = style;
    setNeedsLayout();
}

void TitleMenu::setItemSpacing(double spacing)
{
    // Negative spacing becomes 0.
    m_itemSpacing = std::max(0.0, spacing);
    setNeedsLayout();
}

void TitleMenu::setMenuInsets(const EdgeInsets& insets)
{
    m_insets = insets;
    setNeedsLayout();
}

void TitleMenu::setSelectedItemScale(double scale)
{
    // A scale of zero or below becomes 1.
    m_scale = scale > 0 ? scale : 1;
    applySelection();
}

void TitleMenu::setSliderHidden(bool hidden)
{
    m_sliderHidden = hidden;
    // The slider stays hidden while there are no items.
    m_slider->setHidden(hidden || m_items.empty());
}

void TitleMenu::setSliderColor(const Color& color)
{
    m_sliderColor = color;
    m_slider->setBackgroundColor(color);
}

void TitleMenu::setSliderHeight(double height)
{
    m_sliderHeight = std::max(0.0, height);
    setNeedsLayout();
}

void TitleMenu::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    m_separator->setBackgroundColor(color);
    m_separator->setHidden(color.isClear());
}

void TitleMenu::setRightItem(const std::shared_ptr<View>& view)
{
    // The previous right item leaves the strip; the new one goes into the strip, so it scrolls
    // with the items.
    if (m_rightItem)
        m_rightItem->removeFromSuperview();
    m_rightItem = view;
    if (view)
        m_strip->addSubview(view);
    setNeedsLayout();
}

void TitleMenu::setRightMaskView(const std::shared_ptr<View>& view)
{
    if (m_rightMask)
        m_rightMask->removeFromSuperview();
    m_rightMask = view;
    // The mask goes on the menu itself, not the strip; layoutSubviews brings it to the front, and
    // the separator above it.
    if (view)
        addSubview(view);
}

} // namespace ui
