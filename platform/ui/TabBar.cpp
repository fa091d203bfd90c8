/*
 * Draws and lays out a row of equal-width tab buttons over a background and a hairline. `setItems`
 * rebuilds one private button per item. `restyle` pushes the current selection, tint colours and
 * indicator image into every button and asks it to redraw; each item's change handler calls
 * `restyle`, and so do the style setters. A tap on a button for an enabled item goes to the select
 * handler if one is set, and otherwise selects the item directly. Setters that affect only the
 * bar's background just request a layout.
 */
#include "platform/ui/TabBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/BarParts.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {
const Color kUnselectedColor = Color::rgba255(146, 146, 146);
const Font kTitleFont = Font::system(10);
const Font kBadgeFont = Font::system(13);
constexpr double kImageTop = 4;
constexpr double kMaxImageSide = 30;
constexpr double kTitleBottom = 3;
} // namespace

// The button of one item: its image above its title, coloured by selection.
class TabBar::ItemButton : public Control {
public:
    // Items are compared by pointer identity, both here and in `restyle`.
    std::shared_ptr<TabBarItem> item;
    bool chosen = false;
    Color selectedColor = Color::rgb(0x007aff);
    Color unselectedColor = kUnselectedColor;
    std::shared_ptr<Image> indicator;

    void draw(GraphicsContext& ctx, const Rect&) override
    {
        if (!item)
            return;
        Rect b = bounds();
        if (chosen && indicator)
            ctx.drawImage(*indicator, b);
        // With no selected image, the normal image is used even while the tab is selected.
        auto image = chosen && item->selectedImage() ? item->selectedImage() : item->image();
        double titleHeight = item->title().empty() ? 0 : std::ceil(kTitleFont.lineHeight());
        Rect imageRect;
        if (image) {
            Size s = image->size();
            // Images are scaled down to fit 30 points on the longer side and are never scaled up.
            // For example, a 60×40 image gets k = 0.5 and is drawn at 30×20. The `1.0` in the max
            // stops a division by zero for an empty image.
            double k = std::min(1.0, kMaxImageSide / std::max({s.width, s.height, 1.0}));
            s = {s.width * k, s.height * k};
            const EdgeInsets& in = item->imageInsets();
            // With a title the image is pinned 4 points from the top; without one it is centred
            // vertically.
            double top = titleHeight > 0 ? kImageTop : (b.height() - s.height) / 2;
            imageRect = Rect(std::round((b.width() - s.width) / 2) + in.left - in.right, top + in.top - in.bottom,
                             s.width, s.height);
            ctx.save();
            if (!item->isEnabled())
                ctx.setAlpha(0.4);
            ctx.drawImage(*image, imageRect);
            ctx.restore();
        }
        if (titleHeight > 0) {
            const TextAttributes& a = item->titleTextAttributes(chosen);
            Color c = a.color.value_or(chosen ? selectedColor : unselectedColor);
            if (!item->isEnabled())
                c = c.withAlpha(c.a * 0.4);
            Font f = a.font.value_or(kTitleFont);
            Point off = item->titlePositionAdjustment();
            double h = std::ceil(f.lineHeight());
            // The title's baseline box ends 3 points above the bottom of the button.
            // `titlePositionAdjustment` then moves it.
            ctx.drawText(item->title(), f, c, Rect(off.x, b.height() - kTitleBottom - h + off.y, b.width(), h + 1),
                         TextAlignment::Center, 1);
        }
        if (item->badgeValue()) {
            const std::string& text = *item->badgeValue();
            // An empty badge string draws a 10×10 dot. Text gets an 18-point-high pill at least as
            // wide as it is tall, for example 28 wide for 18 points of text.
            double tw = text.empty() ? 0 : TextMeasurer::current().singleLineSize(text, kBadgeFont).width;
            double bh = text.empty() ? 10 : 18;
            double bw = std::max(bh, std::ceil(tw) + 10);
            // The badge is centred on the image's right edge, or placed 6 points right of centre
            // when there is no image.
            double x = image ? imageRect.maxX() - bh / 2 : b.midX() + 6;
            Rect badge(x, kImageTop - 2, bw, bh);
            ctx.fillRoundedRect(badge, bh / 2, Color::rgb(0xff3b30));
            if (!text.empty())
                ctx.drawText(text, kBadgeFont, Color::white(),
                             Rect(badge.x(), badge.y() + (bh - kBadgeFont.lineHeight()) / 2, bw, bh),
                             TextAlignment::Center, 1);
        }
    }
};

TabBar::TabBar()
    : View(Rect(0, 0, Screen::main().bounds().width(), kHeight))
{
    init();
}

TabBar::TabBar(const Rect& frame)
    : View(frame)
{
    init();
}

TabBar::~TabBar() = default;

