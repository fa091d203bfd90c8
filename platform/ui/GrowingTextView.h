#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {

class GrowingTextView;
class Label;

// Optional hooks of a growing text input's delegate.
class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    // range counts UTF-16 units; the return key arrives as "\n".
    virtual bool growingTextViewShouldChangeText(GrowingTextView&, TextRange /*range*/,
                                                 const std::string& /*replacement*/)
    {
        return true;
    }
    virtual void growingTextViewDidChange(GrowingTextView&) { }
    // Before and after the input takes a new height for its text.
    virtual void growingTextViewWillChangeHeight(GrowingTextView&, double /*height*/) { }
    virtual void growingTextViewDidChangeHeight(GrowingTextView&, double /*height*/) { }
    virtual void growingTextViewDidBeginEditing(GrowingTextView&) { }
    virtual void growingTextViewDidEndEditing(GrowingTextView&) { }
};

// Multi-line text input that grows with its text, from the height it is first laid out
// at (one line) up to a maximum height, and shrinks back as lines go. It tells its
// delegate before and after each change of height, so that an owner can move or resize
// itself; the new height is set on its own frame at once, its top edge kept. A placeholder
// shows while the text is empty.
class GrowingTextView : public View, public TextViewDelegate {
public:
    GrowingTextView();
    explicit GrowingTextView(const Rect& frame);
    ~GrowingTextView() override;

    const std::string& text() const;
    // Set from code: no should-change question; the height follows and the delegate hears
    // of the change.
    void setText(const std::string& text);
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    const Color& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const Color& color);
    const Font& font() const;
    void setFont(const Font& font);
    const Color& textColor() const;
    void setTextColor(const Color& color);
    // Space between the input's edges and its text area.
    const EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& inset);
    // 0: no limit.
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height);
    // 0 until set or until the input is first laid out with a height.
    double minHeight() const { return m_minHeight; }
    void setMinHeight(double height);
    // Whether the text area scrolls while the input is below its maximum height.
    bool isScrollable() const { return m_scrollable; }
    void setIsScrollable(bool scrollable);

    void setKeyboardType(KeyboardType type);
    KeyboardType keyboardType() const;
    void setReturnKeyType(ReturnKeyType type);
    ReturnKeyType returnKeyType() const;
    // The return key does nothing while the text is empty.
    void setEnablesReturnKeyAutomatically(bool enables);
    bool enablesReturnKeyAutomatically() const;

    std::weak_ptr<GrowingTextViewDelegate> delegate;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // The text area is first responder (the keyboard is up for it).
    bool isEditing() const;
    // The text area that takes the keys (a child of this view).
    const std::shared_ptr<TextView>& internalTextView();
    // The height the current text asks for, within the minimum and maximum.
    double measuredHeight();
    // Takes the measured height, telling the delegate, when it differs from the current one.
    void refreshHeight();

    void layoutSubviews() override;

    // The inner text area's reports.
    bool textViewShouldChangeText(TextView&, TextRange range, const std::string& replacement) override;
    void textViewDidChange(TextView&) override;
    void textViewDidBeginEditing(TextView&) override;
    void textViewDidEndEditing(TextView&) override;

private:
    void init();
    void placeInternal();
    void updatePlaceholder();
    std::shared_ptr<GrowingTextViewDelegate> delegateRef() const { return delegate.lock(); }

    std::shared_ptr<TextView> m_internal;
    std::shared_ptr<Label> m_placeholderLabel;
    std::string m_placeholder;
    Color m_placeholderColor = Color::white(2.0 / 3.0);
    EdgeInsets m_contentInset;
    double m_maxHeight = 0;
    double m_minHeight = 0;
    bool m_scrollable = true;
};

} // namespace ui
