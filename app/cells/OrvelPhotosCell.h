#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVChannelInfo;

// The feed row of a "topic" item: a two-line title, three pictures of one size side by
// side (left, centre, right), and under them the information line (self-media icon or
// live tag, name, count, time since the item was fetched, tag); a grey line closes it.
class OrvelPhotosCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrvelPhotosCellIdentifier";

    OrvelPhotosCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelPhotosCell() override;

    // Binds a feed item (OVHomeInfo); the menu gives the channel of the grey title and
    // the tag; the flag hides the separator.
    void setCellObjectModel(const std::shared_ptr<base::Object>& model, const std::shared_ptr<OVChannelInfo>& menuInfo,
                            bool isHiddenLine);
    // Stops the animated pictures (the row left the screen).
    void setGifStop();

    void configureLayoutConstraints();
    void updateLayoutConstraints();
    static std::shared_ptr<ui::Label> createLabel();

    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> liveTagLabel;
    std::shared_ptr<ui::Label> playNumberLabel;
    std::shared_ptr<ui::ImageView> firstImageView;
    std::shared_ptr<ui::ImageView> secondImageView;
    std::shared_ptr<ui::ImageView> thridImageView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Label> updateLabel;
    std::shared_ptr<base::Object> objectModel;

    std::shared_ptr<ui::Button> cellButton;
    ui::IndexPath indexPath;
    std::weak_ptr<base::Object> delegate;
};
