/*
 * Runs the live tab: a player across the top, a strip of live channels, and a list of recommended
 * live events under it. Channels and recommendations are read from the local store first and then
 * requested again; each reply is reread from the store and pushed into the strip or the list.
 * Every appearance builds a fresh player, and liveFrom (home, push, audio entry or none) decides
 * in viewDidAppear which channel plays. The flag isStopFull, together with m_disappeared,
 * isBackFromWeb and requestPosition, carries state between appearance, play start, notification
 * routing and paging, so the order of these calls matters.
 */
#include "app/live/OVLiveViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/live/LivePublisherTime.h"
#include "app/live/OVLiveBillController.h"
#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVWebViewController.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/base/Value.h"
#include "platform/net/Task.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Event ids passed to OVLogsObject::sendActionLogEventType, one for each kind of user action
// logged below.
constexpr ActionLogEventType kActionLiveItem = 33;
constexpr ActionLogEventType kActionLiveEpg = 36;
constexpr ActionLogEventType kActionSearchEntry = 176;
constexpr ActionLogEventType kActionPullMore = 178;
constexpr ActionLogEventType kActionShare = 179;

// Top messages: the first when there is no network and no stored recommendations; the second when
// networkStatus is 1 and the 3G view is not required.
const char* const kNoNetworkMessage = "网络未连接，请检查网络设置";
const char* const kMobileNetworkMessage = "您正在使用运营商网络";

double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// Takes the larger of the two point dimensions, so the result is the same in either orientation.
double portraitHeight()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointWidth < p.pointHeight ? p.pointHeight : p.pointWidth;
}

// The list fills the height left under the picture after the fixed 64 and 49 are taken off; e.g. a
// 667-point height with a 211-point picture gives 667 - 64 - 49 - 211 = 343.
double tableHeight()
{
    return portraitHeight() - 64 - 49 - key("BigVideoPicCell_pic_height");
}

// Each byte goes through unsigned char before std::tolower, because a negative char value passed
// to tolower is undefined; only bytes that the current C locale maps are changed.
std::string lower(const std::string& text)
{
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

OVLiveViewController::OVLiveViewController()
{
    isStopFull = true;
}

// Cancels any pending recommendation request, releases the player and hides the bill panel. None
// of these steps depends on the screen having appeared.
OVLiveViewController::~OVLiveViewController()
{
    if (task)
        task->cancel();
    if (m_playerView)
        m_playerView->deallocObject();
    if (m_billController)
        m_billController->hiddenBillViewAnimation();
}

// Registers a maker for the Live tab's root screen; the controller is built through make, so it is
// owned by a shared_ptr before weakSelf is used.
void OVLiveViewController::install()
{
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Live,
                                               [] { return ui::ViewController::make<OVLiveViewController>(); });
}

// shared_from_this needs an existing shared owner, so this and the lazy getters that call it must
// not run during construction.
std::weak_ptr<OVLiveViewController> OVLiveViewController::weakSelf()
{
    return std::dynamic_pointer_cast<OVLiveViewController>(shared_from_this());
}

unsigned OVLiveViewController::supportedInterfaceOrientations() const
{
    // isStopFull narrows the mask to a single value. It is true from construction, after
    // viewDidLoad, after disappearance and while a notification is being routed, and false from
    // viewWillAppear and afterTransitionFrameParse.
    return isStopFull ? 2u : 30u;
}

// ---- made on first access ----------------------------------------------------------------------

std::shared_ptr<ui::Button> OVLiveViewController::searchButton()
{
    if (!m_searchButton) {
        m_searchButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_searchButton->setFrame(ui::Rect(0, 1, 38, 38));
        for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted})
            m_searchButton->setImage(ui::Image::named("navigation_search"), state);
        // The button is owned by the controller, so a strong capture here would form a cycle; the
        // weak capture drops taps once the screen is gone.
        auto weak = weakSelf();
        m_searchButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->showSearchAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_searchButton;
}

