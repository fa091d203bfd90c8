/*
 * Holds one tab's title, images, badge, enabled state, offsets and title attributes. Each setter
 * stores its value and then calls `changed`, which runs the single change handler. A tab bar
 * installs that handler to restyle its buttons.
 */
#include "platform/ui/TabBarItem.h"

#include "platform/ui/gfx/Image.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
    : m_title(std::move(title))
    , m_image(std::move(image))
    , m_selectedImage(std::move(selectedImage))
{
}

TabBarItem::~TabBarItem() = default;

void TabBarItem::setTitle(const std::string& title)
{
    // Only the title skips an unchanged value; every other setter notifies even when the value is
    // the same.
    if (title == m_title)
        return;
    m_title = title;
    changed();
}

void TabBarItem::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<Image> image)
{
    m_selectedImage = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> badge)
{
    m_badge = std::move(badge);
    changed();
}

void TabBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void TabBarItem::setImageInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    changed();
}

void TabBarItem::setTitlePositionAdjustment(Point offset)
{
    m_titleOffset = offset;
    changed();
}

void TabBarItem::setTitleTextAttributes(const TextAttributes& attributes, bool selected)
{
    (selected ? m_selectedAttributes : m_attributes) = attributes;
    changed();
}

void TabBarItem::changed()
{
    // When no handler is set, changes are simply not reported.
    if (m_changed)
        m_changed();
}

} // namespace ui
