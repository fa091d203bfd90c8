/*
 * Builds the bar at the top of a navigation screen from a stack of navigation items. init creates
 * the background, the hairline, the centred title label and the back button once. Every change to
 * the items goes through setItems, then itemsChanged, then reloadItems. reloadItems rebuilds the
 * views for the top item's left and right bar items, picks the back title from the item below and
 * applies the tint in styleButtons. layoutSubviews places the back button and the left items from
 * the left margin and the right items from the right margin. It then fits the title into the gap
 * between them, centring it on the bar where it can.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Strings.h"
#include "platform/ui/BarParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {
const Color kNavigationBarDefaultBarColor = Color::rgba255(248, 248, 248);
const Font kItemFont = Font::system(17);
// The back button's chevron and the gap to its title.
constexpr double kChevronWidth = 13;
constexpr double kChevronGap = 6;
constexpr double kBackButtonLeft = 8;
// Longer previous titles give way to the platform's own word.
constexpr size_t kMaxBackTitleUnits = 8;
// Used whenever the chosen back title is empty or longer than kMaxBackTitleUnits.
const char* const kBackTitle = "返回";
} // namespace

// The chevron and the previous screen's title, in the bar's tint.
class NavigationBar::BackButton : public Control {
public:
    void setTitle(const std::string& title)
    {
        m_title = title;
        // The intrinsic width depends on the title, so it is invalidated for the next layout to
        // pick up.
        invalidateIntrinsicContentSize();
        setNeedsDisplay();
    }
    const std::string& title() const { return m_title; }
    void setColor(const Color& c)
    {
        m_color = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override
    {
        // The width is the chevron, the gap and the measured title, rounded up, plus 4. For
        // example, a title 40.3 wide gives 13 + 6 + 40.3 = 59.3, which becomes 60 + 4 = 64. The
        // height is always the bar's full height.
        double w = kChevronWidth + kChevronGap + TextMeasurer::current().singleLineSize(m_title, kItemFont).width;
        return {std::ceil(w) + 4, NavigationBar::kHeight};
    }
    void draw(GraphicsContext& ctx, const Rect&) override
    {
        // While pressed, the whole button is drawn at 30% of the tint's own alpha.
        Color c = isHighlighted() ? m_color.withAlpha(m_color.a * 0.3) : m_color;
        double mid = bounds().midY();
        Path chevron;
        // The chevron is 20 points tall and centred on the bar's vertical middle, with its point
        // at x 1.5 and its arms at x 11.
        chevron.moveTo({11, mid - 10});
        chevron.lineTo({1.5, mid});
        chevron.lineTo({11, mid + 10});
        ctx.strokePath(chevron, c, 3, true);
        double lh = kItemFont.lineHeight();
        // The title starts where the chevron and the gap end. It gets the rest of the width and is
        // drawn on a single line.
        ctx.drawText(
            m_title, kItemFont, c,
            Rect(kChevronWidth + kChevronGap, mid - lh / 2, bounds().width() - kChevronWidth - kChevronGap, lh + 2),
            TextAlignment::Left, 1);
    }

protected:
    // Highlighting changes the drawn colour, so every state change redraws.
    void stateDidChange() override { setNeedsDisplay(); }

private:
    std::string m_title;
    Color m_color = Color::rgb(0x007aff);
};

NavigationBar::NavigationBar()
    : View(Rect(0, 0, Screen::main().bounds().width(), kHeight))
{
    init();
}

NavigationBar::NavigationBar(const Rect& frame)
    : View(frame)
{
    init();
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::init()
{
    // The order of addSubview sets the stacking: background at the bottom, then hairline, title,
    // and the back button on top. Item views added later by reloadItems stack above all of these.
    m_background = std::make_shared<View>();
    m_background->setUserInteractionEnabled(false);
    m_background->setBackgroundColor(kNavigationBarDefaultBarColor.withAlpha(0.95));
    addSubview(m_background);
    m_hairline = std::make_shared<View>();
    m_hairline->setUserInteractionEnabled(false);
    m_hairline->setBackgroundColor(Color::black().withAlpha(0.3));
    addSubview(m_hairline);
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setFont(Font::systemMedium(17));
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    m_backButton = std::make_shared<BackButton>();
    m_backButton->setHidden(true);
    m_backButton->addTarget(
        [this](Control&) {
            // Holds the bar, if it is shared, while a handler that may release it runs.
            auto keep = weak_from_this().lock();
            // The button does nothing without an item to go back to. A back handler, when set,
            // replaces the bar's own pop.
            if (m_items.size() < 2)
                return;
            if (m_backHandler) {
                m_backHandler();
                return;
            }
            popNavigationItem(true);
        },
        ControlEventTouchUpInside);
    addSubview(m_backButton);
}

std::shared_ptr<Control> NavigationBar::backButton() const
{
    return m_backButton;
}

double NavigationBar::edgeMargin() const
{
    // A bar 414 points or wider gets a margin of 20; narrower bars get 16.
    return bounds().width() >= 414 ? 20 : 16;
}

void NavigationBar::setItems(ItemList items, bool)
{
    barparts::replaceItems(m_items, std::move(items));
    itemsChanged();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated)
{
    if (!item)
        return;
    // Copies the list so that a push takes the same setItems and reload path as any other change.
    // A null item is ignored.
    auto items = m_items;
    items.push_back(std::move(item));
    setItems(std::move(items), animated);
}

void NavigationBar::popNavigationItem(bool animated)
{
    // Popping the only item leaves the bar empty and shows no title.
    if (m_items.empty())
        return;
    auto items = m_items;
    items.pop_back();
    setItems(std::move(items), animated);
}

void NavigationBar::itemsChanged()
{
    // The top item gets a change handler, so edits to its title or bar items rebuild the bar. The
    // weak check keeps a handler from reaching a destroyed bar.
    if (auto top = topItem()) {
        std::weak_ptr<base::Object> weak = weak_from_this();
        top->setChangeHandler([weak, this] {
            if (!weak.expired())
                reloadItems();
        });
    }
    reloadItems();
}

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item)
{
    // Spaces get no view; layout handles them from the item alone.
    if (item->isFixedSpace() || item->isFlexibleSpace())
        return nullptr;
    if (auto custom = item->customView())
        return custom;
    // An item without a custom view gets a plain button with its title, its image and its enabled
    // state. The Done style makes the title medium weight.
    auto button = std::make_shared<Button>();
    if (!item->title().empty()) {
        button->setTitle(item->title());
        button->titleLabel()->setFont(item->style() == BarButtonItemStyle::Done ? Font::systemMedium(17) : kItemFont);
    }
    if (item->image())
        button->setImage(item->image());
    button->setEnabled(item->isEnabled());
    // The button holds its item weakly, so a tap after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(
        [weakItem](Control&) {
            if (auto it = weakItem.lock())
                it->trigger();
        },
        ControlEventTouchUpInside);
    return button;
}

void NavigationBar::reloadItems()
{
    // Only views still held by this bar are removed, so a custom view moved elsewhere is not taken
    // from its new superview.
    for (auto& [item, view] : m_leftViews) {
        if (view && view->superviewPtr() == this)
            view->removeFromSuperview();
    }
    for (auto& [item, view] : m_rightViews) {
        if (view && view->superviewPtr() == this)
            view->removeFromSuperview();
    }
    m_leftViews.clear();
    m_rightViews.clear();
    if (m_shownTitleView && m_shownTitleView->superviewPtr() == this)
        m_shownTitleView->removeFromSuperview();
    m_shownTitleView.reset();

    auto top = topItem();
    if (top) {
        for (auto& item : top->leftBarButtonItems()) {
            if (!item)
                continue;
            auto view = makeItemView(item);
            if (view)
                addSubview(view);
            // Items without a view are still recorded, with a null view, so that layout can add
            // fixed-space widths in list order.
            m_leftViews.emplace_back(item, view);
        }
        for (auto& item : top->rightBarButtonItems()) {
            if (!item)
                continue;
            auto view = makeItemView(item);
            if (view)
                addSubview(view);
            m_rightViews.emplace_back(item, view);
        }
        if (auto tv = top->titleView()) {
            m_shownTitleView = tv;
            addSubview(tv);
        }
    }
    // The label shows the top item's title only when that item has no title view. It is hidden
    // when there is no top item at all.
    m_titleLabel->setText(top && !top->titleView() ? top->title() : "");
    m_titleLabel->setHidden(!top || top->titleView() != nullptr);

    std::string backTitle;
    // The back title comes from the item below: its backBarButtonItem's title first, else its own
    // title. An empty title or one over 8 UTF-16 units falls back to kBackTitle. For example,
    // "Settings" (8 units) is kept, while "Preferences" (11 units) is replaced. With no item
    // below, the title stays empty.
    if (auto back = backItem()) {
        if (auto b = back->backBarButtonItem())
            backTitle = b->title();
        else
            backTitle = back->title();
        if (backTitle.empty() || base::utf16Length(backTitle) > kMaxBackTitleUnits)
            backTitle = kBackTitle;
    }
    m_backButton->setTitle(backTitle);
    // Visibility is decided after the title is set, from the rules in isBackButtonShown.
    m_backButton->setHidden(!isBackButtonShown());
    styleButtons();
    setNeedsLayout();
    setNeedsDisplay();
}

bool NavigationBar::isBackButtonShown() const
{
    auto top = topItem();
    // The back button needs two items and a top item that does not hide it. Left items then hide
    // it unless the top item lets them supplement it.
    if (!top || m_items.size() < 2 || top->hidesBackButton())
        return false;
    return top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton();
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem* item) const
{
    // Matches by pointer against the current top item's lists only; a space item finds its null
    // view.
    for (auto& [it, view] : m_leftViews) {
        if (it.get() == item)
            return view;
    }
    for (auto& [it, view] : m_rightViews) {
        if (it.get() == item)
            return view;
    }
    return nullptr;
}

void NavigationBar::styleButtons()
{
    Color tint = tintColor();
    m_backButton->setColor(tint);
    auto style = [&](auto& list) {
        for (auto& [item, view] : list) {
            auto button = std::dynamic_pointer_cast<Button>(view);
            // Custom views keep their own look. A made button takes the item's own tint over the
            // bar's, 30% alpha when highlighted and a fixed grey when disabled.
            if (!button || item->customView())
                continue;
            Color c = item->tintColor().value_or(tint);
            button->setTitleColor(c, ControlStateNormal);
            button->setTitleColor(c.withAlpha(c.a * 0.3), ControlStateHighlighted);
            button->setTitleColor(Color::rgb(0x999999), ControlStateDisabled);
        }
    };
    style(m_leftViews);
    style(m_rightViews);
    // Title attributes that are not set fall back to black and medium 17.
    m_titleLabel->setTextColor(m_titleAttributes.color.value_or(Color::black()));
    m_titleLabel->setFont(m_titleAttributes.font.value_or(Font::systemMedium(17)));
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    m_barTintColor = color;
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::setTintColor(const Color& color)
{
    View::setTintColor(color);
    styleButtons();
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    // the content below may now start under the bar or below it
    if (View* parent = superviewPtr())
        parent->setNeedsLayout();
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    m_titleAttributes = attributes;
    styleButtons();
    setNeedsLayout();
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image)
{
    m_backgroundImage = std::move(image);
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::setShadowImage(std::shared_ptr<Image> image)
{
    m_shadowImage = std::move(image);
    setNeedsLayout();
    setNeedsDisplay();
}

Size NavigationBar::itemSize(const std::shared_ptr<BarButtonItem>& item, const std::shared_ptr<View>& view) const
{
    // A fixed space contributes its set width and no height.
    if (item->isFixedSpace())
        return {item->width(), 0};
    if (!view)
        return {0, 0};
    // A custom view keeps the size it already has. Only a zero or negative width or height is
    // filled in from sizeThatFits.
    if (item->customView()) {
        Size s = view->bounds().size;
        if (s.width <= 0 || s.height <= 0) {
            Size fit = view->sizeThatFits({bounds().width(), kHeight});
            if (s.width <= 0)
                s.width = fit.width;
            if (s.height <= 0)
                s.height = fit.height;
        }
        return s;
    }
    Size s = view->sizeThatFits({bounds().width(), kHeight});
    if (item->width() > 0)
        s.width = item->width();
    // A made button takes its fitted size, or the item's width when that is set. Its height is
    // kept between 30 and the bar height: a fit of 20 becomes 30, and 50 becomes 44.
    return {std::ceil(s.width), std::min(kHeight, std::max(30.0, s.height))};
}

void NavigationBar::layoutSubviews()
{
    View::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    // the background reaches up under the status bar above the bar
    double above = std::max(0.0, frame().minY());
    m_background->setFrame(Rect(0, -above, w, h + above));
    // the hairline hangs below the bar
    barparts::layoutBackground(*m_background, m_backgroundImageView, *m_hairline,
                               {m_barTintColor, m_translucent, m_backgroundImage, m_shadowImage}, w, h, false);

    double margin = edgeMargin();
    double left = margin;
    // The back button sits at x 8, and the left items follow it after one spacing. For example, a
    // 64-wide button puts the first item at 8 + 64 + 8 = 80. Without the button, the items start
    // at the edge margin.
    if (!m_backButton->isHidden()) {
        Size s = m_backButton->intrinsicContentSize();
        m_backButton->setFrame(Rect(kBackButtonLeft, 0, s.width, h));
        left = kBackButtonLeft + s.width + kItemSpacing;
    }
    bool first = true;
    for (auto& [item, view] : m_leftViews) {
        Size s = itemSize(item, view);
        // Fixed spaces move the edge by their width and add no spacing of their own. The first
        // real item also gets no leading spacing.
        if (item->isFixedSpace()) {
            left += s.width;
            continue;
        }
        if (!view)
            continue;
        if (!first)
            left += kItemSpacing;
        view->setFrame(Rect(left, std::round((h - s.height) / 2), s.width, s.height));
        left += s.width;
        first = false;
    }
    double right = w - margin;
    first = true;
    // Right items are laid inward from the right margin, so the first item in the list sits at the
    // outer edge.
    for (auto& [item, view] : m_rightViews) {
        Size s = itemSize(item, view);
        if (item->isFixedSpace()) {
            right -= s.width;
            continue;
        }
        if (!view)
            continue;
        if (!first)
            right -= kItemSpacing;
        right -= s.width;
        view->setFrame(Rect(right, std::round((h - s.height) / 2), s.width, s.height));
        first = false;
    }

    // the title is centred on the bar while it fits between the items, else in the gap
    double lo = left + (m_leftViews.empty() && m_backButton->isHidden() ? 0 : kItemSpacing);
    double hi = right - (m_rightViews.empty() ? 0 : kItemSpacing);
    auto place = [&](View& v, Size s) {
        double avail = std::max(0.0, hi - lo);
        s.width = std::min(s.width, avail);
        double x = (w - s.width) / 2;
        if (x < lo)
            x = lo;
        if (x + s.width > hi)
            x = hi - s.width;
        v.setFrame(Rect(std::round(x), std::round((h - s.height) / 2), s.width, s.height));
    };
    if (m_shownTitleView) {
        Size s = m_shownTitleView->bounds().size;
        // A title view with a size keeps it. One of zero size is fitted to the gap, and its height
        // is capped at the bar height.
        if (s.width <= 0 || s.height <= 0)
            s = m_shownTitleView->sizeThatFits({hi - lo, h});
        place(*m_shownTitleView, {s.width, std::min(s.height, h)});
    } else {
        // The label's measured size is rounded up so the text is not clipped by a fraction of a
        // point.
        Size s = m_titleLabel->intrinsicContentSize();
        place(*m_titleLabel, {std::ceil(s.width), std::ceil(s.height)});
    }
}

} // namespace ui
