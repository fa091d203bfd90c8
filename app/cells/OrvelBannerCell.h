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

// The feed row of a "banner" item: a title of at most two lines, a wide picture under
// it, and a meta line (self-media head picture and name or a live tag in their place,
// the play or online count, the time since the item was fetched, a kind tag).
class OrvelBannerCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrvelBannerCellIdentifier";

    OrvelBannerCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelBannerCell() override;

    // Binds a feed item (OVHomeInfo); the menu gives the channel of the grey title and
    // the tag; the flag hides the separator.
    void setCellObjectModel(const std::shared_ptr<base::Object>& model, const std::shared_ptr<OVChannelInfo>& menuInfo,
                            bool isHiddenLine);
    // Stops an animated picture (the row left the screen).
    void setGifStop();

    void configureLayoutConstraints();
    // Sets the fonts and lays the meta line for the texts and visibilities of the binding.
    void updateLayoutConstraints();
    static std::shared_ptr<ui::Label> createLabel();

    std::shared_ptr<ui::ImageView> picImgView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> playNumberLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Label> liveTagLabel;
    std::shared_ptr<ui::Label> updateLabel;
    std::shared_ptr<base::Object> objectModel;

    std::shared_ptr<ui::Button> cellButton;
    ui::IndexPath indexPath;
    std::weak_ptr<base::Object> delegate;
};