void TabBar::init()
{
    // The background and the hairline are added first, so the buttons inserted later stack above
    // them.
    m_background = std::make_shared<View>();
    m_background->setUserInteractionEnabled(false);
    addSubview(m_background);
    m_hairline = std::make_shared<View>();
    m_hairline->setUserInteractionEnabled(false);
    addSubview(m_hairline);
}

void TabBar::setItems(ItemList items, bool)
{
    barparts::replaceItems(m_items, std::move(items));
    auto selected = m_selected.lock();
    // A selection that is not among the new items is dropped, so the selection can never point at
    // an item missing from the bar.
    if (selected && std::find(m_items.begin(), m_items.end(), selected) == m_items.end())
        m_selected.reset();
    std::weak_ptr<base::Object> weak = weak_from_this();
    for (auto& item : m_items) {
        // The weak check keeps an item that outlives the bar from calling `restyle` on a destroyed
        // bar. Each item holds one handler, so setting the items again replaces it.
        item->setChangeHandler([weak, this] {
            if (!weak.expired())
                restyle();
        });
    }
    reloadButtons();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item)
{
    m_selected = item;
    restyle();
}

void TabBar::reloadButtons()
{
    for (auto& b : m_buttons)
        b->removeFromSuperview();
    m_buttons.clear();
    for (auto& item : m_items) {
        auto button = std::make_shared<ItemButton>();
        button->item = item;
        std::weak_ptr<TabBarItem> weakItem = item;
        button->addTarget(
            [this, weakItem](Control&) {
                // `keep` keeps the bar alive while the handler runs, in case the handler releases
                // it.
                auto keep = weak_from_this().lock();
                auto it = weakItem.lock();
                // Taps on disabled items are ignored here, so neither the handler nor the
                // selection sees them.
                if (!it || !it->isEnabled())
                    return;
                if (m_selectHandler)
                    m_selectHandler(it);
                else
                    setSelectedItem(it);
            },
            ControlEventTouchUpInside);
        // above the background, below what the app laid over the bar
        insertSubviewAbove(button, m_buttons.empty() ? m_hairline : std::shared_ptr<View>(m_buttons.back()));
        // Each new button goes directly above the previous one, keeping the buttons in item order.
        m_buttons.push_back(button);
    }
    restyle();
    setNeedsLayout();
}

void TabBar::restyle()
{
    auto selected = m_selected.lock();
    for (auto& b : m_buttons) {
        b->chosen = b->item && b->item == selected;
        b->selectedColor = tintColor();
        b->unselectedColor = m_unselectedTint.value_or(kUnselectedColor);
        b->indicator = m_selectionImage;
        b->setNeedsDisplay();
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void TabBar::setTintColor(const Color& color)
{
    View::setTintColor(color);
    restyle();
}

void TabBar::setUnselectedItemTintColor(std::optional<Color> color)
{
    m_unselectedTint = color;
    restyle();
}

void TabBar::setBarTintColor(std::optional<Color> color)
{
    m_barTintColor = color;
    setNeedsLayout();
}

void TabBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsLayout();
    // The controller's hidden handler lays its content out again, and the content frame depends on
    // translucency.
    if (m_hiddenHandler)
        m_hiddenHandler();
}

void TabBar::setBackgroundImage(std::shared_ptr<Image> image)
{
    m_backgroundImage = std::move(image);
    setNeedsLayout();
}

void TabBar::setShadowImage(std::shared_ptr<Image> image)
{
    m_shadowImage = std::move(image);
    setNeedsLayout();
}

void TabBar::setSelectionIndicatorImage(std::shared_ptr<Image> image)
{
    m_selectionImage = std::move(image);
    restyle();
}

std::shared_ptr<Control> TabBar::buttonAt(size_t index) const
{
    return index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TabBar::setHidden(bool hidden)
{
    // The handler fires only on a real change, not when the same value is set again.
    bool changed = hidden != isHidden();
    View::setHidden(hidden);
    if (changed && m_hiddenHandler)
        m_hiddenHandler();
}

void TabBar::layoutSubviews()
{
    View::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    m_background->setFrame(bounds());
    // the hairline sits on the bar's top edge
    barparts::layoutBackground(*m_background, m_backgroundImageView, *m_hairline,
                               {m_barTintColor, m_translucent, m_backgroundImage, m_shadowImage}, w, 0, true);
    if (m_buttons.empty())
        return;
    double each = w / double(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // The edges are rounded, not the widths, so the buttons meet without gaps. For example,
        // 320 points across 3 buttons gives edges 0, 107, 213, 320 and widths 107, 106, 107.
        double x0 = std::round(each * double(i)), x1 = std::round(each * double(i + 1));
        m_buttons[i]->setFrame(Rect(x0, 0, x1 - x0, h));
    }
}

} // namespace ui
