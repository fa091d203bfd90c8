#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/player/playerViewDelegate.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/ViewController.h"

namespace net {
class Task;
}

class OVPlayerView;
class ShareViewController;

// The landscape page that shows nothing but a player: VR live streams and videos, live
// rooms and offline items. It is the root of a presented navigation controller, owns its
// own player and closes itself before a push message, link or search result, which it
// posts again for the screen underneath.
class OVFullPlayerViewController : public ui::ViewController,
                                   public FullPlayerScreen,
                                   public playerViewDelegate,
                                   public ViewControllerBase::EntryObserver,
                                   public ViewControllerBase::Observer {
public:
    static constexpr double kRepostDelay = 1.5;
    static constexpr double kRetryDelay = 0.3;
    static constexpr const char* kMobileNetworkMessage = "您正在使用运营商网络";

    // What a style sets up: the play context's kind (for a video item; an offline audio row
    // takes 8), the application's play net type, the recommendation kind and the page id.
    struct StyleSetup {
        uint64_t modelType;
        unsigned playNetType;
        const char* intelTag;
        const char* pageId;
    };
    // Nothing for an unknown style.
    static std::optional<StyleSetup> setupForStyle(long style);

    OVFullPlayerViewController();
    ~OVFullPlayerViewController() override;

    long style = 0;
    std::shared_ptr<base::Object> playObject;
    std::optional<std::string> guid;
    bool isFromAudioEnter = false;
    bool isBackAction = false;
    bool isFirstShow = true;
    int64_t playerType = 0;

    void setStyle(long value) override { style = value; }
    void setPlayObject(const std::shared_ptr<base::Object>& item) override { playObject = item; }
    // A push message's or a link's dictionary.
    void setPlayObject(const base::Value& openItem) override;
    void setGuid(const std::optional<std::string>& value) override { guid = value; }
    void setIsFromAudioEnter(bool value) override { isFromAudioEnter = value; }

    std::shared_ptr<OVPlayerView> playerView();
    bool hasPlayerView() const { return static_cast<bool>(m_playerView); }
    std::shared_ptr<ShareViewController> shareVC();
    // The video information of a style-1 guid is on its way.
    bool isRequesting() const { return static_cast<bool>(m_infoTask); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    void startPlayerVideo();
    void startPlayMediaForDemand();
    void backAction();

    // ---- the player's requests ----
    void showShareViewController() override;
    void hiddenShareViewController() override;
    bool answersShowWebViewContrllerWithObject() const override { return true; }
    void showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>&) override { }

    // ---- notices ----
    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    bool handleLocalNoti(const base::Notification& notification);
    void showNetworkChangeAlert(const base::Notification& notification) override;
    void removeViewController(const base::Notification& notification);

private:
    std::weak_ptr<OVFullPlayerViewController> weakSelf();
    void playCurrentItem();
    void setPanBackInstalled(bool installed);
    bool giveWay(const base::Notification& notification);

    std::shared_ptr<OVPlayerView> m_playerView;
    std::shared_ptr<ShareViewController> m_shareVC;
    std::shared_ptr<net::Task> m_infoTask;
    // Bumped by the back action: a video information reply after it changes nothing.
    unsigned m_infoRequest = 0;
};
