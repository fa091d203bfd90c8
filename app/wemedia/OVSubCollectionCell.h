#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVWeMediaInfo;

// One self-media account in a grid: round avatar, name, follower line and subscribe
// button. Its owner wires the button and hears taps through the grid's selection.
class OVSubCollectionCell : public ui::CollectionViewCell {
public:
    explicit OVSubCollectionCell(const ui::Rect& frame = ui::Rect());
    ~OVSubCollectionCell() override;

    void setContentObject(const std::shared_ptr<OVWeMediaInfo>& object);
    void updateSubButtonStatus(bool followed);
    const std::shared_ptr<OVWeMediaInfo>& object() const { return m_object; }

    std::shared_ptr<ui::Button> subButton;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitle;
    // Set by owners; the cell sends nothing to it.
    std::weak_ptr<base::Object> delegate;

private:
    void configureLayoutConstraints();

    std::shared_ptr<OVWeMediaInfo> m_object;
};
