/*
 * Builds a player view that stacks a video layer under a control layer, and keeps the screen from
 * locking while any such player exists. initWithFrame creates the views and pins them with
 * constraints. It then activates the playback audio session and subscribes to lifecycle, volume,
 * network and orientation notifications. Last, it starts a 0.1-second timer that orients the view
 * once a host has inserted it. The lifecycle handlers pause or restore play through the play
 * state, except in audio mode. Pending item loads and ad requests can be cancelled, and the
 * destructor undoes every hold, observer and timer.
 */
#include "app/player/OVPlayerView.h"

#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVADConfigVideo.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/Task.h"
#include "platform/services/IdleTimer.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {
constexpr long kControlViewTag = 1000000;
} // namespace

namespace {
// Players made and not yet torn down.
int g_idleTimerHolds = 0;
} // namespace

OVPlayerView::OVPlayerView() = default;

// The m_holdsIdleTimer guard makes repeated calls with the same value do nothing, so each player
// moves the shared count by at most one. For example, with two players holding, the count is 2;
// releasing one leaves 1, so the idle timer stays disabled.
void OVPlayerView::holdIdleTimer(bool hold)
{
    if (hold == m_holdsIdleTimer)
        return;
    m_holdsIdleTimer = hold;
    g_idleTimerHolds += hold ? 1 : -1;
    // The timer comes back on only when the last player goes: a page's player torn down
    // while the feed's still plays leaves the screen awake.
    services::IdleTimer::shared().setIdleTimerDisabled(g_idleTimerHolds > 0);
}

// The idle-timer hold is released first, then the notification observers, the superview timer,
// both stall timers, the time-out timer, the player timer and the remaining observers are removed.
OVPlayerView::~OVPlayerView()
{
    holdIdleTimer(false);
    removeOVPlayerNotification();
    removeListenNotifiation();
    removeSuViewtimer();
    stopStallTimer(m_bNtimer);
    stopStallTimer(m_ratetimer);
    stopTimeOutTimer();
    removePlayerTimer();
    removeObserver();
}

// The player is created with make_shared before registerNotifications runs, because that step
// calls shared_from_this, which needs an owning shared_ptr.
std::shared_ptr<OVPlayerView> OVPlayerView::initWithFrame(const ui::Rect& frame, int64_t playerType, bool autoPlay)
{
    auto player = std::make_shared<OVPlayerView>();
    auto view = ui::View::make();
    view->setFrame(frame);
    player->setView(view);
    // the screen does not lock while a player is in use
    player->holdIdleTimer(true);
    player->contentView = ui::View::make();
    player->contentView->setFrame(frame);
    player->isCommenting = false;
    player->isNeedNext = false;

    player->registerAudioSession();
    player->registerNotifications();

    view->setBackgroundColor(ui::Color::black());
    player->playerType = playerType;
    player->autoPlay = autoPlay;
    player->orgFrame = frame;
    view->setClipsToBounds(true);

    view->addSubview(player->contentView);
    // The content view and the control layer are both pinned to the view's edges. The control
    // layer is added second, so it sits above the video.
    player->contentView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(view); });
    auto control = player->controlView();
    view->addSubview(control);
    control->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(view); });

    // A playerType of 1 starts the player in full screen; any other value starts it inline.
    player->isFullScreen = playerType == 1;
    control->setIsFullScreen(player->isFullScreen);
    player->orientation = static_cast<int64_t>(ui::Orientation::shared().statusBarOrientation());

    player->ADTotalTime = 0;
    OVADConfigVideo::shareInstance()->setOpenFirst(true);

    player->isViewShowing = true;
    player->isPauseByUser = false;
    player->continueNum = 0;
    player->continueDate = base::Clock::current().now();
    player->durTime = 0;
    player->isManualDealloc = false;
    player->isSendBackGroundLog = false;
    player->logInfo = std::make_shared<VideoLogInfo>();
    if (auto window = ui::Window::keyWindow()) {
        player->saveStatusBarHidden = window->statusBarHidden();
        player->saveStatusBarStyle = static_cast<int>(window->statusBarStyle());
    }
    player->addListenNotifiation();
    // Once the host has put the view in place, the player takes its frame and orientation.
    std::weak_ptr<OVPlayerView> weak = player;
    // The repeating timer captures only a weak pointer, so it does not keep the player alive.
    // While the view has no superview, each tick does nothing.
    player->m_suViewTimer = base::Timer::scheduled(0.1, true, [weak](base::Timer&) {
        auto self = weak.lock();
        if (self && self->view()->superview())
            self->orientationView();
    });
    return player;
}

void OVPlayerView::resetPlayerViewFrame(const ui::Rect& frame)
{
    view()->setFrame(frame);
    orgFrame = frame;
    view()->setNeedsUpdateConstraints();
}

// An unchanged title returns early, so the control layer's title is set only on a real change.
void OVPlayerView::setVideoTitle(const std::string& title)
{
    if (title == m_videoTitle)
        return;
    m_videoTitle = title;
    controlView()->setNavTitle(title);
}

// The layer is created lazily, once, with the player as its weak delegate. Every call, including
// those from layout, also unhides the play button.
std::shared_ptr<PlayerControlLayer> OVPlayerView::controlView()
{
    if (!m_controlView) {
        m_controlView = PlayerControlLayer::make();
        m_controlView->setTag(kControlViewTag);
        m_controlView->delegate = weak_from_this();
    }
    m_controlView->setPlayButtonHidden(false);
    return m_controlView;
}