std::shared_ptr<OVLiveRecomTableView> OVLiveViewController::liveRecomTableView()
{
    if (!m_liveRecomTableView) {
        // The list starts directly under the picture, and the controller is handed over as both
        // its request delegate and its recommendation delegate.
        const double top = key("BigVideoPicCell_pic_height");
        m_liveRecomTableView = OVLiveRecomTableView::initWithFrame(
            ui::Rect(0, top, ViewScreenSizes::portraitWidth(), tableHeight()), ui::TableViewStyle::Grouped,
            std::static_pointer_cast<OVTableRequestDelegate>(weakSelf().lock()));
        m_liveRecomTableView->recomLiveDelegate =
            std::static_pointer_cast<OVLiveRecomTableViewDelegate>(weakSelf().lock());
    }
    return m_liveRecomTableView;
}

std::shared_ptr<OVLiveChannelCollectView> OVLiveViewController::liveChannelView()
{
    if (!m_liveChannelView) {
        m_liveChannelView = OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
            ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), key("Live_channel_height")));
        m_liveChannelView->liveCollectDelegate =
            std::static_pointer_cast<OVLiveChannelCollectViewDelegate>(weakSelf().lock());
    }
    return m_liveChannelView;
}

std::shared_ptr<ShareViewController> OVLiveViewController::shareVC()
{
    // The style fields are set once. The presenting controller, share type and no-copy flag are
    // set again on every access.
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

std::shared_ptr<OVPlayerView> OVLiveViewController::makePlayerView()
{
    // Each player spans the width and the picture height. The delegate is the controller, so its
    // callbacks reach this screen.
    auto player = OVPlayerView::initWithFrame(
        ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), key("BigVideoPicCell_pic_height")), 0, true);
    player->delegate = std::static_pointer_cast<playerViewDelegate>(weakSelf().lock());
    return player;
}

// ---- construction -------------------------------------------------------------------------------

void OVLiveViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgba255(0, 0, 0));
    // Stored channels are used as they are; the channel list is requested only when the store has
    // none.
    auto channels = OVLiveChannelInfo::getRecommendLiveChannels();
    if (!channels.empty())
        liveChannels = channels;
    else
        requestOrvelLiveChannelInfo();
    auto stored = OVLiveRecommendInfo::getAllOVLiveRecommendInfo();
    if (!stored.empty())
        liveRecommendInfos = stored;
    // The first page of recommendations is always requested, even when stored records are shown,
    // so the list is refreshed on load.
    requestRecommendLiveInfoPositionId(std::nullopt);
    initViews();
    isStopFull = true;
}

void OVLiveViewController::initViews()
{
    titleLabel()->setText("直播");
    navigationItem()->setTitleView(titleLabel());
    auto holder = std::make_shared<ui::View>(ui::Rect(0, 0, 38, 39));
    holder->addSubview(searchButton());
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-20), ui::BarButtonItem::withCustomView(holder)});

    m_playerView = makePlayerView();
    view()->addSubview(m_playerView->view());

    auto table = liveRecomTableView();
    view()->addSubview(table);
    // The list must exist before the strip, because the strip becomes the list's header view. With
    // no records it starts empty.
    table->setRecommendLiveInfos(liveRecommendInfos.value_or(std::vector<std::shared_ptr<OVLiveRecommendInfo>>()));

    auto strip = liveChannelView();
    strip->channelsArray = liveChannels.value_or(std::vector<std::shared_ptr<OVLiveChannelInfo>>());
    strip->playingIndex = 0;
    playingIndex = 0;
    strip->reloadData();
    table->setTableHeaderView(strip);
    // The load-more footer stays hidden until a first page arrives; afterLoadRecommendLiveInfo
    // unhides it on success.
    if (!liveRecommendInfos)
        table->setFooterViewIsHidden(true);
    table->reloadData();
}

void OVLiveViewController::reSetSubViews()
{
    // One player at a time: the one of the last appearance (or of construction) goes first.
    if (m_playerView) {
        m_playerView->deallocObject();
        m_playerView->view()->removeFromSuperview();
    }
    m_playerView = makePlayerView();
    view()->addSubview(m_playerView->view());
    const double w = ViewScreenSizes::portraitWidth();
    const double h = key("BigVideoPicCell_pic_height");
    m_playerView->resetPlayerViewFrame(ui::Rect(0, 0, w, h));
    // The list is placed under the picture again, using the same height that tableHeight gives at
    // construction.
    liveRecomTableView()->setFrame(ui::Rect(0, h, w, tableHeight()));
}

