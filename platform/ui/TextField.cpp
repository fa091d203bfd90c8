/*
 * Implements a single-line editable text control that stores UTF-8 text with a selection measured
 * in UTF-16 units. The text, placeholder, caret, border and clear button are all drawn in draw,
 * and only the left and right views are real subviews. Their rectangles are worked out from the
 * bounds by the ForBounds methods. Editing starts in becomeFirstResponder, which asks the
 * delegate, tells the keyboard and sends events and notifications. Typed input then goes through
 * insertText, deleteBackward and insertNewline, and text changes pass through replace and
 * textDidChange. Secure entry shows bullets in a fixed font, and the font can shrink to fit the
 * width.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Strings.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
// Used when no placeholder colour has been set.
const Color kPlaceholderColor = Color::rgba255(199, 199, 205);
// Side, in points, of the square clear button.
constexpr double kClearButtonSide = 19;
// Horizontal text inset used for every border style except None.
constexpr double kRoundedInset = 7;
const char* const kBullet = "\u2022";
} // namespace

TextField::TextField()
{
    init();
}

TextField::TextField(const Rect& frame)
    : Control(frame)
{
    init();
}

TextField::~TextField() = default;

void TextField::init()
{
    setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
}

// --- properties ---------------------------------------------------------------------------

void TextField::setText(const std::string& text)
{
    // The text is made valid UTF-8 and the caret goes to its end in UTF-16 units; for example
    // "héllo" is 6 bytes but places the caret at 5.
    m_text = base::validUtf8(text);
    size_t n = base::utf16Length(m_text);
    m_selection = {n, 0};
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(std::optional<Color> color)
{
    m_placeholderColor = color;
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(const AttributedString& placeholder)
{
    // Only the attributes at index 0 apply, to the whole placeholder; a missing colour keeps the
    // current placeholder colour, while the font there replaces m_placeholderFont outright.
    m_placeholder = placeholder.text();
    TextAttributes a = placeholder.attributesAt(0);
    if (a.color)
        m_placeholderColor = a.color;
    m_placeholderFont = a.font;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    m_font = font;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<Image> image)
{
    m_background = std::move(image);
    setNeedsDisplay();
}

void TextField::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSize = adjusts;
    setNeedsDisplay();
}

void TextField::setMinimumFontSize(double size)
{
    m_minimumFontSize = size;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    m_clearButtonMode = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setClearButtonImage(std::shared_ptr<Image> image)
{
    m_clearImage = std::move(image);
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    // The old view is detached only if it is still a subview here; the new view is added later by
    // layoutSubviews when its mode shows it.
    if (m_leftView && m_leftView->superviewPtr() == this)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftViewMode = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view)
{
    if (m_rightView && m_rightView->superviewPtr() == this)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    m_rightViewMode = mode;
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_traits.secureTextEntry = secure;
    setNeedsDisplay();
}

void TextField::setSelectedRange(TextRange range)
{
    m_selection = textinput::clampRange(m_text, range);
    setNeedsDisplay();
}

bool TextField::shows(TextFieldViewMode mode) const
{
    // Modes not listed here, such as Never, hide the view.
    switch (mode) {
    case TextFieldViewMode::Always: return true;
    case TextFieldViewMode::WhileEditing: return m_editing;
    case TextFieldViewMode::UnlessEditing: return !m_editing;
    default: return false;
    }
}

bool TextField::isClearButtonShown() const
{
    // The clear button gives way to a visible right view and never shows while the text is empty.
    bool rightShown = m_rightView && shows(m_rightViewMode);
    return !rightShown && !m_text.empty() && shows(m_clearButtonMode);
}

std::string TextField::displayedText() const
{
    if (!m_traits.secureTextEntry)
        return m_text;
    std::string out;
    size_t n = base::toUtf16(m_text).size();
    // one bullet per character, a surrogate pair being one character
    std::u16string u = base::toUtf16(m_text);
    for (size_t i = 0; i < n; ++i) {
        // A high surrogate followed by a low surrogate is skipped as a pair, so "a" plus one emoji
        // is 3 UTF-16 units but shows 2 bullets.
        if (i + 1 < n && u[i] >= 0xD800 && u[i] <= 0xDBFF && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF)
            ++i;
        out += kBullet;
    }
    return out;
}

// --- geometry --------------------------------------------------------------------------------

Rect TextField::borderRectForBounds(const Rect& bounds) const
{
    return bounds;
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const
{
    if (!m_leftView)
        return {};
    Size s = m_leftView->bounds().size;
    // The view keeps its own size and is centred vertically at the left edge, rounded to whole
    // points.
    return Rect(bounds.x(), bounds.y() + std::round((bounds.height() - s.height) / 2), s.width, s.height);
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const
{
    if (!m_rightView)
        return {};
    Size s = m_rightView->bounds().size;
    return Rect(bounds.maxX() - s.width, bounds.y() + std::round((bounds.height() - s.height) / 2), s.width, s.height);
}

Rect TextField::clearButtonRectForBounds(const Rect& bounds) const
{
    // Example: with a border and a width of 200 the button starts at x = 200 - 5 - 19 - 2 = 174.
    double right = m_borderStyle == TextBorderStyle::None ? 0 : 5;
    return Rect(bounds.maxX() - right - kClearButtonSide - 2,
                bounds.y() + std::round((bounds.height() - kClearButtonSide) / 2), kClearButtonSide, kClearButtonSide);
}

Rect TextField::textRectForBounds(const Rect& bounds) const
{
    // The text box is narrowed by the inset, then by a visible side view or the clear button with
    // a 4-point gap, and its width never goes below zero. Example: bounds 0 to 200 with a border
    // and a clear button give left 7 and right 170, so width 163.
    double inset = m_borderStyle == TextBorderStyle::None ? 0 : kRoundedInset;
    double left = bounds.x() + inset, right = bounds.maxX() - inset;
    if (m_leftView && shows(m_leftViewMode))
        left = std::max(left, leftViewRectForBounds(bounds).maxX());
    if (m_rightView && shows(m_rightViewMode))
        right = std::min(right, rightViewRectForBounds(bounds).minX());
    else if (isClearButtonShown())
        right = std::min(right, clearButtonRectForBounds(bounds).minX() - 4);
    return Rect(left, bounds.y(), std::max(0.0, right - left), bounds.height());
}

Rect TextField::placeholderRectForBounds(const Rect& bounds) const
{
    return textRectForBounds(bounds);
}

Rect TextField::editingRectForBounds(const Rect& bounds) const
{
    return textRectForBounds(bounds);
}

Font TextField::effectiveFont() const
{
    if (!m_adjustsFontSize || m_text.empty())
        return m_font;
    // The font shrinks in proportion to the overflow, rounded down but not below the minimum.
    // Example: 17-point text 200 wide in 150 points gives floor(12.75) = 12, and the default
    // minimum of 14 then wins.
    double avail = textRectForBounds(bounds()).width();
    double w = TextMeasurer::current().singleLineSize(displayedText(), m_font).width;
    if (w <= avail || w <= 0)
        return m_font;
    double minimum = m_minimumFontSize > 0 ? m_minimumFontSize : std::min(m_font.pointSize(), 14.0);
    double size = std::max(minimum, std::floor(m_font.pointSize() * avail / w));
    return m_font.withSize(size);
}

Font TextField::displayFont() const
{
    Font f = effectiveFont();
    // Secure entry draws its bullets in Helvetica at the fitted size.
    return m_traits.secureTextEntry ? Font::named("Helvetica", f.pointSize()) : f;
}

double TextField::textOffset(const Rect& textRect, const Font& font) const
{
    // while editing, a long text scrolls to keep the caret in view
    if (!m_editing)
        return 0;
    std::string shown = displayedText();
    auto& m = TextMeasurer::current();
    double total = m.singleLineSize(shown, font).width;
    // Text that fits never scrolls; otherwise the caret is kept 2 points inside the right edge.
    // Example: total 300, box 150, caret at 250 gives an offset of 102, while a caret near the
    // start gives 0.
    if (total <= textRect.width())
        return 0;
    // In secure mode the prefix is cut from the bullet string, so its width matches what is drawn.
    std::string before = m_traits.secureTextEntry
        ? base::utf16Substr(shown, 0, base::utf16Length(base::utf16Substr(m_text, 0, m_selection.location)))
        : base::utf16Substr(m_text, 0, m_selection.location);
    double caret = m.singleLineSize(before, font).width;
    return std::max(0.0, caret - textRect.width() + 2);
}

Rect TextField::caretRect() const
{
    Font font = displayFont();
    Rect tr = editingRectForBounds(bounds());
    double lh = font.lineHeight();
    std::string shown = displayedText();
    std::string before;
    if (m_traits.secureTextEntry) {
        size_t chars = base::utf16Length(base::utf16Substr(m_text, 0, m_selection.location));
        before = base::utf16Substr(shown, 0, chars);
    } else {
        before = base::utf16Substr(m_text, 0, m_selection.location);
    }
    auto& m = TextMeasurer::current();
    double full = m.singleLineSize(shown, font).width;
    double x = m.singleLineSize(before, font).width;
    double start = tr.x();
    // Centre and right alignment shift the caret only when the text fits, matching drawTextInRect,
    // which draws overflowing text left-aligned.
    if (full < tr.width()) {
        if (m_alignment == TextAlignment::Center)
            start += (tr.width() - full) / 2;
        else if (m_alignment == TextAlignment::Right)
            start += tr.width() - full;
    }
    x = start + x - textOffset(tr, font);
    // The caret is 2 points wide and one line tall, centred vertically.
    return Rect(std::round(x), tr.y() + std::round((tr.height() - lh) / 2), 2, std::ceil(lh));
}

// --- responder -------------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::canResignFirstResponder() const
{
    // A forced end skips the delegate's veto.
    if (isForcedEndEditing())
        return true;
    auto d = delegate();
    auto self = const_cast<TextField*>(this);
    return !d || d->textFieldShouldEndEditing(*self);
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds a strong reference so delegate callbacks and observers cannot destroy the field
    // partway through.
    auto keep = weak_from_this().lock();
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this))
        return false;
    // the keyboard stays up while the focus moves here from another input
    Keyboard::shared().beginFocusChange();
    bool ok = Responder::becomeFirstResponder();
    if (!ok) {
        Keyboard::shared().endFocusChange();
        return false;
    }
    m_editing = true;
    if (m_clearsOnBegin && !m_text.empty())
        m_text.clear();
    // The caret goes to the end after the optional clear.
    m_selection = {base::utf16Length(m_text), 0};
    if (d)
        d->textFieldDidBeginEditing(*this);
    // Order: delegate, then control event, then notification, then keyboard.
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, keep);
    Keyboard::shared().inputDidBegin(m_traits);
    Keyboard::shared().endFocusChange();
    setNeedsLayout();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    // If the base refuses, the field stays in editing state.
    if (!Responder::resignFirstResponder())
        return false;
    endEditingState();
    return true;
}

void TextField::endEditingState()
{
    // The guard makes sure the end-of-editing callbacks and events go out once per editing
    // session.
    if (!m_editing)
        return;
    auto keep = weak_from_this().lock();
    m_editing = false;
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, keep);
    Keyboard::shared().inputDidEnd();
    setNeedsLayout();
    setNeedsDisplay();
}

bool TextField::replace(TextRange range, const std::string& replacement, bool ask)
{
    // The range is clamped before the delegate sees it. Afterwards the selection collapses after
    // the inserted text, so replacing (2,3) with "ab" leaves the caret at 4.
    range = textinput::clampRange(m_text, range);
    if (ask) {
        if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, range, replacement))
            return false;
    }
    m_text = textinput::replaceRange(m_text, range, replacement);
    m_selection = {range.location + base::utf16Length(replacement), 0};
    textDidChange();
    return true;
}

void TextField::textDidChange()
{
    auto keep = weak_from_this().lock();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, keep);
}

void TextField::insertText(const std::string& text)
{
    if (!m_editing)
        return;
    // one line: line breaks typed or pasted in are dropped
    std::string clean;
    // Dropping the bytes '\n' and '\r' cannot split a character, since in UTF-8 these bytes never
    // occur inside multibyte sequences.
    for (char c : base::validUtf8(text)) {
        if (c != '\n' && c != '\r')
            clean.push_back(c);
    }
    if (clean.empty())
        return;
    // A non-empty selection is overwritten by the inserted text.
    replace(m_selection, clean, true);
}

void TextField::deleteBackward()
{
    if (!m_editing)
        return;
    TextRange r = textinput::clampRange(m_text, m_selection);
    // With a collapsed selection the character before the caret is deleted; at position 0 nothing
    // happens.
    if (r.length == 0) {
        if (r.location == 0)
            return;
        r = textinput::characterBefore(m_text, r.location);
    }
    replace(r, "", true);
}

void TextField::insertNewline()
{
    if (!m_editing || !keyboardHasReturnKey(m_traits.keyboardType))
        return;
    // When the return key is enabled only for non-empty text, return does nothing on an empty
    // field.
    if (m_traits.enablesReturnKeyAutomatically && m_text.empty())
        return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this))
        return;
    // Counted before sending; focus is given up only if some target listens for
    // EditingDidEndOnExit.
    bool listened = targetCount(ControlEventEditingDidEndOnExit) > 0;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    if (listened)
        resignFirstResponder();
}

void TextField::clearTapped()
{
    auto keep = weak_from_this().lock();
    // The delegate is asked even when there is nothing to clear.
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
        return;
    if (m_text.empty())
        return;
    m_text.clear();
    m_selection = {0, 0};
    textDidChange();
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event)
{
    // Read before the base handler runs, since it may end the touch tracking.
    bool inside = isTouchInside();
    Point p = touches.empty() ? Point{} : touches.front()->locationInView(this);
    auto keep = weak_from_this().lock();
    Control::touchesEnded(touches, event);
    if (!inside || !isEnabled() || !bounds().contains(p))
        return;
    // The hit area grows 6 points on each side, so the 19-point button takes taps over 31 points.
    if (isClearButtonShown() && clearButtonRectForBounds(bounds()).inset({-6, -6, -6, -6}).contains(p)) {
        // Tapping the clear button on a field that is not editing starts editing first, then
        // clears.
        if (!m_editing)
            becomeFirstResponder();
        clearTapped();
        return;
    }
    if (!m_editing)
        becomeFirstResponder();
}

// --- layout and drawing ----------------------------------------------------------------------

void TextField::layoutSubviews()
{
    Control::layoutSubviews();
    Rect b = bounds();
    // Each layout adds or removes a side view to match its mode and sets its frame from the
    // ForBounds methods.
    if (m_leftView) {
        bool show = shows(m_leftViewMode);
        if (show && m_leftView->superviewPtr() != this)
            addSubview(m_leftView);
        else if (!show && m_leftView->superviewPtr() == this)
            m_leftView->removeFromSuperview();
        if (show)
            m_leftView->setFrame(leftViewRectForBounds(b));
    }
    if (m_rightView) {
        bool show = shows(m_rightViewMode);
        if (show && m_rightView->superviewPtr() != this)
            addSubview(m_rightView);
        else if (!show && m_rightView->superviewPtr() == this)
            m_rightView->removeFromSuperview();
        if (show)
            m_rightView->setFrame(rightViewRectForBounds(b));
    }
}

Size TextField::sizeThatFits(const Size&) const
{
    Font f = m_font;
    auto& m = TextMeasurer::current();
    // Measures the placeholder when the text is empty, always at the unshrunk font.
    double w = m.singleLineSize(m_text.empty() ? m_placeholder : displayedText(), f).width;
    double h = std::ceil(f.lineHeight());
    // With a border, 7 points are added on each side and the height is at least 30 or the line
    // height plus 10.
    if (m_borderStyle != TextBorderStyle::None) {
        w += 2 * kRoundedInset;
        h = std::max(h + 10, 30.0);
    }
    if (m_leftView && shows(m_leftViewMode))
        w += m_leftView->bounds().width();
    if (m_rightView && shows(m_rightViewMode))
        w += m_rightView->bounds().width();
    return {std::ceil(w), h};
}

Size TextField::intrinsicContentSize() const
{
    // The intrinsic size ignores any proposed size.
    return sizeThatFits({0, 0});
}

void TextField::drawTextInRect(GraphicsContext& ctx, const Rect& rect)
{
    Font font = displayFont();
    double lh = font.lineHeight();
    double y = rect.y() + std::round((rect.height() - lh) / 2);
    // Centred by default; Top and Bottom alignment pin the line to that edge.
    if (contentVerticalAlignment() == ControlContentVerticalAlignment::Top)
        y = rect.y();
    else if (contentVerticalAlignment() == ControlContentVerticalAlignment::Bottom)
        y = rect.maxY() - lh;
    std::string shown = displayedText();
    double offset = textOffset(rect, font);
    ctx.save();
    ctx.clipToRect(rect);
    // Scrolled text starts offset points left of the box and is clipped to it. Otherwise editing
    // text is clipped, and text shown while not editing is truncated at the tail.
    if (offset > 0) {
        // scrolled: drawn left aligned from before the box
        double w = TextMeasurer::current().singleLineSize(shown, font).width;
        ctx.drawText(shown, font, m_textColor, Rect(rect.x() - offset, y, w + 4, lh + 2), TextAlignment::Left, 1,
                     LineBreakMode::Clip);
    } else {
        ctx.drawText(shown, font, m_textColor, Rect(rect.x(), y, rect.width(), lh + 2), m_alignment, 1,
                     m_editing ? LineBreakMode::Clip : LineBreakMode::TruncateTail);
    }
    ctx.restore();
}

void TextField::drawPlaceholderInRect(GraphicsContext& ctx, const Rect& rect)
{
    // Falls back to the field font and the default placeholder colour.
    Font font = m_placeholderFont.value_or(m_font);
    double lh = font.lineHeight();
    double y = rect.y() + std::round((rect.height() - lh) / 2);
    ctx.drawText(m_placeholder, font, m_placeholderColor.value_or(kPlaceholderColor),
                 Rect(rect.x(), y, rect.width(), lh + 2), m_alignment, 1, LineBreakMode::TruncateTail);
}

void TextField::draw(GraphicsContext& ctx, const Rect&)
{
    Rect b = bounds();
    switch (m_borderStyle) {
    case TextBorderStyle::RoundedRect:
        ctx.fillRoundedRect(b, 5, Color::white());
        // The half-point stroke is inset by a quarter point so it stays inside the bounds; the
        // 1-point lines below are inset by half a point for the same reason.
        ctx.strokeRoundedRect(b.inset({0.25, 0.25, 0.25, 0.25}), 5, Color::rgba255(204, 204, 204), 0.5);
        break;
    case TextBorderStyle::Line: ctx.strokeRect(b.inset({0.5, 0.5, 0.5, 0.5}), Color::black(), 1); break;
    case TextBorderStyle::Bezel: ctx.strokeRect(b.inset({0.5, 0.5, 0.5, 0.5}), Color::rgba255(150, 150, 150), 1); break;
    case TextBorderStyle::None:
        // The background image is drawn only when there is no border.
        if (m_background)
            ctx.drawImage(*m_background, b);
        break;
    }
    // The placeholder is shown only while the text is empty.
    if (m_text.empty()) {
        if (!m_placeholder.empty())
            drawPlaceholderInRect(ctx, placeholderRectForBounds(b));
    } else {
        drawTextInRect(ctx, m_editing ? editingRectForBounds(b) : textRectForBounds(b));
    }
    // The caret is drawn only for a collapsed selection, in the tint colour.
    if (m_editing && m_selection.length == 0)
        ctx.fillRect(caretRect(), tintColor());
    // A custom clear image is centred in the button rect; otherwise a grey circle with a white
    // cross is drawn, whose arms reach 0.28 of the side from the centre, about 5.3 points for 19.
    if (isClearButtonShown() && m_clearImage) {
        ctx.drawImage(*m_clearImage, clearButtonRectForBounds(b), ContentMode::Center);
    } else if (isClearButtonShown()) {
        Rect c = clearButtonRectForBounds(b);
        ctx.fillEllipse(c, Color::rgba255(178, 178, 178));
        double k = c.width() * 0.28;
        ctx.drawLine({c.midX() - k, c.midY() - k}, {c.midX() + k, c.midY() + k}, Color::white(), 1.5);
        ctx.drawLine({c.midX() + k, c.midY() - k}, {c.midX() - k, c.midY() + k}, Color::white(), 1.5);
    }
}

} // namespace ui
