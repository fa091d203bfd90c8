/*
 * Forms the base controller of the playing pages. On first access it builds a player view, a black
 * backing, a back button, waiting and failure overlays and a share page, and viewDidLoad stacks
 * them. While the page is shown it hides the navigation and status bars, registers notices and
 * sets the app's play network type to 2, then undoes all of this on disappearing, with the type
 * set to 0. startPlayerVideo checks the network state before starting or resuming the shared play
 * item. Push, H5 and Spotlight notices make the page wait until it is shown, leave after a delay
 * and then repost the notice.
 */
#include "app/playing/OVBasePlayerViewController.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVWebViewController.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"

namespace {

// Codes sent to the action log by playerBackAction, swipeBackAction and showShareViewController.
constexpr ActionLogEventType kActionBack = 175;
constexpr ActionLogEventType kActionSwipeBack = 158;
constexpr ActionLogEventType kActionShare = 179;

double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

ui::Color barColour()
{
    // An opaque light grey at 249 of 255 on each channel, set on the bar both on appearing and on
    // disappearing.
    return ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1);
}

} // namespace

OVBasePlayerViewController::OVBasePlayerViewController() = default;

OVBasePlayerViewController::~OVBasePlayerViewController() = default;

std::weak_ptr<OVBasePlayerViewController> OVBasePlayerViewController::weakBase()
{
    // shared_from_this needs the controller to be owned by a shared_ptr already. Blocks capture
    // this weak pointer so they do not keep the controller alive.
    return std::static_pointer_cast<OVBasePlayerViewController>(shared_from_this());
}

// ---- made on first access ----------------------------------------------------------------

std::shared_ptr<OVPlayerView> OVBasePlayerViewController::playerView()
{
    if (!m_playerView) {
        const double w = ViewScreenSizes::portraitWidth();
        // The player is full portrait width and as tall as the picture-cell metric.
        m_playerView = OVPlayerView::initWithFrame(ui::Rect(0, 0, w, key("BigVideoPicCell_pic_height")), 0, true);
        // The delegate is set only when the view is made, so a player rebuilt after
        // playerStopWhenDisappear gets it again here.
        m_playerView->delegate = std::static_pointer_cast<playerViewDelegate>(
            std::static_pointer_cast<OVBasePlayerViewController>(shared_from_this()));
    }
    return m_playerView;
}

std::shared_ptr<ui::View> OVBasePlayerViewController::backGroundView()
{
    if (!m_backGroundView) {
        const double w = ViewScreenSizes::portraitWidth();
        // The backing is black and 20 taller than the player.
        m_backGroundView = std::make_shared<ui::View>(ui::Rect(0, 0, w, key("BigVideoPicCell_pic_height") + 20));
        m_backGroundView->setBackgroundColor(ui::Color::rgba255(0, 0, 0));
    }
    return m_backGroundView;
}

std::shared_ptr<ui::Button> OVBasePlayerViewController::backButton()
{
    if (!m_backButton) {
        m_backButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // Normal and highlighted states get the same images, so the button does not change when
        // pressed.
        for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
            m_backButton->setImage(ui::Image::named("OVPlayer_nofullBack"), state);
            m_backButton->setBackgroundImage(ui::Image::named("player_circlebg"), state);
        }
        auto weak = weakBase();
        // The controller owns the button, and the button owns this target; a strong capture of the
        // controller would form a cycle.
        m_backButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->playerBackAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_backButton;
}

std::shared_ptr<OVLoadDataFailView> OVBasePlayerViewController::loadFailView()
{
    if (!m_loadFailView) {
        m_loadFailView = std::make_shared<OVLoadDataFailView>();
        // The overlay stays hidden until showLoadFailViewSttle.
        m_loadFailView->setHidden(true);
    }
    return m_loadFailView;
}

std::shared_ptr<OVWaitingView> OVBasePlayerViewController::waitingView()
{
    if (!m_waitingView) {
        m_waitingView = std::make_shared<OVWaitingView>();
        m_waitingView->setHidden(true);
    }
    return m_waitingView;
}

std::shared_ptr<ShareViewController> OVBasePlayerViewController::shareVC()
{
    if (!m_shareVC) {
        // Rotation and style are set once, when the share page is made.
        m_shareVC = ui::ViewController::make<ShareViewController>();
        m_shareVC->forbidAutoRotating = false;
        m_shareVC->style = 1;
    }
    // These three are reset on every access, so a caller's change to them lasts only until the
    // next shareVC() call.
    m_shareVC->defaultViewController = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    m_shareVC->shareType = 0;
    m_shareVC->isNoCopy = true;
    return m_shareVC;
}

