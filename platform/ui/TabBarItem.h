#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Image;

// One tab of a tab bar: a title, an image and the image shown while selected, a badge,
// and title attributes for the normal and selected states.
class TabBarItem : public base::Object {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage = nullptr);
    ~TabBarItem() override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<Image> image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    // Unset: the image.
    std::shared_ptr<Image> selectedImage() const { return m_selectedImage; }
    void setSelectedImage(std::shared_ptr<Image> image);
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    const std::optional<std::string>& badgeValue() const { return m_badge; }
    void setBadgeValue(std::optional<std::string> badge);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const EdgeInsets& imageInsets() const { return m_imageInsets; }
    void setImageInsets(const EdgeInsets& insets);
    Point titlePositionAdjustment() const { return m_titleOffset; }
    void setTitlePositionAdjustment(Point offset);
    // Colour and font of the title, normal or selected (unset: the bar's).
    const TextAttributes& titleTextAttributes(bool selected) const
    {
        return selected ? m_selectedAttributes : m_attributes;
    }
    void setTitleTextAttributes(const TextAttributes& attributes, bool selected);

    // Told when anything shown changes (the bar showing the item).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed();

    std::string m_title;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_selectedImage;
    long m_tag = 0;
    std::optional<std::string> m_badge;
    bool m_enabled = true;
    EdgeInsets m_imageInsets;
    Point m_titleOffset;
    TextAttributes m_attributes;
    TextAttributes m_selectedAttributes;
    std::function<void()> m_changed;
};

} // namespace ui
