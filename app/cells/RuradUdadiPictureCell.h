#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVChannelInfo;
class PictureCellDelegate;

// The row of the picture channels: a two-line title over a large picture with a play
// icon, a shadow and the duration; under it a bar with the self-media icon and name,
// the play count, the comment icon and count and the share icon; a grey rule closes
// the row. Transparent buttons over these areas report taps to the delegate by tag.
// The row also hosts the list player in its picture area and carries two lights-off
// masks, one over the whole row and one over the picture, that fade with the list's
// mask notifications while the setting "closelight" is on.
class RuradUdadiPictureCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RuradUdadiPictureCellIdentifier";
    // The mask notifications; the two that name a row carry its number as the
    // notification's value (userInfo).
    static constexpr const char* kShowMaskNotification = "showMaskView";
    static constexpr const char* kHideMaskNotification = "hiddenMaskView";
    static constexpr const char* kPlayerMaskNotification = "MaskView_Player";
    static constexpr const char* kHidePlayerMaskNotification = "Hidden_MaskView_Player";
    static constexpr const char* kHidePlayerMaskAutoNotification = "Hidden_MaskView_Player_Auto";

    RuradUdadiPictureCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~RuradUdadiPictureCell() override;

    // Binds a feed item (OVHomeInfo); only the menu's channel id is read (the grey
    // title); the flag hides the separator.
    void setCellObjectModel(const std::shared_ptr<base::Object>& model, const std::shared_ptr<OVChannelInfo>& menuInfo,
                            bool isHiddenLine, const ui::IndexPath& indexPath);
    // The action of the six buttons: the delegate hears the button and the row.
    void picButtonAction(ui::Button& button);

    void configureLayoutConstraints();
    void updateLayoutConstraints();
    static std::shared_ptr<ui::Label> createLabel();
    static std::shared_ptr<ui::Button> createButton();

    // ---- Hosting the list player ----
    // Puts the player's view into the play area, filling it.
    void setPlayerView(const std::shared_ptr<ui::View>& view);
    // Takes every view out of the play area.
    void removePlayerView();
    // Hides the picture area and its button while the player plays here.
    void hiddenElementView();
    // Shows them again, and the title.
    void showElementView();
    void hiddenTitleView();
    void showTitleView();

    // ---- Lights-off masks ----
    // A tap on a mask: the playing list's player shows or hides its controls.
    void showPlayerControlView();
    void showMaskWithAnimation();
    void hiddenMaskWithAnimation();
    void showOrHiddenPlayerMaskWithAnimation(const base::Notification& notification);
    void showPlayerMaskWithAnimation();
    void hiddenPlayerMaskWithAnimation();
    void hiddenPlayerMaskAuto(const base::Notification& notification);
    // The masks as the application's lights-off state has them now.
    void updateMaskViewHiddenState();
    void addCellNotification();
    void removeCellNotification();

    std::shared_ptr<ui::View> cellContentView;
    std::shared_ptr<ui::ImageView> picImgView;
    std::shared_ptr<ui::ImageView> playImgView;
    std::shared_ptr<ui::ImageView> shareImgView;
    std::shared_ptr<ui::ImageView> comNoImgView;
    std::shared_ptr<ui::ImageView> bottomImageView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> playNumberLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> commNoLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::View> maskView;
    std::shared_ptr<ui::View> maskPlayView;
    bool isShowMaskView = false;

    std::shared_ptr<ui::Button> cellButton;
    std::shared_ptr<ui::Button> commButton;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> userButton;
    std::shared_ptr<ui::Button> spaceButton;
    std::shared_ptr<ui::Button> topSpaceButton;
    std::shared_ptr<ui::Label> titleLabel;
    std::weak_ptr<base::Object> objectModel;
    ui::IndexPath indexPath;
    std::shared_ptr<ui::View> playBlackView;
    std::weak_ptr<PictureCellDelegate> delegate;

private:
    // Fades a mask out over 0.3 s from 0.9 and hides it, unless a fade-in came meanwhile.
    static void fadeOut(const std::shared_ptr<ui::View>& mask);
    // Cleared when the row goes, so that a notification already on its way skips it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
