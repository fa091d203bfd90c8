/*
 * Builds a grey bar around a rounded search text field and, when asked, a cancel button, and
 * relays the field's events to a weakly held SearchBarDelegate. init creates the field. It
 * installs a FieldDelegate that forwards the begin, end, change and return questions, and it
 * registers an editing-changed action that reports the new text. Text, placeholder and
 * first-responder calls go straight to the field. layoutSubviews puts the cancel button at the
 * right edge and gives the field the remaining width, and draw paints the background image or the
 * tint behind both.
 */
#include "platform/ui/SearchBar.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {
const Color kBarColor = Color::rgba255(201, 201, 206);
constexpr double kFieldHeight = 28;
constexpr double kSearchBarMargin = 8;
const char* const kCancelTitle = "取消";

// The magnifier drawn at the left of the field.
class MagnifierView : public View {
public:
    using View::View;
    // Strokes a ring of radius 5 centred 1.5 points up and left of the middle, then draws a
    // thicker handle running down-right from near the ring's edge.
    void draw(GraphicsContext& ctx, const Rect&) override
    {
        Color c = Color::rgba255(142, 142, 147);
        Point centre{bounds().midX() - 1.5, bounds().midY() - 1.5};
        ctx.strokeEllipse(Rect(centre.x - 5, centre.y - 5, 10, 10), c, 1.5);
        ctx.drawLine({centre.x + 3.6, centre.y + 3.6}, {centre.x + 7, centre.y + 7}, c, 1.8);
    }
};
} // namespace

// Passes the field's questions and news on as the search bar's.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar* bar)
        : m_bar(bar)
    {
    }
    // Each should-question answers true when no delegate is set or the delegate has gone, so the
    // field behaves normally without one.
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = m_bar->delegate();
        return !d || d->searchBarShouldBeginEditing(*m_bar);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarTextDidBeginEditing(*m_bar);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = m_bar->delegate();
        return !d || d->searchBarShouldEndEditing(*m_bar);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarTextDidEndEditing(*m_bar);
    }
    bool textFieldShouldChangeCharacters(TextField&, TextRange range, const std::string& replacement) override
    {
        auto d = m_bar->delegate();
        return !d || d->searchBarShouldChangeText(*m_bar, range, replacement);
    }
    // Reports the search button and then returns false, so the field does no return handling of
    // its own.
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = m_bar->delegate())
            d->searchBarSearchButtonClicked(*m_bar);
        return false;
    }

private:
    SearchBar* m_bar; // owns this delegate
};

// Spans the main screen's width at the fixed kHeight of 44.
SearchBar::SearchBar()
    : View(Rect(0, 0, Screen::main().bounds().width(), kHeight))
{
    init();
}

SearchBar::SearchBar(const Rect& frame)
    : View(frame)
{
    init();
}

SearchBar::~SearchBar() = default;

void SearchBar::init()
{
    m_field = std::make_shared<TextField>();
    m_field->setBackgroundColor(Color::white());
    m_field->setCornerRadius(5);
    m_field->setClipsToBounds(true);
    m_field->setFont(Font::system(14));
    m_field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setEnablesReturnKeyAutomatically(true);
    m_field->setLeftView(std::make_shared<MagnifierView>(Rect(0, 0, 26, kFieldHeight)));
    m_field->setLeftViewMode(TextFieldViewMode::Always);
    // The bar keeps the forwarding delegate in m_fieldDelegate so it lives as long as the bar,
    // whatever reference the field keeps to it.
    m_fieldDelegate = std::make_shared<FieldDelegate>(this);
    m_field->setDelegate(m_fieldDelegate);
    m_field->addTarget(
        [this](Control&) {
            // Holds a shared reference to the bar for the length of the callback, so a delegate
            // that drops the bar's last owner cannot destroy it mid-call.
            auto keep = weak_from_this().lock();
            if (auto d = delegate())
                d->searchBarTextDidChange(*this, m_field->text());
        },
        ControlEventEditingChanged);
    addSubview(m_field);
}

std::string SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const std::string& text)
{
    m_field->setText(text);
}