// ---- appearance ---------------------------------------------------------------------------------

void OVLiveViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // Dark status-bar text over the light bar: the base screen sets it only when the view is
    // in a window already, and a tab's view enters it after this call.
    if (!view()->window())
        if (auto window = ui::Window::keyWindow())
            window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // This pairs with removeNetStatusNotification in viewWillDisappear; network changes then
    // arrive at showNetworkChangeAlert.
    ViewControllerBase::registerNetStatusNotification(*this);
    auto app = AppDelegate::shared();
    // playNetType stays at 2 while this screen is shown and is set back to 0 when it disappears.
    app->playNetType = 2;
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        if (auto bar = nav->navigationBar())
            bar->setBarTintColor(ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1));
    }
    isStopFull = false;
    if (app->window)
        app->audioEnterView()->hiddenAnimation();
    auto audio = OVAudioPlayerManager::shareObject();
    // Paused audio is stopped, while playing audio is left running so that
    // livePlayWhenLiveFromNone can take it over.
    if (audio->isAudioPause() && audio->audioPlayer())
        audio->stop();
    auto state = AppState::current();
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    if (state)
        state->isFromAudioEnter = false;
    // viewWillDisappear has destroyed the previous player, so a new one is built for each
    // appearance.
    reSetSubViews();
    // Re-arms the guard in viewWillDisappear for the next teardown.
    m_disappeared = false;
}

void OVLiveViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    auto weak = weakSelf();
    // The block is installed on the player built in viewWillAppear. The full-screen flag and page
    // logs are updated only while the view counts as shown.
    m_playerView->changeOrientationBlock = [weak](bool fullScreen) {
        auto self = weak.lock();
        if (!self)
            return;
        self->afterPlayerViewChangeFrame(fullScreen);
        if (ViewControllerBase::isViewShow(*self)) {
            self->m_isFullScreen = fullScreen;
            OVLogsObject::sendPageLogForVideoPlayerPage();
            OVLogsObject::beginShowPage(fullScreen ? "play_live_h" : "live");
        }
    };
    OVLogsObject::beginShowPage("live");
    // liveFrom chooses the entry path; the four branches match the values used by the routing
    // code. Each path that starts play resets liveFrom to 0.
    switch (liveFrom) {
    case 0: livePlayWhenLiveFromNone(); break;
    case 1: livePlayWhenLiveFromHome(); break;
    case 2: livePlayWhenLiveFromPush(); break;
    case 3: livePlayWhenLiveFromAudioEnter(); break;
    default: break;
    }
    // The navigation controller's gesture recognizer is removed while this screen is shown;
    // viewWillDisappear adds it back.
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()))
        if (nav->recognizer)
            nav->view()->removeGestureRecognizer(nav->recognizer.get());
}

void OVLiveViewController::viewWillDisappear(bool animated)
{
    // routeNotification may call this directly before the system does, and the guard keeps the
    // teardown from running twice until viewWillAppear clears it.
    if (m_disappeared)
        return;
    m_disappeared = true;
    OrvelBaseViewController::viewWillDisappear(animated);
    ViewControllerBase::removeNetStatusNotification(*this);
    ViewControllerBase::setIsViewShow(*this, false);
    if (task)
        task->cancel();
    IntelligentLogInfo::setPlayItemInfoIntelTag("", true);
    if (m_playerView) {
        m_playerView->deallocObject();
        m_playerView->view()->removeFromSuperview();
        m_playerView.reset();
    }
    hiddenBillController();
    isStopFull = true;
    AppDelegate::shared()->playNetType = 0;
    OVLogsObject::sendPageLogForChannelPage();
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()))
        if (nav->recognizer)
            nav->view()->addGestureRecognizer(nav->recognizer);
}

// ---- entry modes --------------------------------------------------------------------------------

long OVLiveViewController::indexOfChannelId(const std::string& channelId) const
{
    // The lookup ignores case and skips null entries. It returns the first match, or -1 when there
    // is no list or no match, e.g. "AbC" finds "abc".
    if (!liveChannels)
        return -1;
    const std::string wanted = lower(channelId);
    for (size_t i = 0; i < liveChannels->size(); ++i)
        if ((*liveChannels)[i] && lower((*liveChannels)[i]->channelId()) == wanted)
            return long(i);
    return -1;
}

