#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The overlay over the picture while a video loads, in four looks: first load (dark
// cover, turning icon, "即将播放", the title and a back button), list picture loading
// (the item's big picture with a turning indicator on a disc and "Loading"), stall
// (transparent, "正在载入...") and, in full screen, definition change (the message naming
// the new definition in red).
class VQActivityIndicatorView : public ui::View {
public:
    VQActivityIndicatorView();

    void startAnimating();
    void startAnimatingInMidway(bool showAlert);
    void stopAnimating();
    void hiddenWithAnimation(double duration);
    bool isAnimating() const;
    void startRomation();
    void stopRomation();

    void setTitle(const std::string& title);
    void setIsFullscreen(bool fullScreen);
    bool isFullscreen() const { return m_isFullscreen; }
    bool isChangeDataRate = false;
    bool isPictureLoading = false;
    void setBigPicImageViewWithUrl(const std::string& url);
    bool isLogoShow() const { return !logoImgView->isHidden(); }
    bool isBigPicShow() const { return !picBigImgView->isHidden(); }

    void updateConstraints() override;
    // Every show and hide goes through here; the owner watches it.
    void setHidden(bool hidden) override;
    std::function<void()> hiddenDidChange;

    std::shared_ptr<ui::ImageView> picBigImgView;
    std::shared_ptr<ui::ImageView> logoImgView;
    std::shared_ptr<ui::View> loadingBGView;
    std::shared_ptr<ui::ImageView> picLoadImgView;
    std::shared_ptr<ui::Label> loadingLabel;
    std::shared_ptr<ui::ImageView> activeImgView;
    std::shared_ptr<ui::Label> indicateLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> alertLabel;
    std::shared_ptr<ui::Button> backButton;

    // Definition key to its name, for live streams and for on-demand videos.
    const std::map<std::string, std::string>& liveRateDic();
    const std::map<std::string, std::string>& videoRateDic();

private:
    void arrange(bool landscape);
    void changedVideoDataRate();
    void checkPlayTimeStart();
    void bringToFrontOfParent();

    bool m_isFullscreen = false;
    std::map<std::string, std::string> m_liveRateDic;
    std::map<std::string, std::string> m_videoRateDic;
};
