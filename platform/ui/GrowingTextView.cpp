/*
 * Wraps an inner text view and a placeholder label in a view whose height follows its text.
 * Setters mostly pass straight to the inner view, while font, inset and minimum-height changes
 * re-run placeInternal, which sizes the inner view and centres one line within the minimum height.
 * The inner view reports edits back through the TextViewDelegate methods here. Each change updates
 * the placeholder, then refreshHeight measures and clamps the text height, resizes this view's
 * frame, and brackets that with will/did delegate calls. The delegate link is attached lazily by
 * internalTextView, so it must run before edits are reported.
 */
#include "platform/ui/GrowingTextView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {
// Heights closer than this are the same (rounding of measured text).
constexpr double kGrowingHeightSlack = 0.01;
} // namespace

GrowingTextView::GrowingTextView()
{
    init();
}

GrowingTextView::GrowingTextView(const Rect& frame)
    : View(frame)
{
    init();
}

GrowingTextView::~GrowingTextView()
{
    // Detaches this view from the inner view, which others may still hold through
    // internalTextView, so no report reaches this view after it is gone.
    if (m_internal)
        m_internal->setDelegate(std::weak_ptr<TextViewDelegate>());
}

void GrowingTextView::init()
{
    // Shared by both constructors. The label takes no touches and starts hidden until
    // updatePlaceholder finds a placeholder and empty text.
    m_internal = std::make_shared<TextView>();
    m_internal->setBackgroundColor(Color::clear());
    m_internal->setShowsVerticalScrollIndicator(false);
    addSubview(m_internal);
    m_placeholderLabel = std::make_shared<Label>();
    m_placeholderLabel->setBackgroundColor(Color::clear());
    m_placeholderLabel->setTextColor(m_placeholderColor);
    m_placeholderLabel->setUserInteractionEnabled(false);
    m_placeholderLabel->setHidden(true);
    addSubview(m_placeholderLabel);
}

const std::shared_ptr<TextView>& GrowingTextView::internalTextView()
{
    // The inner view reports to this one; set here because shared_from_this needs an owner.
    if (!m_internal->textViewDelegate())
        m_internal->setDelegate(
            std::static_pointer_cast<TextViewDelegate>(std::static_pointer_cast<GrowingTextView>(shared_from_this())));
    return m_internal;
}

const std::string& GrowingTextView::text() const
{
    return m_internal->text();
}

void GrowingTextView::setText(const std::string& text)
{
    // Goes through internalTextView so the delegate link exists before the change is reported.
    internalTextView()->setText(text);
    // Told to the delegate like a change by hand, so that counters and owners follow.
    textViewDidChange(*internalTextView());
}

TextRange GrowingTextView::selectedRange() const
{
    return m_internal->selectedRange();
}

void GrowingTextView::setSelectedRange(TextRange range)
{
    internalTextView()->setSelectedRange(range);
}

void GrowingTextView::setPlaceholder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    m_placeholderLabel->setText(placeholder);
    updatePlaceholder();
}

void GrowingTextView::setPlaceholderColor(const Color& color)
{
    m_placeholderColor = color;
    m_placeholderLabel->setTextColor(color);
}

const Font& GrowingTextView::font() const
{
    return m_internal->font();
}

void GrowingTextView::setFont(const Font& font)
{
    m_internal->setFont(font);
    m_placeholderLabel->setFont(font);
    // A new font changes the measured line height, so the vertical padding and the placeholder's
    // frame are worked out again.
    placeInternal();
}

const Color& GrowingTextView::textColor() const
{
    return m_internal->textColor();
}

void GrowingTextView::setTextColor(const Color& color)
{
    m_internal->setTextColor(color);
}

void GrowingTextView::setContentInset(const EdgeInsets& inset)
{
    m_contentInset = inset;
    placeInternal();
}

void GrowingTextView::setMaxHeight(double height)
{
    // Negative values become 0, meaning no limit. The current height stays as it is until the next
    // refreshHeight.
    m_maxHeight = std::max(0.0, height);
}

void GrowingTextView::setMinHeight(double height)
{
    // A value of 0 lets the next layout or refreshHeight take the current bounds height as the
    // minimum.
    m_minHeight = std::max(0.0, height);
    placeInternal();
}

void GrowingTextView::setIsScrollable(bool scrollable)
{
    m_scrollable = scrollable;
    // refreshHeight turns scrolling on while the view is at its maximum height; m_scrollable keeps
    // the chosen value for when the view shrinks below it.
    m_internal->setScrollEnabled(scrollable);
}

void GrowingTextView::setKeyboardType(KeyboardType type)
{
    m_internal->setKeyboardType(type);
}

KeyboardType GrowingTextView::keyboardType() const
{
    return m_internal->keyboardType();
}

void GrowingTextView::setReturnKeyType(ReturnKeyType type)
{
    m_internal->setReturnKeyType(type);
}

ReturnKeyType GrowingTextView::returnKeyType() const
{
    return m_internal->returnKeyType();
}

void GrowingTextView::setEnablesReturnKeyAutomatically(bool enables)
{
    m_internal->setEnablesReturnKeyAutomatically(enables);
}

bool GrowingTextView::enablesReturnKeyAutomatically() const
{
    return m_internal->enablesReturnKeyAutomatically();
}

bool GrowingTextView::becomeFirstResponder()
{
    return internalTextView()->becomeFirstResponder();
}