bool OVLiveViewController::selectChannelId(const std::string& channelId)
{
    // On a miss, playingIndex and the strip keep their values and false is returned.
    const long index = indexOfChannelId(channelId);
    if (index < 0)
        return false;
    playingIndex = index;
    liveChannelView()->playingIndex = index;
    liveChannelView()->reloadData();
    return true;
}

void OVLiveViewController::clampPlayingIndex()
{
    // An index outside the list falls back to 0; e.g. when the list shrinks from 8 to 5 with index
    // 6, it becomes 0. The strip gets the index without a reload.
    const long count = liveChannels ? long(liveChannels->size()) : 0;
    if (playingIndex >= count || playingIndex < 0)
        playingIndex = 0;
    liveChannelView()->playingIndex = playingIndex;
}

std::shared_ptr<OVLiveChannelInfo> OVLiveViewController::playingChannel() const
{
    // Returns null for an unset list or an index out of range; an entry itself may also be null.
    if (!liveChannels || playingIndex < 0 || size_t(playingIndex) >= liveChannels->size())
        return nullptr;
    return (*liveChannels)[size_t(playingIndex)];
}

void OVLiveViewController::livePlayWhenLiveFromNone()
{
    // Without channels nothing plays yet; afterRequestLiveChannelInfo starts play when the list
    // arrives.
    if (!liveChannels || liveChannels->empty()) {
        requestOrvelLiveChannelInfo();
        return;
    }
    auto context = PlayItemInfo::shareObject();
    auto audioItem = std::dynamic_pointer_cast<OVLiveChannelInfo>(context->playVideo);
    // A live channel already playing as audio is kept: its index is found and the player resumes
    // audio. Otherwise play restarts video on the first channel.
    if (OVAudioPlayerManager::shareObject()->isAudioPlaying() && PlayItemInfo::isPlayLiveType() && audioItem) {
        const long index = indexOfChannelId(audioItem->channelId());
        if (index >= 0)
            playingIndex = index;
        if (m_playerView)
            m_playerView->playAudioFromAudioEnter();
    } else {
        playingIndex = 0;
        startPlayVideo();
    }
    liveChannelView()->playingIndex = playingIndex;
    liveChannelView()->reloadData();
    OVLogsObject::sendActionLogEventType(kActionLiveItem);
}

void OVLiveViewController::livePlayWhenLiveFromHome()
{
    if (!liveChannels || liveChannels->empty()) {
        requestOrvelLiveChannelInfo();
        return;
    }
    // When the requested channel is not in the list, the previous index stays and startPlayVideo
    // clamps it; the item log is sent only on a match.
    if (selectChannelId(liveChannelId))
        OVLogsObject::sendActionLogEventType(kActionLiveItem);
    startPlayVideo();
}

void OVLiveViewController::livePlayWhenLiveFromPush()
{
    if (!liveChannels || liveChannels->empty()) {
        requestOrvelLiveChannelInfo();
        return;
    }
    if (selectChannelId(lower(liveChannelId)))
        OVLogsObject::sendActionLogEventType(kActionLiveItem);
    startPlayVideo();
}

void OVLiveViewController::livePlayWhenLiveFromAudioEnter()
{
    auto context = PlayItemInfo::shareObject();
    // Resumes the audio of the live channel in the shared play context. liveFrom is reset here
    // because this path does not call startPlayVideo.
    if (auto item = std::dynamic_pointer_cast<OVLiveChannelInfo>(context->playVideo)) {
        selectChannelId(item->channelId());
        context->isAudioMode = true;
        if (m_playerView)
            m_playerView->playAudioFromAudioEnter();
        liveFrom = 0;
    } else {
        // When the context holds no live channel, video starts on the current index instead.
        startPlayVideo();
    }
}

void OVLiveViewController::refreshLiverecommendInfos()
{
    requestRecommendLiveInfoPositionId(std::nullopt);
    requestOrvelLiveChannelInfo();
}

// ---- channel list -------------------------------------------------------------------------------

