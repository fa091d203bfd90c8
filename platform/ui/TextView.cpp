/*
 * Implements the scrolling multi-line text view. Changes to text, font or insets re-measure the
 * text with the text measurer and resize the scroll content. Typing, deleting and the return key
 * all go through replace, which clamps the range, asks the delegate, splices the text and puts the
 * caret after the new text. textDidChange then grows the content, scrolls to the caret and
 * notifies. The caret's position comes from laying out the text before it plus a probe character.
 * m_editing is set only by becomeFirstResponder and cleared by resignFirstResponder; the input
 * methods ignore input while it is false.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Strings.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
// Stands in for the caret when measuring where it goes (it lands on a new line after a
// line break, and wraps like a character would).
const char* const kCaretProbe = "|";
} // namespace

TextView::TextView()
{
    init();
}

TextView::TextView(const Rect& frame)
    : ScrollView(frame)
{
    init();
}

TextView::~TextView() = default;

void TextView::init()
{
    setBackgroundColor(Color::white());
    setShowsHorizontalScrollIndicator(false);
    m_traits.autocapitalizationType = AutocapitalizationType::Sentences;
}

void TextView::setText(const std::string& text)
{
    // The selection counts UTF-16 units, so the caret at the end is the UTF-16 length of the
    // cleaned text, not its byte count.
    m_text = base::validUtf8(text);
    m_selection = {base::utf16Length(m_text), 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const Font& font)
{
    m_font = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    m_inset = inset;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setEditable(bool editable)
{
    // Turning editing off while focused gives up first responder, which clears m_editing and sends
    // the end-editing callbacks.
    m_editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

void TextView::setSelectedRange(TextRange range)
{
    // Clamping keeps the selection inside the text; the delegate is told even when the range did
    // not change.
    m_selection = textinput::clampRange(m_text, range);
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidChangeSelection(*this);
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    m_delegate = delegate;
    // The scroll view base receives the same object as its delegate, converted through a locked
    // shared_ptr, so an already expired delegate leaves it with an empty one.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

double TextView::textWidth() const
{
    // Floors at 1 so layout never gets a zero or negative width: bounds 10 wide with insets 5 and
    // 5 give 1.
    return std::max(1.0, bounds().width() - m_inset.left - m_inset.right);
}

double TextView::contentHeightForText() const
{
    TextLayoutOptions o;
    o.width = textWidth();
    o.lineBreakMode = LineBreakMode::WordWrap;
    // an empty text, or one ending in a line break, still has a line for the caret
    std::string probe = m_text + kCaretProbe;
    Size s = TextMeasurer::current().layout(probe, m_font, o).size;
    // Rounds the measured height up, then adds the vertical insets.
    return std::ceil(s.height) + m_inset.top + m_inset.bottom;
}

Rect TextView::caretRectForPosition(size_t index) const
{
    // Only the text before the clamped index is laid out, so the probe ends up exactly where the
    // caret goes.
    std::string before = base::utf16Substr(m_text, 0, textinput::clampRange(m_text, {index, 0}).location);
    auto& m = TextMeasurer::current();
    TextLayoutOptions o;
    o.width = textWidth();
    o.lineBreakMode = LineBreakMode::WordWrap;
    auto layout = m.layout(before + kCaretProbe, m_font, o);
    double lh = m_font.lineHeight();
    double x = 0;
    if (!layout.lines.empty()) {
        const std::string& last = layout.lines.back();
        // The caret starts where the probe starts: a last line "ab|" measuring 20 with "|"
        // measuring 4 gives x = 16.
        x = m.singleLineSize(last, m_font).width - m.singleLineSize(kCaretProbe, m_font).width;
    }
    double lines = std::max(1.0, double(layout.lines.size()));
    // The caret is 2 wide on the last laid-out line: on the third line, with line height 15 and
    // top inset 8, y = 8 + 2 × 15 = 38.
    return Rect(std::round(m_inset.left + std::max(0.0, x)), m_inset.top + (lines - 1) * lh, 2, std::ceil(lh));
}

void TextView::updateContentSize()
{
    // The content is never shorter than the bounds, and its width always matches them.
    setContentSize({bounds().width(), std::max(bounds().height(), contentHeightForText())});
}

void TextView::scrollRangeToVisible(TextRange range)
{
    Rect caret = caretRectForPosition(range.location + range.length);
    // Aims at the caret after the range, widened by the vertical insets so the inset space also
    // scrolls into view.
    scrollRectToVisible(caret.inset({-m_inset.top, 0, -m_inset.bottom, 0}), false);
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // A width change alters wrapping and so the height; the content size is reset only when either
    // one differs.
    double want = std::max(bounds().height(), contentHeightForText());
    if (contentSize().width != bounds().width() || contentSize().height != want)
        setContentSize({bounds().width(), want});
}

// --- responder -------------------------------------------------------------------------------

bool TextView::canBecomeFirstResponder() const
{
    return m_editable;
}

bool TextView::canResignFirstResponder() const
{
    // A forced end of editing skips the delegate's question.
    if (isForcedEndEditing())
        return true;
    auto d = textViewDelegate();
    return !d || d->textViewShouldEndEditing(*const_cast<TextView*>(this));
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds a strong reference so the view outlives the delegate callbacks; it is also the
    // notification's object.
    auto keep = weak_from_this().lock();
    auto d = textViewDelegate();
    if (d && !d->textViewShouldBeginEditing(*this))
        return false;
    Keyboard::shared().beginFocusChange();
    // The keyboard's focus change is closed even when the base refuses first responder.
    if (!Responder::becomeFirstResponder()) {
        Keyboard::shared().endFocusChange();
        return false;
    }
    // Set before didBeginEditing so the delegate already sees isEditing() as true.
    m_editing = true;
    if (d)
        d->textViewDidBeginEditing(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, keep);
    Keyboard::shared().inputDidBegin(m_traits);
    Keyboard::shared().endFocusChange();
    setNeedsDisplay();
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    // If the base refuses, the view stays editing and nothing is sent.
    if (!Responder::resignFirstResponder())
        return false;
    auto keep = weak_from_this().lock();
    m_editing = false;
    if (auto d = textViewDelegate())
        d->textViewDidEndEditing(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, keep);
    Keyboard::shared().inputDidEnd();
    setNeedsDisplay();
    return true;
}

bool TextView::replace(TextRange range, const std::string& replacement)
{
    range = textinput::clampRange(m_text, range);
    if (auto d = textViewDelegate(); d && !d->textViewShouldChangeText(*this, range, replacement))
        return false;
    m_text = textinput::replaceRange(m_text, range, replacement);
    // Replacing {3, 2} with a one-unit string leaves the caret at 4.
    m_selection = {range.location + base::utf16Length(replacement), 0};
    textDidChange();
    return true;
}

void TextView::textDidChange()
{
    auto keep = weak_from_this().lock();
    // The content size grows before scrolling, so a caret on a new last line lies inside the
    // content.
    updateContentSize();
    scrollRangeToVisible(m_selection);
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, keep);
}

void TextView::insertText(const std::string& text)
{
    if (!m_editing)
        return;
    // Invalid UTF-8 is dropped; input that cleans to nothing never reaches the delegate.
    std::string clean = base::validUtf8(text);
    if (!clean.empty())
        replace(m_selection, clean);
}

void TextView::deleteBackward()
{
    if (!m_editing)
        return;
    // A selection is deleted as a whole; a bare caret deletes the range characterBefore returns,
    // and nothing at position 0.
    TextRange r = textinput::clampRange(m_text, m_selection);
    if (r.length == 0) {
        if (r.location == 0)
            return;
        r = textinput::characterBefore(m_text, r.location);
    }
    replace(r, "");
}

void TextView::insertNewline()
{
    if (!m_editing)
        return;
    // With this trait set, the return key does nothing while the text is empty.
    if (m_traits.enablesReturnKeyAutomatically && m_text.empty())
        return;
    replace(m_selection, "\n");
}

// These empty overrides replace the scroll view's touch handling; only touchesEnded does anything.
void TextView::touchesBegan(const TouchSet&, const Event&) { }
void TextView::touchesMoved(const TouchSet&, const Event&) { }
void TextView::touchesCancelled(const TouchSet&, const Event&) { }

void TextView::touchesEnded(const TouchSet&, const Event&)
{
    if (!m_editing && m_editable)
        becomeFirstResponder();
}

void TextView::draw(GraphicsContext& ctx, const Rect& rect)
{
    ScrollView::draw(ctx, rect);
    double w = textWidth();
    double h = std::max(contentSize().height, bounds().height());
    // Drawn in content coordinates, offset by the insets, in a box at least as tall as the bounds.
    ctx.drawText(m_text, m_font, m_textColor, Rect(m_inset.left, m_inset.top, w, h), m_alignment, 0,
                 LineBreakMode::WordWrap);
    // The caret is drawn only for an empty selection.
    if (m_editing && m_selection.length == 0)
        ctx.fillRect(caretRect(), tintColor());
}

} // namespace ui