bool GrowingTextView::resignFirstResponder()
{
    return m_internal->resignFirstResponder();
}

bool GrowingTextView::isEditing() const
{
    return m_internal->isFirstResponder();
}

void GrowingTextView::placeInternal()
{
    Rect b = bounds();
    // Inner frame is the bounds less contentInset, with sizes floored at 0: bounds 300x40 and
    // insets of 4 all round give 4,4,292,32.
    m_internal->setFrame(Rect(m_contentInset.left, m_contentInset.top,
                              std::max(0.0, b.width() - m_contentInset.left - m_contentInset.right),
                              std::max(0.0, b.height() - m_contentInset.top - m_contentInset.bottom)));
    // One line stands in the middle of the minimum height; more lines add whole lines.
    TextLayoutOptions o;
    // A very wide layout keeps the sample on one line, so its height is one line of this font.
    o.width = 10000;
    const double line = std::ceil(TextMeasurer::current().layout("|", m_internal->font(), o).size.height);
    const double room = m_minHeight - m_contentInset.top - m_contentInset.bottom;
    // Example: a line measured at 17.3 rounds up to 18; minimum height 40 with insets 4+4 leaves
    // room 32, so pad is floor(14/2) = 7 above and below.
    const double pad = room > line ? std::floor((room - line) / 2) : 0;
    const EdgeInsets current = m_internal->textContainerInset();
    // Set only when top or bottom differ, so repeated layouts leave the container alone; the left
    // and right insets are kept.
    if (current.top != pad || current.bottom != pad)
        m_internal->setTextContainerInset({pad, current.left, pad, current.right});
    // Read back so the label lines up with the inset the text view actually holds.
    const EdgeInsets text = m_internal->textContainerInset();
    m_placeholderLabel->setFrame(Rect(m_contentInset.left + text.left, m_contentInset.top + text.top,
                                      std::max(0.0, m_internal->frame().width() - text.left - text.right), line));
}

void GrowingTextView::updatePlaceholder()
{
    // Shown only when a placeholder is set and the text is empty.
    m_placeholderLabel->setHidden(m_placeholder.empty() || !m_internal->text().empty());
}

void GrowingTextView::layoutSubviews()
{
    View::layoutSubviews();
    // Called for its side effect of attaching the delegate once the view is owned and laid out.
    internalTextView();
    // The first height the view is laid out at becomes its minimum unless one was set.
    if (m_minHeight <= 0 && bounds().height() > 0)
        m_minHeight = bounds().height();
    placeInternal();
}

double GrowingTextView::measuredHeight()
{
    placeInternal();
    // Example: content 90 with insets 4+4 gives 98; with minimum 40 and maximum 80 the result is
    // 80. A limit of 0 is skipped.
    double h = m_internal->contentHeightForText() + m_contentInset.top + m_contentInset.bottom;
    if (m_minHeight > 0)
        h = std::max(h, m_minHeight);
    if (m_maxHeight > 0)
        h = std::min(h, m_maxHeight);
    return h;
}

void GrowingTextView::refreshHeight()
{
    // Same rule as layoutSubviews, so a refresh before the first layout still gets a floor.
    if (m_minHeight <= 0 && bounds().height() > 0)
        m_minHeight = bounds().height();
    const double h = measuredHeight();
    // True when the clamped height reached the maximum, meaning the text wants more room than
    // allowed.
    const bool atMax = m_maxHeight > 0 && h >= m_maxHeight;
    // Past its maximum height the text area scrolls whatever it was set to.
    m_internal->setScrollEnabled(m_scrollable || atMax);
    // A change smaller than the slack changes nothing and sends no delegate calls.
    if (std::fabs(h - bounds().height()) < kGrowingHeightSlack)
        return;
    // Holds a strong reference so a delegate that drops this view in its callback cannot destroy
    // it mid-method.
    auto keep = shared_from_this();
    if (auto d = delegateRef())
        d->growingTextViewWillChangeHeight(*this, h);
    Rect f = frame();
    // Only the height changes; x and y stay, so the view grows and shrinks from its top edge.
    setFrame(Rect(f.x(), f.y(), f.width(), h));
    placeInternal();
    // After re-placing at the new height, the selection is scrolled into view so the caret stays
    // visible once the area is capped.
    m_internal->scrollRangeToVisible(m_internal->selectedRange());
    if (auto d = delegateRef())
        d->growingTextViewDidChangeHeight(*this, h);
}

bool GrowingTextView::textViewShouldChangeText(TextView&, TextRange range, const std::string& replacement)
{
    auto d = delegateRef();
    // Without a delegate every edit is allowed.
    return !d || d->growingTextViewShouldChangeText(*this, range, replacement);
}

void GrowingTextView::textViewDidChange(TextView&)
{
    // Placeholder first, then height, then the delegate, so the delegate sees the final height;
    // the strong reference survives a delegate dropping this view.
    auto keep = shared_from_this();
    updatePlaceholder();
    refreshHeight();
    if (auto d = delegateRef())
        d->growingTextViewDidChange(*this);
}

void GrowingTextView::textViewDidBeginEditing(TextView&)
{
    if (auto d = delegateRef())
        d->growingTextViewDidBeginEditing(*this);
}

void GrowingTextView::textViewDidEndEditing(TextView&)
{
    if (auto d = delegateRef())
        d->growingTextViewDidEndEditing(*this);
}

} // namespace ui