// ---- life ---------------------------------------------------------------------------------

void OVBasePlayerViewController::setPlayNetType(unsigned type)
{
    // The type is stored app-wide: 2 on load and appearing, 0 after disappearing.
    AppDelegate::shared()->playNetType = type;
}

void OVBasePlayerViewController::setStatusBar(bool hidden, std::optional<bool> lightContent)
{
    ui::Window* window = view()->window();
    // Before the view is in a window, the app's window is used; with neither, nothing changes.
    if (!window)
        window = AppDelegate::shared()->window.get();
    if (!window)
        return;
    // Passing nullopt leaves the style as it is and sets only whether the bar is hidden.
    if (lightContent)
        window->setStatusBarStyle(*lightContent ? ui::StatusBarStyle::LightContent : ui::StatusBarStyle::Default);
    window->setStatusBarHidden(hidden);
}

void OVBasePlayerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    isBackAction = false;
    auto root = view();
    root->setBackgroundColor(ui::Color::rgba255(0, 0, 0));
    if (ui::Window* window = root->window())
        window->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    // Subviews are added back to front: backing, overlays, player, then the back button on top.
    // The overlays are brought to the front when shown.
    root->addSubview(backGroundView());
    root->addSubview(waitingView());
    root->addSubview(loadFailView());
    root->addSubview(playerView()->view());
    root->addSubview(backButton());
    waitingView()->setHidden(true);
    loadFailView()->setHidden(true);
    auto weak = weakBase();
    // The player's own back control leads to the same leave path as the button.
    playerView()->backClickBlock = [weak] {
        if (auto self = weak.lock())
            self->playerBackAction();
    };
    setPlayNetType(2);
    savePlayIndex = 0;
}

void OVBasePlayerViewController::updateSubViewsViewConstraints()
{
    const double side = key("Player_nav_height");
    auto root = view();
    backButton()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root);
        make.top.equalTo(*root);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
}

void OVBasePlayerViewController::viewWillAppear(bool animated)
{
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        // The bar is hidden without animation on appearing. On disappearing it comes back with the
        // caller's animated flag.
        nav->setNavigationBarHidden(true, false);
        if (auto bar = nav->navigationBar())
            bar->setBarTintColor(barColour());
    }
    setStatusBar(true, std::nullopt);
    // The dynamic cast yields null for a subclass that does not take the failure view's delegate
    // role, leaving the view without one.
    loadFailView()->loadFailDelegate = std::dynamic_pointer_cast<OVLoadDataFailViewDelegate>(shared_from_this());
    auto app = AppDelegate::shared();
    // The audio entry view is hidden only when the app already has a window.
    if (app->window)
        app->audioEnterView()->hiddenAnimation();
}

void OVBasePlayerViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    ViewControllerBase::registerNetStatusNotification(*this);
    setStatusBar(true, std::nullopt);
    setPlayNetType(2);
}

void OVBasePlayerViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    ui::endEditingEverywhere(false);
    // On leaving, the status bar is shown again and set to the default style.
    setStatusBar(false, false);
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        if (auto bar = nav->navigationBar())
            bar->setBarTintColor(barColour());
    }
    // The delegate is dropped while the page is away and set again on the next viewWillAppear.
    loadFailView()->loadFailDelegate.reset();
    ViewControllerBase::removeNetStatusNotification(*this);
    setPlayNetType(0);
}

// ---- shown states ---------------------------------------------------------------------------

void OVBasePlayerViewController::showLoadFailViewSttle(long style)
{
    auto fail = loadFailView();
    // Brought to the front so the overlay covers the player and the back button.
    view()->bringSubviewToFront(fail);
    fail->setFailStyle(style);
    fail->setHidden(false);
}

void OVBasePlayerViewController::hiddenLoadFailView()
{
    loadFailView()->setHidden(true);
}

void OVBasePlayerViewController::showWaitingView()
{
    auto waiting = waitingView();
    view()->bringSubviewToFront(waiting);
    waiting->setHidden(false);
}

void OVBasePlayerViewController::hiddenWaitingView()
{
    waitingView()->setHidden(true);
}

void OVBasePlayerViewController::showBackButtonBackGroungImag(bool show)
{
    // A null image clears only the circle background; the arrow image stays.
    auto image = show ? ui::Image::named("player_circlebg") : nullptr;
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted})
        backButton()->setBackgroundImage(image, state);
}

// ---- play -------------------------------------------------------------------------------------

