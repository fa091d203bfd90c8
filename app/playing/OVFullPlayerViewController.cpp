/*
 * A landscape-only, full-screen player page for VR live, VR video, live and offline items. On load
 * it turns the style into a play model type and net type and stops audio playing elsewhere, unless
 * an offline row takes it over from the audio entry. It then fills the root view with the player
 * view, which is made on first use. The first appearance starts playback, and VR video first
 * fetches the item's info by guid. backAction destroys the player and dismisses the page; incoming
 * push, H5, spotlight and local notices make the page go back and post the notice again, with a
 * retry after a delay while it isn't showing.
 */
#include "app/playing/OVFullPlayerViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/OVBasePlayerViewController.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVNavController.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Task.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"

namespace {

// Action log event types sent by backAction and showShareViewController.
constexpr ActionLogEventType kFullActionBack = 175;
constexpr ActionLogEventType kFullActionShare = 179;

} // namespace

OVFullPlayerViewController::OVFullPlayerViewController() = default;

OVFullPlayerViewController::~OVFullPlayerViewController()
{
    if (m_infoTask)
        m_infoTask->cancel();
}

// Closures that can outlive the page (the back button, the retry timers) hold this weak pointer so
// they don't keep the page alive; the page must already be owned by a shared_ptr.
std::weak_ptr<OVFullPlayerViewController> OVFullPlayerViewController::weakSelf()
{
    return std::static_pointer_cast<OVFullPlayerViewController>(shared_from_this());
}

// Styles outside the four listed get nullopt, so viewDidLoad skips the model type and audio
// handling and viewDidAppear skips the log tags. For example, Live gives net type 2 with the tags
// "liveroom" and "play_live_h", and DownLoad gives net type 1.
std::optional<OVFullPlayerViewController::StyleSetup> OVFullPlayerViewController::setupForStyle(long style)
{
    switch (style) {
    case VRLive: return StyleSetup{static_cast<uint64_t>(PlayModelType::VRLive), 2, "vrlive", "play_vr"};
    case VRVideo: return StyleSetup{static_cast<uint64_t>(PlayModelType::VRVideo), 2, "vrvideo", "play_vr"};
    case Live: return StyleSetup{static_cast<uint64_t>(PlayModelType::Live), 2, "liveroom", "play_live_h"};
    case DownLoad: return StyleSetup{static_cast<uint64_t>(PlayModelType::DownLoad), 1, "video", "play_cache"};
    default: return std::nullopt;
    }
}

void OVFullPlayerViewController::setPlayObject(const base::Value& openItem)
{
    // startPlayMediaForDemand later copies this payload into the play context as the item to play.
    playObject = std::make_shared<PlayPushPayload>(openItem);
}

std::shared_ptr<OVPlayerView> OVFullPlayerViewController::playerView()
{
    // Built once at full device width with the height from the layout key, then stretched over the
    // root view by viewDidLoad's constraints. The delegate is made with the aliasing constructor,
    // so it shares the page's own control block.
    if (!m_playerView) {
        playerType = 1;
        const double width = base::DeviceProfile::current().pointWidth;
        m_playerView = OVPlayerView::initWithFrame(
            ui::Rect(0, 0, width, OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height")), playerType, true);
        auto self = std::static_pointer_cast<OVFullPlayerViewController>(shared_from_this());
        m_playerView->delegate = std::shared_ptr<playerViewDelegate>(self, self.get());
    }
    return m_playerView;
}

std::shared_ptr<ShareViewController> OVFullPlayerViewController::shareVC()
{
    // The sheet is made once, but its owner, share type and no-copy flag are set again on every
    // call.
    if (!m_shareVC) {
        m_shareVC = ui::ViewController::make<ShareViewController>();
        m_shareVC->forbidAutoRotating = false;
        m_shareVC->style = 1;
    }
    m_shareVC->defaultViewController = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    m_shareVC->shareType = 0;
    m_shareVC->isNoCopy = true;
    return m_shareVC;
}

unsigned OVFullPlayerViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskLandscapeLeft | ui::InterfaceOrientationMaskLandscapeRight;
}

void OVFullPlayerViewController::setPanBackInstalled(bool installed)
{
    // Does nothing without an OVNavController or its recognizer. It checks whether the recognizer
    // is present first, so it is never added twice or removed when absent. Passed false on load
    // and appear so the swipe-back gesture can't drag the player, and true on leaving.
    auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController());
    if (!nav || !nav->recognizer)
        return;
    auto root = nav->view();
    const auto& present = root->gestureRecognizers();
    const bool there = std::find(present.begin(), present.end(), nav->recognizer) != present.end();
    if (installed && !there)
        root->addGestureRecognizer(nav->recognizer);
    else if (!installed && there)
        root->removeGestureRecognizer(nav->recognizer.get());
}

