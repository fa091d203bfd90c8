#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/gfx/Image.h"

namespace ui {

class Label;
class ImageView;

enum class ButtonType { Custom, System };

// A control with a title, an image and a background image per state (normal,
// highlighted, selected, disabled and their combinations). A state without its own
// value shows the normal one. The image sits left of the title, the pair centred by
// the content alignment, each moved by its edge insets.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
    ~Button() override;

    ButtonType buttonType() const { return m_type; }

    void setTitle(const std::optional<std::string>& title, unsigned state = ControlStateNormal);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(const std::optional<Color>& color, unsigned state = ControlStateNormal);
    Color titleColorForState(unsigned state) const;
    void setAttributedTitle(const std::optional<AttributedString>& title, unsigned state = ControlStateNormal);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

    // For the state now.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    const EdgeInsets& contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // Darkens the image while highlighted when no highlighted image is set (default on).
    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    // The label and image view showing the current title and image (made on first use).
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();

    // Geometry hooks, as on the phone.
    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    template <class T> static const T* lookup(const std::map<unsigned, T>& table, unsigned state);
    void updateContent();
    void layoutContent();
    Size titleSize() const;
    Size imageSize(const Rect& area) const;
    std::shared_ptr<Image> displayedImage() const;

    ButtonType m_type;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, AttributedString> m_attributedTitles;
    std::map<unsigned, std::shared_ptr<Image>> m_images;
    std::map<unsigned, std::shared_ptr<Image>> m_backgrounds;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    // the darkened or faded copy of the image last shown highlighted or disabled
    mutable std::shared_ptr<Image> m_adjustedSource;
    mutable std::shared_ptr<Image> m_adjusted;
    mutable bool m_adjustedForDisabled = false;
    // What the last layout of the title and image was made for.
    struct LayoutInputs {
        Rect bounds;
        unsigned state = 0;
        int horizontal = 0, vertical = 0;
        bool hasTitle = false;
        std::string title;
        std::string family;
        int weight = 0;
        double pointSize = 0;
        bool titleHidden = false;
        std::shared_ptr<Image> image; // held, so that a new image at the old address is not taken for it
        bool imageHidden = false;
        EdgeInsets content, titleInsets, imageInsets;
        bool operator==(const LayoutInputs&) const = default;
    };
    std::optional<LayoutInputs> m_laidOut;
};

} // namespace ui
