#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

class OVChannelInfo;
class OVMoreChannelCell;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Told when the user adds a "more" channel to the home bar or takes it off again.
class OVMoreChannelCellDelegate {
public:
    virtual ~OVMoreChannelCellDelegate() = default;
    virtual void moreChannelCell(OVMoreChannelCell& /*cell*/, bool /*likeChannelOrNot*/) { }
};

// A row of the more-channels list: the channel's picture under a mask, its name, and the
// add/cancel button whose selected state says the channel is on the home bar.
class OVMoreChannelCell : public ui::TableViewCell {
public:
    explicit OVMoreChannelCell(const std::string& reuseIdentifier);
    ~OVMoreChannelCell() override;

    std::shared_ptr<ui::ImageView> channelImgView();
    std::shared_ptr<ui::ImageView> maskImgView();
    std::shared_ptr<ui::Label> titleLabel();
    std::shared_ptr<ui::Button> addButton();
    std::shared_ptr<ui::View> lineView();

    // Not owned.
    std::weak_ptr<OVMoreChannelCellDelegate> moreDelegate;

    const std::shared_ptr<OVChannelInfo>& chInfo() const { return m_chInfo; }
    // Binds a channel (the same row again does nothing).
    void setChInfo(const std::shared_ptr<OVChannelInfo>& channel);
    // The button's action: flips it and tells the delegate.
    void addButtonAction();

    void updateConstraints() override;

private:
    void initSubViews();

    std::shared_ptr<ui::ImageView> m_channelImgView;
    std::shared_ptr<ui::ImageView> m_maskImgView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_addButton;
    std::shared_ptr<ui::View> m_lineView;
    std::shared_ptr<OVChannelInfo> m_chInfo;
};