void OVLiveViewController::requestOrvelLiveChannelInfo()
{
    // Offline, no request is made and the current list stays.
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    auto weak = weakSelf();
    CommonNetwork::requestOVLiveChannelInfoWithFinishBlock(
        [weak](std::vector<std::shared_ptr<OVLiveChannelInfo>> reply) {
            if (auto self = weak.lock())
                self->afterRequestLiveChannelInfo(reply);
        });
}

void OVLiveViewController::afterRequestLiveChannelInfo(const std::vector<std::shared_ptr<OVLiveChannelInfo>>& reply)
{
    // An empty reply keeps the current channels. Otherwise the list is reread from the store
    // rather than taken from the reply.
    if (reply.empty())
        return;
    liveChannels = OVLiveChannelInfo::getRecommendLiveChannels();
    auto strip = liveChannelView();
    // Home and push entries select the requested channel. Otherwise the index goes back to 0
    // unless audio is playing, so the audio's channel stays selected.
    if (liveFrom == 1 || liveFrom == 2)
        selectChannelId(liveChannelId);
    else if (!OVAudioPlayerManager::shareObject()->isAudioPlaying()) {
        playingIndex = 0;
        strip->playingIndex = 0;
    }
    // The list may have shrunk under an index the audio player kept.
    clampPlayingIndex();
    strip->channelsArray = *liveChannels;
    strip->reloadData();
    startPlayVideo();
}

// ---- start of play ------------------------------------------------------------------------------

void OVLiveViewController::startPlayVideo()
{
    auto context = PlayItemInfo::shareObject();
    auto app = AppDelegate::shared();
    auto state = AppState::current();
    // A leave log is written for the previous item only when video was playing normally: not on
    // return from the web page, not in audio mode and not while audio plays.
    if (!(isBackFromWeb || context->isAudioMode || OVAudioPlayerManager::shareObject()->isAudioPlaying())
        && context->playVideo && m_playerView)
        m_playerView->setLogStatus(PlayLogStatusLeave);
    // isBackFromWeb, set by the web page's back block, is used once here.
    isBackFromWeb = false;
    clampPlayingIndex();
    auto channel = playingChannel();
    auto previous = std::dynamic_pointer_cast<OVLiveChannelInfo>(context->playVideo);
    // The share title is cleared whenever the channel changes, or when either channel is missing;
    // getCurrentLiveBillForShare fills it again from the bills.
    if (!channel || !previous || previous->channelId() != channel->channelId())
        context->liveTitle.clear(); // the share title is never another channel's
    context->playVideo = channel;
    if (m_playerView)
        m_playerView->setVideoTitle(channel ? channel->cName() : std::string());
    if (!context->isAudioMode && state)
        state->livePlayDate = base::Clock::current().now();
    bool play = true;
    // When networkStatus is 1, play goes ahead with a message unless the 3G view is required; in
    // that case the player is set to failed and nothing plays.
    if (state && state->networkStatus == 1) {
        if (!state->isNeedShow3GView)
            ui::TopMessage::show(kMobileNetworkMessage, ui::TopMessageType::Message);
        else {
            if (m_playerView)
                m_playerView->setPlayState(PlayerPlayStateFailed);
            play = false;
        }
    }
    if (play && m_playerView) {
        if (context->isAudioMode)
            m_playerView->playAudioWithObject(channel, false);
        else
            m_playerView->playVideoWithObject(channel, false);
    }
    // Scrolls the strip so the playing item is visible. The item rect starts at width × index;
    // e.g. a width of 90 at index 3 gives x 270.
    const double w = GeneralUtils::autoSaleUIWithValue(OVLiveChannelCollectView::kItemDesignWidth, 0, true);
    const double h = GeneralUtils::autoSaleUIWithValue(OVLiveChannelCollectView::kItemDesignHeight, 0, true);
    liveChannelView()->scrollRectToVisible(ui::Rect(w * double(playingIndex), 0, w, h), true);
    requestCurrentLiveBills();
    IntelligentLogInfo::setPlayItemInfoIntelTag("live", false);
    // Resetting liveFrom makes the next viewDidAppear take the path for no entry.
    liveFrom = 0;
    (void)app;
}

