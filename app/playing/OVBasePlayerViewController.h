#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/player/playerViewDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}

class OVPlayerView;
class OVWaitingView;
class ShareViewController;

// The base of the portrait player screens: the player across the top with its back button
// and black band, the load-failure and waiting views, the share panel, starting or resuming
// play (with the mobile-network warning), tearing the player down when the screen goes,
// giving way to push messages, links and search results, and the logs of leaving and sharing.
class OVBasePlayerViewController : public ui::ViewController,
                                   public OVLoadDataFailViewDelegate,
                                   public playerViewDelegate,
                                   public ViewControllerBase::EntryObserver,
                                   public ViewControllerBase::Observer,
                                   public SwipeBackReceiver {
public:
    // Delays of the hand-over to the screen underneath.
    static constexpr double kPushLeaveDelay = 1.0;
    static constexpr double kSpotlightLeaveDelay = 0.5;
    static constexpr double kRepostDelay = 1.5;
    static constexpr double kRetryDelay = 0.3;
    static constexpr const char* kMobileNetworkMessage = "您正在使用运营商网络";

    OVBasePlayerViewController();
    ~OVBasePlayerViewController() override;

    // Made on first access; replaced by a hand-over, dropped by the tear-down.
    std::shared_ptr<OVPlayerView> playerView();
    void setPlayerView(const std::shared_ptr<OVPlayerView>& player) { m_playerView = player; }
    bool hasPlayerView() const { return static_cast<bool>(m_playerView); }
    std::shared_ptr<ui::Button> backButton();
    std::shared_ptr<ui::View> backGroundView();
    std::shared_ptr<OVLoadDataFailView> loadFailView();
    std::shared_ptr<OVWaitingView> waitingView();
    // Every access points the panel at this screen and the current item.
    std::shared_ptr<ShareViewController> shareVC();

    bool isNeedNoGapVideo = false;
    bool isBackAction = false;
    bool isNeedResume = false;
    int64_t savePlayIndex = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    virtual void updateSubViewsViewConstraints();
    // Asks again for what failed; called after every network change.
    virtual void reTryRequestVideoInfo() { }
    virtual void playerBackAction();
    void swipeBackAction(bool popped) override;

    void showLoadFailViewSttle(long style);
    void showLoadFailViewForDefault() { showLoadFailViewSttle(0); }
    void showLoadFailViewForRetry() { showLoadFailViewSttle(1); }
    void hiddenLoadFailView();
    void showWaitingView();
    void hiddenWaitingView();
    void showBackButtonBackGroungImag(bool show);

    void startPlayerVideo(bool resume);
    void resumePlayForDemand();
    void startPlayMediaForDemand();
    void playerStopWhenDisappear();
    // The current item has a share address longer than 5 characters.
    static bool IsCanShareForcurrentPlayingInfo();
    static std::optional<std::string> shareAddressOf(const std::shared_ptr<base::Object>& item);

    // ---- the player's requests ----
    void showShareViewController() override;
    void hiddenShareViewController() override;
    bool answersShowWebViewContrllerWithObject() const override { return true; }
    void showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& ad) override;
    void setSwipeBackEnabled(bool enabled) override;
    virtual void verticalPlayerShareAction() { showShareViewController(); }

    // ---- notices ----
    void showNetworkChangeAlert(const base::Notification& notification) override;
    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    void removeViewController(const base::Notification& notification);
    static void sendNoti(const base::Notification& notification);

protected:
    std::weak_ptr<OVBasePlayerViewController> weakBase();
    // Leaves the screen in front of a notice, after the delay; tries again while hidden.
    void giveWay(const base::Notification& notification, double delay);
    // The screen is still on a navigation stack (or presented): somewhere to leave from.
    bool isStillPlaced();
    static void setPlayNetType(unsigned type);
    void setStatusBar(bool hidden, std::optional<bool> lightContent);

    std::shared_ptr<OVPlayerView> m_playerView;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::View> m_backGroundView;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<OVWaitingView> m_waitingView;
    std::shared_ptr<ShareViewController> m_shareVC;
    bool m_left = false;
};