std::string SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const std::string& placeholder)
{
    m_field->setPlaceholder(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    // Repeating the current value does nothing. The button is created on the first show; after
    // that it is only hidden or shown, and it keeps its target.
    if (shows == m_showsCancel)
        return;
    m_showsCancel = shows;
    if (shows && !m_cancel) {
        m_cancel = std::make_shared<Button>();
        m_cancel->setTitle(kCancelTitle);
        m_cancel->titleLabel()->setFont(Font::system(16));
        m_cancel->setTitleColor(tintColor());
        m_cancel->addTarget(
            [this](Control&) {
                auto keep = weak_from_this().lock();
                if (auto d = delegate())
                    d->searchBarCancelButtonClicked(*this);
            },
            ControlEventTouchUpInside);
        addSubview(m_cancel);
    }
    if (m_cancel)
        m_cancel->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::setBarTintColor(std::optional<Color> color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void SearchBar::setBackgroundImage(std::shared_ptr<Image> image)
{
    m_backgroundImage = std::move(image);
    setNeedsDisplay();
}

// With an image, the field's white fill and rounded corners are dropped so the image shows as it
// is; passing null restores the look set in init.
void SearchBar::setSearchFieldBackgroundImage(std::shared_ptr<Image> image)
{
    m_fieldBackground = image;
    m_field->setBackground(image);
    m_field->setBackgroundColor(image ? Color::clear() : Color::white());
    m_field->setCornerRadius(image ? 0 : 5);
}

void SearchBar::setImageForSearchBarIcon(std::shared_ptr<Image> image, SearchBarIcon icon)
{
    // The clear icon goes to the field's clear button; any other icon replaces the left view.
    if (icon == SearchBarIcon::Clear) {
        m_field->setClearButtonImage(image);
        return;
    }
    // A null image restores the default magnifier.
    if (!image) {
        m_field->setLeftView(std::make_shared<MagnifierView>(Rect(0, 0, 26, kFieldHeight)));
        return;
    }
    // The image sits in a holder 12 points wider than the image, 6 points in from the left and
    // centred in the 28-point height. For example, a 16 by 16 image gives a 28-wide holder with
    // the image at (6, 6). User interaction is turned off on the holder.
    Size s = image->size();
    auto holder = std::make_shared<View>(Rect(0, 0, s.width + 12, kFieldHeight));
    auto iv = std::make_shared<ImageView>(image);
    iv->setFrame(Rect(6, std::round((kFieldHeight - s.height) / 2), s.width, s.height));
    holder->addSubview(iv);
    holder->setUserInteractionEnabled(false);
    m_field->setLeftView(holder);
}

bool SearchBar::canBecomeFirstResponder() const
{
    return m_field->canBecomeFirstResponder();
}

bool SearchBar::becomeFirstResponder()
{
    return m_field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    return m_field->resignFirstResponder();
}

void SearchBar::layoutSubviews()
{
    View::layoutSubviews();
    Rect b = bounds();
    // Worked case at width 320 with the cancel button shown and a title measured at 31.4 wide: cw
    // = 32 + 8 = 40, so the button spans x 272 to 312. right falls from 312 to 264, and the field
    // gets x 8, y round((44 - 28) / 2) = 8 and width 256.
    double right = b.width() - kSearchBarMargin;
    if (m_showsCancel && m_cancel) {
        // The button width is the measured title width, rounded up, plus 8, measured in the same
        // 16-point font the button was given.
        double cw = std::ceil(TextMeasurer::current().singleLineSize(kCancelTitle, Font::system(16)).width) + 8;
        m_cancel->setFrame(Rect(b.width() - kSearchBarMargin - cw, 0, cw, b.height()));
        right -= cw + kSearchBarMargin;
    }
    m_field->setFrame(
        Rect(kSearchBarMargin, std::round((b.height() - kFieldHeight) / 2), right - kSearchBarMargin, kFieldHeight));
}

void SearchBar::draw(GraphicsContext& ctx, const Rect&)
{
    // A background image takes priority over the tint; with neither, kBarColor fills the bar.
    if (m_backgroundImage)
        ctx.drawImage(*m_backgroundImage, bounds());
    else
        ctx.fillRect(bounds(), m_barTint.value_or(kBarColor));
}

Size SearchBar::sizeThatFits(const Size& size) const
{
    // Keeps a proposed positive width, otherwise the current width; the height is always kHeight.
    return {size.width > 0 ? size.width : bounds().width(), kHeight};
}

} // namespace ui