void OVBasePlayerViewController::startPlayerVideo(bool resume)
{
    auto app = AppDelegate::shared();
    app->onlinePlayDate = base::Clock::current().now();
    isNeedResume = resume;
    // With networkStatus 1 and isNeedShow3GView set, nothing plays and the player shows state 0.
    // With the flag clear, a top message is shown and play goes on.
    if (app->networkStatus == 1) {
        if (app->isNeedShow3GView) {
            // The player's failure overlay offers mobile play.
            playerView()->setPlayState(0);
            return;
        }
        ui::TopMessage::show(kMobileNetworkMessage, ui::TopMessageType::Message);
    }
    // A resume goes ahead only while isNeedShow3GView is set. Since status 1 with that flag has
    // already returned, resumePlayForDemand runs only for other network states.
    if (!resume)
        startPlayMediaForDemand();
    else if (app->isNeedShow3GView)
        resumePlayForDemand();
}

void OVBasePlayerViewController::startPlayMediaForDemand()
{
    auto player = playerView();
    auto context = PlayItemInfo::shareObject();
    // A fresh start never resumes from a position.
    player->isResume = false;
    if (context->isAudioMode)
        player->playAudioWithObject(context->playVideo, false);
    else
        player->playVideoWithObject(context->playVideo, false);
}

void OVBasePlayerViewController::resumePlayForDemand()
{
    auto player = playerView();
    auto context = PlayItemInfo::shareObject();
    // Without a network or a play item, the player goes to state 0 and nothing plays.
    if (!DeviceInfo::isNetWorkAvaliable() || !context->playVideo) {
        player->setPlayState(0);
        return;
    }
    // While an ad plays, the stored start position and resume flag are left as they were.
    if (!player->isADPlaying()) {
        context->start = player->currentTime;
        // The play resumes only from a position past 0 that was not reached during an ad network
        // change. For example, currentTime 0 gives a fresh start even on this path.
        player->isResume = context->start > 0 && !player->isADingChangeNet;
    }
    if (context->isAudioMode)
        player->playAudioWithObject(context->playVideo, true);
    else
        player->playVideoWithObject(context->playVideo, true);
}

void OVBasePlayerViewController::playerStopWhenDisappear()
{
    // The status bar is shown again with its style kept, even when the player is kept below.
    setStatusBar(false, std::nullopt);
    // When isNeedNoGapVideo is set, the player and its view are left running in place.
    if (isNeedNoGapVideo)
        return;
    if (!m_playerView)
        return;
    m_playerView->deallocObject();
    // While audio plays, the view stays after deallocObject. Otherwise it is removed and dropped,
    // and the next playerView() call builds a new one.
    if (!OVAudioPlayerManager::shareObject()->isAudioPlaying()) {
        m_playerView->view()->removeFromSuperview();
        m_playerView.reset();
    }
}

// ---- leaving ----------------------------------------------------------------------------------

void OVBasePlayerViewController::playerBackAction()
{
    // Setting the flag first stops swipeBackAction from logging a swipe-back event for this same
    // leave.
    isBackAction = true;
    playerStopWhenDisappear();
    ViewControllerBase::popToRootViewController(*this, false, false);
    OVLogsObject::sendActionLogEventType(kActionBack);
    // In audio mode with paused audio, an extra audio play-info log is sent.
    if (PlayItemInfo::shareObject()->isAudioMode && OVAudioPlayerManager::shareObject()->isAudioPause())
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
}

void OVBasePlayerViewController::swipeBackAction(bool)
{
    // A player in full screen is not stopped by a swipe.
    if (!m_playerView || !m_playerView->isFullScreen)
        playerStopWhenDisappear();
    if (!isBackAction)
        OVLogsObject::sendActionLogEventType(kActionSwipeBack);
    if (PlayItemInfo::shareObject()->isAudioMode && OVAudioPlayerManager::shareObject()->isAudioPause())
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
}

// ---- sharing and the player's requests ----------------------------------------------------------

std::optional<std::string> OVBasePlayerViewController::shareAddressOf(const std::shared_ptr<base::Object>& item)
{
    // The first matching item type gives the address, and any other type gives nullopt. A push
    // payload counts only when it is a JSON object with a "url" string.
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(item))
        return home->meb_mUrl();
    if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item))
        return video->isTopic() ? video->topicShareURL() : video->mUrl();
    if (auto channel = std::dynamic_pointer_cast<OVLiveChannelInfo>(item))
        return channel->mUrl();
    if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(item))
        return push->payload.is_object() ? base::getOptString(push->payload, "url") : std::nullopt;
    if (auto audio = std::dynamic_pointer_cast<FMResourceInfo>(item))
        return audio->getAudioPlayUrl();
    return std::nullopt;
}