// ---- life -------------------------------------------------------------------------------------

void OVFullPlayerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    isBackAction = false;
    isFirstShow = true;
    auto app = AppDelegate::shared();
    auto context = PlayItemInfo::shareObject();
    if (auto setup = setupForStyle(style)) {
        // Audio left playing from elsewhere stops, unless an offline row takes it over.
        const bool takingOver = style == DownLoad && app->isFromAudioEnter;
        auto audio = OVAudioPlayerManager::shareObject();
        if (!takingOver && context->isAudioMode && audio->isAudioPlaying()) {
            audio->stop();
            context->playVideo.reset();
        }
        auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(playObject);
        // An offline row that is an FM item plays as FMDownLoad and is tagged "fm_dload" instead
        // of getting the style's model type.
        if (style == DownLoad && row && row->isFM()) {
            context->setModelType(PlayModelType::FMDownLoad);
            OVLogsObject::shareObject()->audioTag = "fm_dload";
        } else {
            context->setModelType(setup->modelType);
        }
        // viewWillDisappear sets this back to 0.
        app->playNetType = setup->playNetType;
    }
    auto root = view();
    root->setBackgroundColor(ui::Color::rgba255(0, 0, 0));
    auto player = playerView();
    root->addSubview(player->view());
    auto weak = weakSelf();
    player->backClickBlock = [weak] {
        if (auto self = weak.lock())
            self->backAction();
    };
    // The player covers the whole root view, which has a black background.
    player->view()->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*root); });
    setPanBackInstalled(false);
}

void OVFullPlayerViewController::viewWillAppear(bool animated)
{
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    if (ui::Window* window = view()->window())
        window->setStatusBarHidden(true);
    auto app = AppDelegate::shared();
    if (app->window)
        app->audioEnterView()->hiddenAnimation();
    // viewDidLoad has already read this flag for the takeover check, so clearing it here doesn't
    // affect the current page.
    app->isFromAudioEnter = false;
}

void OVFullPlayerViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    ViewControllerBase::registerNetStatusNotification(*this);
    auto app = AppDelegate::shared();
    const double now = base::Clock::current().now();
    app->livePlayDate = now;
    app->onlinePlayDate = now;
    // Only the first appearance starts playback, either by resuming audio from the audio entry or
    // through startPlayerVideo. Later appearances only tell the existing player it is visible
    // again.
    if (isFirstShow) {
        if (isFromAudioEnter)
            playerView()->playAudioFromAudioEnter();
        else
            startPlayerVideo();
        isFromAudioEnter = false;
    } else if (m_playerView) {
        m_playerView->setIsViewShowing(true);
    }
    isFirstShow = false;
    if (auto setup = setupForStyle(style)) {
        IntelligentLogInfo::setPlayItemInfoIntelTag(setup->intelTag, false);
        OVLogsObject::beginShowPage(setup->pageId);
    }
    setPanBackInstalled(false);
}

void OVFullPlayerViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::removeNetStatusNotification(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    if (ui::Window* window = view()->window())
        window->setStatusBarHidden(false);
    // After backAction the player has already been destroyed, so only other departures mark it
    // hidden.
    if (!isBackAction && m_playerView)
        m_playerView->setIsViewShowing(false);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    AppDelegate::shared()->playNetType = 0;
    // Puts the default "video" tag back, replacing the style's tag set on appear.
    IntelligentLogInfo::setPlayItemInfoIntelTag("video", true);
    setPanBackInstalled(true);
}

// ---- play -------------------------------------------------------------------------------------

void OVFullPlayerViewController::startPlayerVideo()
{
    auto app = AppDelegate::shared();
    // On mobile network (status 1) a non-offline item either waits, if the mobile-network view is
    // needed (the item goes into the play context and the player into state 0), or plays after a
    // top message.
    if (style != DownLoad && app->networkStatus == 1) {
        if (app->isNeedShow3GView) {
            PlayItemInfo::shareObject()->playVideo = playObject;
            playerView()->setPlayState(0);
            return;
        }
        ui::TopMessage::show(kMobileNetworkMessage, ui::TopMessageType::Message);
    }
    startPlayMediaForDemand();
}