// The origin is always 0,0. Full screen takes the whole screen's bounds; inline play takes the
// screen width and the height stored under the layout key. The same rect is given to the video
// layer, the content view and the controls.
void OVPlayerView::userUpdateLayoutSubviews()
{
    double width = 0;
    double height = 0;
    if (isFullScreen) {
        auto bounds = ui::Screen::main().bounds();
        width = bounds.size.width;
        height = bounds.size.height;
    } else {
        width = ui::Screen::main().bounds().size.width;
        height = OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
    }
    ui::Rect rect{{0, 0}, {width, height}};
    if (playerLayer)
        playerLayer->setFrame(rect);
    contentView->setFrame(rect);
    controlView()->setFrame(rect);
}

// The first player builds an aspect-fit layer inside the content view and lays it out. Later calls
// only swap the player on the existing layer.
void OVPlayerView::setPlayer(const std::shared_ptr<OVQueuePlayer>& player)
{
    if (!playerLayer) {
        playerLayer = media::PlayerLayer::make(player);
        playerLayer->setVideoGravity(media::PlayerLayer::VideoGravity::ResizeAspect);
        playerLayer->setFrame(contentView->bounds());
        contentView->addSubview(playerLayer);
        userUpdateLayoutSubviews();
    } else {
        playerLayer->setPlayer(player);
    }
}

void OVPlayerView::registerAudioSession()
{
    auto session = media::AudioSession::sharedInstance();
    session->setCategory(media::AudioSessionCategoryPlayback);
    session->setActive(true);
    session->setPreferredIOBufferDuration(0.1);
}

// Earlier observers are removed first, so calling this twice never registers handlers twice. Each
// handler runs only while the player is still alive.
void OVPlayerView::registerNotifications()
{
    removeOVPlayerNotification();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    auto add = [&](const char* name, void (OVPlayerView::*handler)()) {
        m_notificationTokens.push_back(center.addObserver(name, [weak, handler](const base::Notification&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        }));
    };
    add(kApplicationDidBecomeActiveNotification, &OVPlayerView::becomeActiveAction);
    add(kApplicationDidEnterBackgroundNotification, &OVPlayerView::didEnterBackground);
    add(kApplicationWillResignActiveNotification, &OVPlayerView::willOVPlayerResignActive);
    add(kApplicationWillEnterForegroundNotification, &OVPlayerView::willEnterForeground);
    add(kDidChangeVolumeNotification, &OVPlayerView::volumeChange);
    add(kNetworkChangedReachableViaNoNetNotification, &OVPlayerView::netWorkDidChange);
    add(ui::kDidChangeStatusBarOrientationNotification, &OVPlayerView::statusBarOrientationChange);
}

void OVPlayerView::removeOVPlayerNotification()
{
    auto& center = base::NotificationCenter::defaultCenter();
    for (uint64_t token : m_notificationTokens)
        center.removeObserver(token);
    m_notificationTokens.clear();
}

namespace {
bool isLiveOrVRLive()
{
    return PlayItemInfo::isPlayLiveType() || PlayItemInfo::isPlayVRType();
}
} // namespace

// In audio mode the audio manager drives playback, so the view leaves these events alone. Play
// returns to Ready only when the user did not pause, no web view is shown and the view is showing.
// For live or VR live with no network, the later Failed overrides that Ready.
void OVPlayerView::becomeActiveAction()
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        return;
    isEnterBackground = false;
    setLogStatus(PlayLogStatusActive);
    if (!isPauseByUser && !isShowWebView && isViewShowing)
        setPlayState(PlayerPlayStateReady);
    if (isLiveOrVRLive() && !DeviceInfo::isNetWorkAvaliable())
        setPlayState(PlayerPlayStateFailed);
}

void OVPlayerView::didEnterBackground()
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        return;
    isEnterBackground = true;
    setLogStatus(PlayLogStatusBackground);
    // isPauseByUser is passed through as it stands, so a pause caused by the background is not
    // recorded as a user pause.
    pauseWithIsUser(isPauseByUser);
}

void OVPlayerView::willOVPlayerResignActive()
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        return;
    isEnterBackground = true;
    pauseWithIsUser(isPauseByUser);
}

void OVPlayerView::willEnterForeground()
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        return;
    // On return to the foreground the status bar is hidden again.
    if (auto window = view()->window())
        window->setStatusBarHidden(true);
    isEnterBackground = false;
}

void OVPlayerView::volumeChange()
{
    // Any change of volume unmutes a muted player.
    if (videoPlayer && videoPlayer->isMuted())
        videoPlayer->setMuted(false);
}

void OVPlayerView::netWorkDidChange()
{
    if (isLiveOrVRLive() && !DeviceInfo::isNetWorkAvaliable())
        setPlayState(PlayerPlayStateFailed);
}

void OVPlayerView::cancelVideoPlayerItem()
{
    // The cache value is reset even when there is no player. Cancelling the current item's asset
    // loading stops its network reads after the pause.
    cacheValue = 0;
    if (videoPlayer) {
        videoPlayer->pause();
        if (auto item = videoPlayer->currentItem())
            item->asset()->cancelLoading();
    }
}

void OVPlayerView::addRequestOperation(const std::shared_ptr<net::Task>& task)
{
    if (task)
        adRquestOPArray.push_back(task);
}

void OVPlayerView::cancelRequestOperation()
{
    // The tasks are moved to a local list before cancelling, so the loop never walks the member
    // vector, which is left empty and can take new requests meanwhile.
    auto tasks = std::move(adRquestOPArray);
    adRquestOPArray.clear();
    for (auto& task : tasks)
        task->cancel();
}