bool OVBasePlayerViewController::IsCanShareForcurrentPlayingInfo()
{
    auto address = shareAddressOf(PlayItemInfo::shareObject()->playVideo);
    return address && base::utf16Length(*address) > 5;
}

void OVBasePlayerViewController::showShareViewController()
{
    // When nothing can be shared, nothing is logged or shown.
    if (!IsCanShareForcurrentPlayingInfo())
        return;
    OVLogsObject::sendActionLogEventType(kActionShare);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    shareVC()->showAnimation();
}

void OVBasePlayerViewController::hiddenShareViewController()
{
    shareVC()->hideAnimation(true);
}

void OVBasePlayerViewController::showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& ad)
{
    auto page = ui::ViewController::make<OVWebViewController>();
    auto weak = weakBase();
    // When the landing page closes, play starts again only if the controller and its player still
    // exist.
    page->setWebBackClickBlock([weak] {
        auto self = weak.lock();
        if (!self || !self->m_playerView)
            return;
        self->m_playerView->isShowWebView = false;
        self->m_playerView->playVideo();
    });
    page->setContentModel(std::static_pointer_cast<base::Object>(ad));
    ViewControllerBase::pushViewController(*this, page, false);
}

void OVBasePlayerViewController::setSwipeBackEnabled(bool enabled)
{
    // Only an OVNavController has the drag-back flag; other navigation controllers are left
    // unchanged.
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()))
        nav->ov_canDragBack = enabled;
}

// ---- notices ----------------------------------------------------------------------------------

void OVBasePlayerViewController::showNetworkChangeAlert(const base::Notification&)
{
    // Status 1 always resumes. Status 2 resumes only while the player's failure view shows. The
    // video info is re-requested in every case.
    const int status = DeviceInfo::checkNetworkStatus();
    if (status == 1)
        startPlayerVideo(true);
    else if (status == 2 && m_playerView && m_playerView->isShowFailedView)
        startPlayerVideo(true);
    reTryRequestVideoInfo();
}

bool OVBasePlayerViewController::handleRemotePushNoti(const base::Notification& notification)
{
    // Push and H5 notices share the push delay; Spotlight uses its own.
    giveWay(notification, kPushLeaveDelay);
    return true;
}

bool OVBasePlayerViewController::launchAppFromH5(const base::Notification& notification)
{
    giveWay(notification, kPushLeaveDelay);
    return true;
}

bool OVBasePlayerViewController::handleSpotlightNoti(const base::Notification& notification)
{
    giveWay(notification, kSpotlightLeaveDelay);
    return true;
}

bool OVBasePlayerViewController::isStillPlaced()
{
    // A page no longer in a navigation stack or presented has nothing to leave, which ends both
    // the retries and the delayed leave.
    return navigationController() || presentingViewController();
}

void OVBasePlayerViewController::giveWay(const base::Notification& notification, double delay)
{
    auto weak = weakBase();
    // A shown page closes the share page without animation and leaves the list full screen. After
    // the delay it leaves, unless it has already left or is no longer placed.
    if (ViewControllerBase::isViewShow(*this)) {
        if (m_shareVC)
            m_shareVC->hideAnimation(false);
        if (m_playerView)
            m_playerView->minScreenActionIsEnd(false);
        // The notice is copied into the block so it can still be passed on after the delay.
        base::dispatch::after(delay, [weak, notification] {
            auto self = weak.lock();
            if (self && !self->m_left && self->isStillPlaced())
                self->removeViewController(notification);
        });
        return;
    }
    // Not shown: ask again shortly, but only while the screen is still somewhere to leave.
    if (m_left || !isStillPlaced())
        return;
    // Retries come every kRetryDelay while the page is hidden, keeping the original delay for when
    // it shows.
    base::dispatch::after(kRetryDelay, [weak, notification, delay] {
        if (auto self = weak.lock())
            self->giveWay(notification, delay);
    });
}

void OVBasePlayerViewController::removeViewController(const base::Notification& notification)
{
    // m_left is set before leaving, so other pending giveWay blocks, including one for the
    // reposted notice, do not leave a second time.
    m_left = true;
    playerBackAction();
    // The block holds no controller, so the notice is reposted even if the controller is freed by
    // then.
    base::dispatch::after(kRepostDelay, [notification] { sendNoti(notification); });
}

void OVBasePlayerViewController::sendNoti(const base::Notification& notification)
{
    base::NotificationCenter::defaultCenter().post(notification);
}