void OVLiveViewController::requestCurrentLiveBills()
{
    auto channel = playingChannel();
    if (!channel)
        return;
    auto weak = weakSelf();
    // The id is captured by value so the reply can be checked against whatever channel plays when
    // it arrives.
    const std::string channelId = channel->channelId();
    CommonNetwork::requestOVLiveChannelInfoListOfChannelId(
        channelId, "1", [weak, channelId](std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            // A reply for a channel no longer playing is dropped.
            auto playing = self->playingChannel();
            if (!playing || playing->channelId() != channelId)
                return;
            // An empty reply clears the bills, so getCurrentLiveBillForShare then leaves the title
            // unset.
            if (reply.empty())
                self->currentLiveBills.reset();
            else
                self->currentLiveBills = std::move(reply);
        });
}

void OVLiveViewController::getCurrentLiveBillForShare()
{
    const double t = GeneralUtils::currentTimeStamp();
    if (!currentLiveBills)
        return;
    // The first bill whose open interval contains now sets the share title. With start 100 and end
    // 200, t 150 matches, while t 200 or t 100 does not.
    for (const auto& bill : *currentLiveBills) {
        if (!bill)
            continue;
        const double start = LivePublisherTime::secondsOf(bill->startTime);
        const double end = LivePublisherTime::secondsOf(bill->endTime);
        if (start < t && t < end) {
            PlayItemInfo::shareObject()->liveTitle = bill->programTitle;
            return;
        }
    }
}

// ---- recommendations ----------------------------------------------------------------------------

void OVLiveViewController::requestRecommendLiveInfoPositionId(const std::optional<std::string>& positionId)
{
    auto table = liveRecomTableView();
    // Offline with no records, the placeholder shows the failure look and no request is made.
    // Offline with records, the request still goes out.
    if (!DeviceInfo::isNetWorkAvaliable() && !liveRecommendInfos) {
        table->showNoRecommendCellFailDefaultView();
        ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
        return;
    }
    if (!liveRecommendInfos)
        table->showNoRecommendCellWaitingView();
    // requestPosition marks the request: none means the first page, and an item id means a later
    // page. afterLoadRecommendLiveInfo and refreshMoreloadData both read it.
    requestPosition = positionId;
    auto weak = weakSelf();
    // The task is kept so that viewWillDisappear and the destructor can cancel it.
    task = CommonNetwork::requestOVRecommendLiveInfoPositionId(
        positionId, [weak](std::vector<std::shared_ptr<OVLiveRecommendInfo>> page, bool success) {
            if (auto self = weak.lock())
                self->afterLoadRecommendLiveInfo(page, success);
        });
}

void OVLiveViewController::afterLoadRecommendLiveInfo(const std::vector<std::shared_ptr<OVLiveRecommendInfo>>& page,
                                                      bool success)
{
    auto table = liveRecomTableView();
    auto footer = table->footerView;
    // On failure, records that are already shown stay. The retry placeholder is shown only when
    // there are none.
    if (!success) {
        if (!liveRecommendInfos)
            table->showNoRecommendCellFailRetryView();
        if (footer)
            footer->endRefreshing();
        table->reloadData();
        return;
    }
    // The records are reread from the store, so page is used only to decide whether a later page
    // ended the list.
    liveRecommendInfos = OVLiveRecommendInfo::getAllOVLiveRecommendInfo();
    if (requestPosition) {
        if (footer) {
            if (!page.empty())
                footer->endRefreshing();
            else
                footer->endRefreshingWithNoMoreData();
        }
    } else {
        // A successful first page reveals the footer that initViews kept hidden.
        table->setFooterViewIsHidden(false);
        if (table->footerView)
            table->footerView->endRefreshing();
    }
    table->setRecommendLiveInfos(*liveRecommendInfos);
    // An empty store after success also shows the retry placeholder.
    if (liveRecommendInfos->empty())
        table->showNoRecommendCellFailRetryView();
    table->reloadData();
    // A fresh first page scrolls the list back to the top.
    if (!requestPosition && table->contentOffset().y > 0)
        table->setContentOffset(ui::Point(0, 0), true);
}

