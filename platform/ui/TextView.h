#pragma once

#include <memory>
#include <string>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TextView;

// Optional hooks of a text view's delegate (it is also the scroll view's delegate).
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    // range counts UTF-16 units; a typed return arrives as "\n".
    virtual bool textViewShouldChangeText(TextView&, TextRange /*range*/, const std::string& /*replacement*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView&) { }
    virtual void textViewDidChangeSelection(TextView&) { }
};

inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// Multi-line editable text that scrolls: a tap makes it first responder (after asking
// the delegate) and brings up the keyboard; typing, deleting and the return key go
// through should-change with UTF-16 ranges, then did-change and the text-did-change
// notice. The content grows with the text and follows the caret.
class TextView : public ScrollView {
public:
    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    // Set from code: no delegate question; the caret goes to the end.
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // Space between the bounds and the text.
    const EdgeInsets& textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

    const TextInputTraits& textInputTraits() const { return m_traits; }
    KeyboardType keyboardType() const { return m_traits.keyboardType; }
    void setKeyboardType(KeyboardType type) { m_traits.keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_traits.returnKeyType = type; }
    KeyboardAppearance keyboardAppearance() const { return m_traits.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { m_traits.keyboardAppearance = appearance; }
    bool enablesReturnKeyAutomatically() const { return m_traits.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables) { m_traits.enablesReturnKeyAutomatically = enables; }

    bool isEditing() const { return m_editing; }
    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);

    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return m_delegate.lock(); }

    // Where the caret goes before the character at a UTF-16 index (content coordinates).
    Rect caretRectForPosition(size_t index) const;
    // The caret at the start of the selection.
    Rect caretRect() const { return caretRectForPosition(m_selection.location); }
    // Height the text takes at the current width, insets included.
    double contentHeightForText() const;
    void scrollRangeToVisible(TextRange range);

    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void insertNewline() override;

    // A text view keeps its touches (a tap begins editing).
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void layoutSubviews() override;

private:
    void init();
    bool replace(TextRange range, const std::string& replacement);
    void textDidChange();
    void updateContentSize();
    double textWidth() const;

    std::string m_text;
    Font m_font = Font::system(12);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    EdgeInsets m_inset{8, 5, 8, 5};
    bool m_editable = true;
    TextInputTraits m_traits;
    bool m_editing = false;
    TextRange m_selection;
    std::weak_ptr<TextViewDelegate> m_delegate;
};

} // namespace ui
