#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/Keyboard.h"

namespace ui {

class Image;
class TextField;

// Optional hooks of a text field's delegate (defaults: allow everything).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // range counts UTF-16 units of the current text; replacement is "" for a deletion.
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange /*range*/, const std::string& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

// One line of editable text. A tap makes it first responder (after asking the delegate),
// which brings up the keyboard; typed text and deletions go through the delegate's
// should-change question with UTF-16 ranges (an emoji is two units) and send
// editing-changed; the return key asks should-return and sends did-end-on-exit, which
// ends editing when something listens for it. Secure entry shows bullets.
class TextField : public Control {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    // Set from code: no delegate question, no events; the caret goes to the end.
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    // Unset: the platform's light grey.
    const std::optional<Color>& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(std::optional<Color> color);
    // Sets the placeholder text, and its colour and font from the first run.
    void setAttributedPlaceholder(const AttributedString& placeholder);

    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    std::shared_ptr<Image> background() const { return m_background; }
    void setBackground(std::shared_ptr<Image> image);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBegin = clears; }

    TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    // Unset: the platform's grey circle with a cross.
    std::shared_ptr<Image> clearButtonImage() const { return m_clearImage; }
    void setClearButtonImage(std::shared_ptr<Image> image);
    std::shared_ptr<View> leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    std::shared_ptr<View> rightView() const { return m_rightView; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(TextFieldViewMode mode);

    // Text input traits.
    const TextInputTraits& textInputTraits() const { return m_traits; }
    KeyboardType keyboardType() const { return m_traits.keyboardType; }
    void setKeyboardType(KeyboardType type) { m_traits.keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_traits.returnKeyType = type; }
    KeyboardAppearance keyboardAppearance() const { return m_traits.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { m_traits.keyboardAppearance = appearance; }
    bool isSecureTextEntry() const { return m_traits.secureTextEntry; }
    void setSecureTextEntry(bool secure);
    bool enablesReturnKeyAutomatically() const { return m_traits.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables) { m_traits.enablesReturnKeyAutomatically = enables; }
    AutocapitalizationType autocapitalizationType() const { return m_traits.autocapitalizationType; }
    void setAutocapitalizationType(AutocapitalizationType type) { m_traits.autocapitalizationType = type; }
    AutocorrectionType autocorrectionType() const { return m_traits.autocorrectionType; }
    void setAutocorrectionType(AutocorrectionType type) { m_traits.autocorrectionType = type; }

    bool isEditing() const { return m_editing; }
    // The selection in UTF-16 units (length 0: the caret).
    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }

    // Geometry hooks, as on the phone.
    virtual Rect borderRectForBounds(const Rect& bounds) const;
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    // Where the caret is drawn (bounds coordinates).
    Rect caretRect() const;
    // What is drawn for the text (bullets for secure entry).
    std::string displayedText() const;
    // The font drawn with (smaller when it shrinks to fit).
    Font effectiveFont() const;
    // What the shown text is drawn in: secure entry's bullets come from a Latin face,
    // which keeps them narrow.
    Font displayFont() const;
    bool isClearButtonShown() const;

    // Responder.
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void insertNewline() override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void layoutSubviews() override;
    Size intrinsicContentSize() const override;
    Size sizeThatFits(const Size& size) const override;

    // Draws what it shows while not editing (clipped); subclasses draw their own look.
    virtual void drawTextInRect(GraphicsContext& ctx, const Rect& rect);
    virtual void drawPlaceholderInRect(GraphicsContext& ctx, const Rect& rect);

private:
    void init();
    bool shows(TextFieldViewMode mode) const;
    // Replaces the range (clamped) after asking the delegate; true when it changed.
    bool replace(TextRange range, const std::string& replacement, bool ask);
    void textDidChange();
    void clearTapped();
    void endEditingState();
    double textOffset(const Rect& textRect, const Font& font) const;

    std::string m_text;
    std::string m_placeholder;
    std::optional<Color> m_placeholderColor;
    std::optional<Font> m_placeholderFont;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    std::shared_ptr<Image> m_background;
    bool m_adjustsFontSize = false;
    double m_minimumFontSize = 0;
    bool m_clearsOnBegin = false;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    std::shared_ptr<Image> m_clearImage;
    std::shared_ptr<View> m_leftView;
    TextFieldViewMode m_leftViewMode = TextFieldViewMode::Never;
    std::shared_ptr<View> m_rightView;
    TextFieldViewMode m_rightViewMode = TextFieldViewMode::Never;
    TextInputTraits m_traits;
    bool m_editing = false;
    TextRange m_selection;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