void OVLiveViewController::refreshMoreloadData()
{
    OVLogsObject::sendActionLogEventType(kActionPullMore);
    auto footer = liveRecomTableView()->footerView;
    std::shared_ptr<OVLiveRecommendInfo> last;
    if (liveRecommendInfos && !liveRecommendInfos->empty())
        last = liveRecommendInfos->back();
    // Paging continues from the last record's id. Without a last record or its id, the footer just
    // stops.
    if (!last || last->itemId().empty()) {
        if (footer)
            footer->endRefreshing();
        return;
    }
    // When the last id equals the previous position, that page added nothing; the footer reports
    // no more data when online and simply stops when offline.
    if (requestPosition && last->itemId() == *requestPosition) {
        if (footer) {
            if (DeviceInfo::isNetWorkAvaliable())
                footer->endRefreshingWithNoMoreData();
            else
                footer->endRefreshing();
        }
        return;
    }
    requestRecommendLiveInfoPositionId(last->itemId());
}

void OVLiveViewController::refreshRecommendLiveInfoForOVLiveRecomTableView(OVLiveRecomTableView&)
{
    requestRecommendLiveInfoPositionId(std::nullopt);
}

void OVLiveViewController::liveRecomTableView(OVLiveRecomTableView&, const ui::IndexPath& indexPath)
{
    // The row is the record index. A row out of range, or no records, is ignored.
    if (!liveRecommendInfos || indexPath.row < 0 || size_t(indexPath.row) >= liveRecommendInfos->size())
        return;
    auto web = ui::ViewController::make<OVWebViewController>();
    web->setContentModel((*liveRecommendInfos)[size_t(indexPath.row)]);
    auto weak = weakSelf();
    // The flag set here lets the next startPlayVideo skip the leave log.
    web->setWebBackClickBlock([weak] {
        if (auto self = weak.lock())
            self->isBackFromWeb = true;
    });
    ViewControllerBase::pushViewController(*this, web, false);
}

// ---- channel taps and search --------------------------------------------------------------------

void OVLiveViewController::liveChannelCollectView(OVLiveChannelCollectView& view, const ui::IndexPath& indexPath)
{
    // Tapping the channel already playing, or a row out of range, does nothing.
    if (!liveChannels || liveChannels->empty() || indexPath.row == playingIndex)
        return;
    if (indexPath.row < 0 || size_t(indexPath.row) >= liveChannels->size())
        return;
    if (auto state = AppState::current())
        if (auto logs = std::dynamic_pointer_cast<OVLogsObject>(state->logObject))
            logs->currentPageId = "live";
    OVLogsObject::sendActionLogEventType(kActionLiveItem);
    playingIndex = indexPath.row;
    view.playingIndex = playingIndex;
    view.reloadData();
    startPlayVideo();
}

void OVLiveViewController::showSearchAction()
{
    OVLogsObject::sendActionLogEventType(kActionSearchEntry);
    // the search start page that the search subsystem installs, a stand-in until then
    ViewControllerBase::pushViewController(*this, RouterScreens::make(RouterScreens::Kind::SearchStart), true);
}

// ---- bill and share -----------------------------------------------------------------------------

void OVLiveViewController::showProgrammeView()
{
    // Each call toggles the panel, and the programme log is sent either way.
    if (isShowBilling)
        hiddenBillController();
    else
        showBillController();
    OVLogsObject::sendActionLogEventType(kActionLiveEpg);
}

void OVLiveViewController::showBillController()
{
    auto channel = playingChannel();
    // Without a playing channel, the panel stays closed and isShowBilling keeps its value.
    if (!channel)
        return;
    isShowBilling = true;
    // The panel is built once and reused until it is closed; it is given the playing channel on
    // every show.
    if (!m_billController) {
        m_billController = ui::ViewController::make<OVLiveBillController>();
        auto weak = weakSelf();
        // The panel closes itself too (its close button, a touch outside it).
        m_billController->closeBlock = [weak] {
            if (auto self = weak.lock()) {
                self->isShowBilling = false;
                // The panel is moved out of the member and captured in an empty main-queue task,
                // so its last reference is released on a later main-loop turn rather than inside
                // its own close callback.
                auto panel = std::move(self->m_billController);
                if (panel)
                    base::dispatch::main([panel] {});
            }
        };
    }
    m_billController->setLiveChannelInfo(channel);
    m_billController->relodCurrentLiveBillView();
    m_billController->showBillViewAnimaiton();
    m_billController->view()->setHidden(false);
}

