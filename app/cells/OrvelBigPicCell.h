#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class OVChannelInfo;

// The feed row of a "pic" item (and of any kind no other row takes): a two-line title,
// one large picture with the duration in a dark badge on its lower right corner, and
// under it the information line (self-media icon or live tag, name, count, time since
// the item was fetched, tag); a grey line closes the row.
class OrvelBigPicCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrvelBigPicCellIdentifier";

    OrvelBigPicCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelBigPicCell() override;

    // Binds a feed item (OVHomeInfo); the menu gives the channel of the grey title and
    // the tag; the flag hides the separator.
    void setCellObjectModel(const std::shared_ptr<base::Object>& model, const std::shared_ptr<OVChannelInfo>& menuInfo,
                            bool isHiddenLine);
    // Stops an animated picture (the row left the screen).
    void setGifStop();

    void configureLayoutConstraints();
    void updateLayoutConstraints();
    static std::shared_ptr<ui::Label> createLabel();

    std::shared_ptr<ui::ImageView> picImgView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> playNumberLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> updateLabel;
    std::shared_ptr<ui::Label> liveTagLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> timeBgView;
    std::shared_ptr<base::Object> objectModel;

    ui::IndexPath indexPath;
    std::weak_ptr<base::Object> delegate;
};
