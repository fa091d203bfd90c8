/*
 * Declares the live tab's root controller, which plays one channel in an inline player above a
 * recommendation list headed by a channel strip. The tab bar reaches it through the TabRootScreen
 * setters and play requests, while the player, the list and the strip call back through their
 * delegate overrides. Notifications arrive through the ViewControllerBase observer roles.
 * Channels, recommendations and current bills are held as optional vectors, and each request
 * method has a matching after… method that takes the reply or page.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVTableView.h"
#include "app/live/OVLiveChannelCollectView.h"
#include "app/live/OVLiveRecomTableView.h"
#include "app/player/playerViewDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/NotificationCenter.h"

// These types are only named through std::shared_ptr or references here, so forward declarations
// are enough and their headers stay out of every includer.
class OVCurrentLiveScheduleInfo;
class OVLiveBillController;
class OVLiveChannelInfo;
class OVLiveRecommendInfo;
class OVPlayerView;
class ShareViewController;
namespace net {
class Task;
}
namespace ui {
class Button;
}

// The live tab's root: the channel playing in the inline player at the top, and under it
// the recommendation list whose header is the channel strip. The player lives from one
// appearance to the next disappearance. Main thread only.
class OVLiveViewController : public OrvelBaseViewController,
                             public TabRootScreen,
                             public playerViewDelegate,
                             public OVTableRequestDelegate,
                             public OVLiveRecomTableViewDelegate,
                             public OVLiveChannelCollectViewDelegate,
                             public ViewControllerBase::Observer,
                             public ViewControllerBase::EntryObserver {
public:
    OVLiveViewController();
    ~OVLiveViewController() override;

    // Installs the screen as the third tab's root.
    static void install();

    // ---- TabRootScreen ----
    void setLiveFrom(long from) override { liveFrom = from; }
    // The TabRootScreen setters only store their argument in the public fields below; nothing
    // plays until one of the livePlayWhen… methods runs.
    void setLiveChannelId(const std::string& channelId) override { liveChannelId = channelId; }
    void livePlayWhenLiveFromPush() override;
    void refreshLiverecommendInfos() override;
    void setIsStopFull(bool stop) override { isStopFull = stop; }
    // Reports m_isFullScreen as last stored, so it stays false until something in the controller
    // sets it.
    bool isFullScreen() const override { return m_isFullScreen; }

    // These fields are public, so they can be written either through the setters above or
    // directly, with the same effect.
    long liveFrom = 0;
    std::string liveChannelId;
    bool isStopFull = false;
    bool isShowBilling = false;
    bool isBackFromWeb = false;
    long playingIndex = 0;
    // An empty optional means nothing has been received yet, which is distinct from a reply that
    // came back with an empty list.
    std::optional<std::vector<std::shared_ptr<OVLiveChannelInfo>>> liveChannels;
    std::optional<std::vector<std::shared_ptr<OVLiveRecommendInfo>>> liveRecommendInfos;
    std::optional<std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>> currentLiveBills;
    std::optional<std::string> requestPosition;
    std::shared_ptr<net::Task> task;

    std::shared_ptr<ui::Button> searchButton();
    // Unlike the non-const accessors beside it, this one returns the member as it stands, so it
    // yields null whenever m_playerView is unset.
    std::shared_ptr<OVPlayerView> playerView() const { return m_playerView; }
    std::shared_ptr<OVLiveRecomTableView> liveRecomTableView();
    std::shared_ptr<OVLiveChannelCollectView> liveChannelView();
    // Like playerView, this one hands back the stored pointer without building anything, so
    // callers must handle null.
    std::shared_ptr<OVLiveBillController> billController() const { return m_billController; }
    std::shared_ptr<ShareViewController> shareVC();

    // ---- what the player, the list and the strip call ----
    void showProgrammeView() override;
    void showShareViewController() override;
    void refreshMoreloadData() override;
    void refreshRecommendLiveInfoForOVLiveRecomTableView(OVLiveRecomTableView& view) override;
    void liveRecomTableView(OVLiveRecomTableView& view, const ui::IndexPath& indexPath) override;
    void liveChannelCollectView(OVLiveChannelCollectView& view, const ui::IndexPath& indexPath) override;
    void showNetworkChangeAlert(const base::Notification& notification) override;
    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;

    void livePlayWhenLiveFromNone();
    void livePlayWhenLiveFromHome();
    void livePlayWhenLiveFromAudioEnter();
    void requestOrvelLiveChannelInfo();
    void afterRequestLiveChannelInfo(const std::vector<std::shared_ptr<OVLiveChannelInfo>>& reply);
    void requestRecommendLiveInfoPositionId(const std::optional<std::string>& positionId);
    void afterLoadRecommendLiveInfo(const std::vector<std::shared_ptr<OVLiveRecommendInfo>>& page, bool success);
    void requestCurrentLiveBills();
    void startPlayVideo();
    void getCurrentLiveBillForShare();
    void showBillController();
    void hiddenBillController();
    void afterPlayerViewChangeFrame(bool fullScreen);
    void afterTransitionFrameParse(int kind);
    void showSearchAction();

    // Rotation follows isStopFull inversely: after setIsStopFull(true) this returns false, and
    // with the default false it returns true.
    bool shouldAutorotate() const override { return !isStopFull; }
    unsigned supportedInterfaceOrientations() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // A non-owning handle to this controller, for callbacks that must not keep it alive after the
    // tab lets it go.
    std::weak_ptr<OVLiveViewController> weakSelf();
    void initViews();
    void reSetSubViews();
    std::shared_ptr<OVPlayerView> makePlayerView();
    // The channel's index, or -1; ids compared without regard to case.
    long indexOfChannelId(const std::string& channelId) const;
    bool selectChannelId(const std::string& channelId);
    void clampPlayingIndex();
    std::shared_ptr<OVLiveChannelInfo> playingChannel() const;
    // The kind argument is an int chosen by the caller; the three public notification handlers
    // share this one path.
    void routeNotification(const base::Notification& notification, int kind);

    std::shared_ptr<ui::Button> m_searchButton;
    std::shared_ptr<OVPlayerView> m_playerView;
    std::shared_ptr<OVLiveRecomTableView> m_liveRecomTableView;
    std::shared_ptr<OVLiveChannelCollectView> m_liveChannelView;
    std::shared_ptr<OVLiveBillController> m_billController;
    std::shared_ptr<ShareViewController> m_shareVC;
    // Keeps a copy of the notification being handled, and stays empty when there is none.
    std::optional<base::Notification> m_currentNotification;
    // Backs isFullScreen(); the controller starts in the inline, not full-screen, layout.
    bool m_isFullScreen = false;
    // A "vrlive" push tore the player down already; the next disappearance skips it.
    bool m_disappeared = false;
};