void OVLiveViewController::hiddenBillController()
{
    isShowBilling = false;
    if (auto panel = std::move(m_billController)) {
        // The close callback is cleared first, so nothing the hide triggers can run that block and
        // reset this screen's state again.
        panel->closeBlock = nullptr;
        panel->hiddenBillViewAnimation();
    }
}

void OVLiveViewController::showShareViewController()
{
    auto item = std::dynamic_pointer_cast<OVLiveChannelInfo>(PlayItemInfo::shareObject()->playVideo);
    // Share opens only for a playing live channel whose mUrl is longer than five UTF-16 units.
    if (!item || base::utf16Length(item->mUrl()) <= 5)
        return;
    // Fills liveTitle from the bill airing now before the share view reads the play context.
    getCurrentLiveBillForShare();
    OVLogsObject::sendActionLogEventType(kActionShare);
    OVLogsObject::sendPageLogForChannelPage();
    shareVC()->showAnimation();
}

// ---- full screen, routing and the network -------------------------------------------------------

void OVLiveViewController::afterPlayerViewChangeFrame(bool fullScreen)
{
    // Going full screen closes the bill and share panels even while isStopFull is set.
    if (fullScreen) {
        hiddenBillController();
        if (m_shareVC)
            m_shareVC->hideAnimation(true);
    }
    // While isStopFull is set, the bars, list and layout are left unchanged.
    if (isStopFull)
        return;
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(fullScreen, false);
    liveRecomTableView()->setHidden(fullScreen);
    if (auto tabs = AppDelegate::shared()->tabViewController)
        if (auto controller = tabs->tabBarController())
            if (auto bar = controller->tabBar())
                bar->setHidden(fullScreen);
    view()->setNeedsLayout();
}

void OVLiveViewController::routeNotification(const base::Notification& notification, int kind)
{
    // isStopFull is false while the player is told to end its screen change, so that a frame
    // change reported then restores the bars. It is set to true afterwards, and
    // afterTransitionFrameParse clears it. If the view is not shown, it stays false.
    isStopFull = false;
    if (!ViewControllerBase::isViewShow(*this))
        return;
    m_currentNotification = notification;
    if (m_playerView)
        m_playerView->minScreenActionIsEnd(false);
    isStopFull = true;
    const base::Value& payload = notification.userInfo;
    // A push whose payload type is "vrlive" tears this screen down at once, through the guarded
    // viewWillDisappear.
    if (kind == 0 && payload.is_object() && base::getString(payload, "type") == "vrlive")
        viewWillDisappear(true);
    auto weak = weakSelf();
    // The notification kept in m_currentNotification is parsed half a second later; kind 0 is
    // push, 1 is spotlight and 2 is H5.
    base::dispatch::after(0.5, [weak, kind] {
        if (auto self = weak.lock())
            self->afterTransitionFrameParse(kind);
    });
}

bool OVLiveViewController::handleRemotePushNoti(const base::Notification& notification)
{
    routeNotification(notification, 0);
    return true;
}

bool OVLiveViewController::handleSpotlightNoti(const base::Notification& notification)
{
    routeNotification(notification, 1);
    return true;
}

bool OVLiveViewController::launchAppFromH5(const base::Notification& notification)
{
    routeNotification(notification, 2);
    return true;
}

void OVLiveViewController::afterTransitionFrameParse(int kind)
{
    hiddenBillController();
    if (m_shareVC)
        m_shareVC->hideAnimation(true);
    // Open panels are closed before the stored notification is handed to the matching parser.
    if (m_currentNotification) {
        if (kind == 0)
            ViewControllerBase::parseRemotePushNoti(*this, *m_currentNotification, true);
        else if (kind == 1)
            ViewControllerBase::parseSpotlightActionWith(*this, *m_currentNotification);
        else
            ViewControllerBase::parseLaunchAppFromH5(*this, *m_currentNotification);
    }
    isStopFull = false;
}

void OVLiveViewController::showNetworkChangeAlert(const base::Notification&)
{
    // Status 1 always restarts play. Status 2 restarts it only when the player shows its failure
    // view, and any other status changes nothing.
    const int status = DeviceInfo::checkNetworkStatus();
    if (status == 1)
        startPlayVideo();
    else if (status == 2 && m_playerView && m_playerView->isShowFailedView)
        startPlayVideo();
}
