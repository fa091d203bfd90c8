#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class Image;
class SearchBar;
class TextField;

// Optional hooks of a search bar's delegate.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) { }
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) { }
    virtual bool searchBarShouldChangeText(SearchBar&, TextRange /*range*/, const std::string& /*replacement*/)
    {
        return true;
    }
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) { }
    virtual void searchBarSearchButtonClicked(SearchBar&) { }
    virtual void searchBarCancelButtonClicked(SearchBar&) { }
};

enum class SearchBarIcon { Search, Clear };

// A bar holding a rounded search field (magnifier on the left, clear button while
// editing) and an optional cancel button. The field's return key is "search" and reports
// the search button instead of ending editing.
class SearchBar : public View {
public:
    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    static constexpr double kHeight = 44;

    std::string text() const;
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);

    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);
    // Unset: the platform's light grey behind the field.
    const std::optional<Color>& barTintColor() const { return m_barTint; }
    void setBarTintColor(std::optional<Color> color);
    std::shared_ptr<Image> backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    void setSearchFieldBackgroundImage(std::shared_ptr<Image> image);
    void setImageForSearchBarIcon(std::shared_ptr<Image> image, SearchBarIcon icon);

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return m_delegate.lock(); }

    // The search field (font, colours and keyboard traits are set on it).
    std::shared_ptr<TextField> textField() const { return m_field; }
    std::shared_ptr<Button> cancelButton() const { return m_cancel; }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    Size sizeThatFits(const Size& size) const override;

private:
    class FieldDelegate;
    void init();

    std::shared_ptr<TextField> m_field;
    std::shared_ptr<Button> m_cancel;
    std::shared_ptr<FieldDelegate> m_fieldDelegate;
    std::weak_ptr<SearchBarDelegate> m_delegate;
    bool m_showsCancel = false;
    std::optional<Color> m_barTint;
    std::shared_ptr<Image> m_backgroundImage;
    std::shared_ptr<Image> m_fieldBackground;
};

} // namespace ui