void OVFullPlayerViewController::startPlayMediaForDemand()
{
    auto context = PlayItemInfo::shareObject();
    // The log status is reset only when the context already held an item.
    if (context->playVideo)
        playerView()->setLogStatus(0);
    // VR video with a non-empty guid asks for fresh info first. Each new request and each
    // backAction raises m_infoRequest, so an older reply returns at once. For example, request 3
    // is sent, backAction raises the counter to 4, and reply 3 is ignored. A reply with no info
    // falls back to the open item in state 0 rather than playing.
    if (style == VRVideo && guid && !guid->empty()) {
        if (m_infoTask)
            m_infoTask->cancel();
        const unsigned request = ++m_infoRequest;
        auto self = std::static_pointer_cast<OVFullPlayerViewController>(shared_from_this());
        m_infoTask = CommonNetwork::requestVideoInfoWithGUID(*guid, "", true,
                                                             [self, request](std::shared_ptr<OVVideoInfo> info) {
                                                                 if (request != self->m_infoRequest)
                                                                     return;
                                                                 self->m_infoTask.reset();
                                                                 // A reply that arrives after the page started going
                                                                 // back, or after its player is gone, changes
                                                                 // nothing.
                                                                 if (self->isBackAction || !self->m_playerView)
                                                                     return;
                                                                 auto context = PlayItemInfo::shareObject();
                                                                 if (info) {
                                                                     context->playVideo = info;
                                                                     self->playCurrentItem();
                                                                 } else {
                                                                     context->playVideo = self->playObject;
                                                                     self->m_playerView->setPlayState(0);
                                                                 }
                                                             });
        return;
    }
    context->playVideo = playObject;
    playCurrentItem();
}

void OVFullPlayerViewController::playCurrentItem()
{
    // The mode of the play context, not the style, decides between the audio and the video call.
    auto context = PlayItemInfo::shareObject();
    if (context->isAudioMode)
        playerView()->playAudioWithObject(context->playVideo, false);
    else
        playerView()->playVideoWithObject(context->playVideo, false);
}

// ---- leaving ----------------------------------------------------------------------------------

void OVFullPlayerViewController::backAction()
{
    // Set first so a pending info reply and the giveWay retry timers stop acting on the page.
    isBackAction = true;
    ++m_infoRequest;
    if (auto task = std::move(m_infoTask))
        task->cancel();
    // The player is torn down and removed before the dismissal starts.
    if (m_playerView) {
        m_playerView->deallocObject();
        m_playerView->view()->removeFromSuperview();
        m_playerView.reset();
    }
    OVLogsObject::sendActionLogEventType(kFullActionBack);
    auto nav = navigationController();
    // The navigation controller is dismissed when there is one, otherwise the page itself; once
    // the dismissal ends, the status bar is shown again if the app has a window.
    std::shared_ptr<ui::ViewController> presented = nav
        ? std::static_pointer_cast<ui::ViewController>(nav)
        : std::static_pointer_cast<ui::ViewController>(shared_from_this());
    presented->dismissViewController(true, [] {
        if (auto app = AppDelegate::shared(); app && app->window)
            app->window->setStatusBarHidden(false);
    });
}

// ---- sharing ------------------------------------------------------------------------------------

void OVFullPlayerViewController::showShareViewController()
{
    // When the current item can't be shared, no log is sent and no sheet appears.
    if (!OVBasePlayerViewController::IsCanShareForcurrentPlayingInfo())
        return;
    OVLogsObject::sendActionLogEventType(kFullActionShare);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    shareVC()->showAnimation();
}

void OVFullPlayerViewController::hiddenShareViewController()
{
    shareVC()->hideAnimation(true);
}

// ---- notices ------------------------------------------------------------------------------------

bool OVFullPlayerViewController::giveWay(const base::Notification& notification)
{
    // Every path returns true. A showing page goes back and posts the notice again; a page that is
    // already going back drops it; otherwise it tries again after kRetryDelay until one of those
    // holds or the page is gone.
    auto weak = weakSelf();
    if (ViewControllerBase::isViewShow(*this)) {
        removeViewController(notification);
        return true;
    }
    if (isBackAction)
        return true;
    base::dispatch::after(kRetryDelay, [weak, notification] {
        if (auto self = weak.lock())
            self->giveWay(notification);
    });
    return true;
}

bool OVFullPlayerViewController::handleRemotePushNoti(const base::Notification& notification)
{
    return giveWay(notification);
}

bool OVFullPlayerViewController::launchAppFromH5(const base::Notification& notification)
{
    return giveWay(notification);
}

bool OVFullPlayerViewController::handleSpotlightNoti(const base::Notification& notification)
{
    return giveWay(notification);
}

bool OVFullPlayerViewController::handleLocalNoti(const base::Notification& notification)
{
    return giveWay(notification);
}

void OVFullPlayerViewController::removeViewController(const base::Notification& notification)
{
    // The share sheet is hidden without animation, and the notice is posted again after
    // kRepostDelay, once the dismissal has begun.
    if (m_shareVC)
        m_shareVC->hideAnimation(false);
    backAction();
    base::dispatch::after(kRepostDelay,
                          [notification] { base::NotificationCenter::defaultCenter().post(notification); });
}

void OVFullPlayerViewController::showNetworkChangeAlert(const base::Notification&)
{
    // A network change retries playback only when the mobile-network view flag is set, and never
    // for offline items.
    if (AppDelegate::shared()->isNeedShow3GView && style != DownLoad)
        startPlayerVideo();
}
