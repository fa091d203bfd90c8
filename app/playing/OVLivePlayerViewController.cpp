/*
 * Shows one live channel: viewDidLoad marks the shared play context as live, builds the day
 * titles, puts the programme pager under the player and then picks the channel to play. A stored
 * channel is found by homeChannelId; when it is not stored, the channel list is fetched and the
 * lookup is tried again on the reply. The pager asks this controller, as its data source, for each
 * day's page. Pages are made once per index and kept in billControllers. The page on show is
 * dayBillVC, and only index 0 carries the back swipe.
 */
#include "app/playing/OVLivePlayerViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/stats/IntelligentLogInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

namespace {

// A size from OrvelLayoutSize's table for the given key.
double liveKey(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// The screen's longer side, so the result is the same in either orientation.
double livePortraitHeight()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

} // namespace

OVLivePlayerViewController::OVLivePlayerViewController() = default;

OVLivePlayerViewController::~OVLivePlayerViewController()
{
    // Stops a channel list request that is still pending.
    if (m_channelsTask)
        m_channelsTask->cancel();
}

double OVLivePlayerViewController::billHeight()
{
    // The space under the player in portrait: the long side minus the player picture's height,
    // e.g. 812 - 211 = 601 points.
    return livePortraitHeight() - liveKey("BigVideoPicCell_pic_height");
}

// ---- loading ----------------------------------------------------------------------------------

void OVLivePlayerViewController::viewDidLoad()
{
    auto context = PlayItemInfo::shareObject();
    // The context is switched to live before the base class's loading runs.
    context->setModelType(PlayModelType::Live);
    OVBasePlayerViewController::viewDidLoad();
    // The day titles must exist before configerLivingPlayerVC reloads the pager, which reads
    // menuList through liveDaysForliveBillView.
    generatLiveDayData();
    configerLivingPlayerVC();
    // The player's block holds the controller weakly, so the player does not keep it alive.
    std::weak_ptr<OVLivePlayerViewController> weak =
        std::static_pointer_cast<OVLivePlayerViewController>(shared_from_this());
    playerView()->changeOrientationBlock = [weak](bool isFullScreen) {
        if (auto self = weak.lock())
            self->changeOrientation(isFullScreen);
    };
    // Log status 0 is set only in video mode, with no audio playing and with an item already in
    // the context.
    if (!context->isAudioMode && !OVAudioPlayerManager::shareObject()->isAudioPlaying() && context->playVideo)
        playerView()->setLogStatus(0);
    chooseChannelAndPlay();
}

void OVLivePlayerViewController::changeOrientation(bool isFullScreen)
{
    backButton()->setHidden(isFullScreen);
}

void OVLivePlayerViewController::setLogChannel()
{
    PlayItemInfo::shareObject()->logChannelId = AppDelegate::shared()->echannelId;
}

// Three cases. With no home channel id, it plays whatever liveChannelInfo holds, which may be
// nothing. With a stored channel, it logs the channel, reloads the pager and plays. Otherwise it
// fetches the channel list and handles the rest on the reply.
void OVLivePlayerViewController::chooseChannelAndPlay()
{
    if (homeChannelId.empty()) {
        startPlayVideo();
        return;
    }
    liveChannelInfo = OVLiveChannelInfo::getLiveChannelInfo(homeChannelId);
    if (liveChannelInfo) {
        setLogChannel();
        liveBillView()->reloadBillView();
        startPlayVideo();
        return;
    }
    // The reply holds the controller strongly, so it is still there when the channel list arrives.
    auto self = std::static_pointer_cast<OVLivePlayerViewController>(shared_from_this());
    m_channelsTask = CommonNetwork::requestOVLiveChannelInfoWithFinishBlock(
        [self](std::vector<std::shared_ptr<OVLiveChannelInfo>> channels) {
            // Cleared first, so isRequestingChannels is false from here on.
            self->m_channelsTask.reset();
            // An empty list leaves the screen unplayed and the pager unreloaded.
            if (channels.empty())
                return;
            self->setLogChannel();
            self->liveChannelInfo = OVLiveChannelInfo::getLiveChannelInfo(self->homeChannelId);
            // Play starts only if the lookup now finds the channel; the pager reloads either way.
            if (self->liveChannelInfo)
                self->startPlayVideo();
            self->liveBillView()->reloadBillView();
        });
}

void OVLivePlayerViewController::generatLiveDayData()
{
    // The server's clock; each next day 24 hours on in the calendar.
    const double now = GeneralUtils::currentTimeStamp();
    const base::DateComponents c = base::dateComponents(now);
    const double d1 = base::dateFromComponents(c.year, c.month, c.day + 1, c.hour, c.minute, c.second);
    const double d2 = base::dateFromComponents(c.year, c.month, c.day + 2, c.hour, c.minute, c.second);
    // The "EEE" pattern gives each later day's short weekday name. daysDic then maps each title to
    // the day number, "1" to "3", that liveBillView hands to its page.
    const std::string name1 = base::formatDate(d1, "EEE");
    const std::string name2 = base::formatDate(d2, "EEE");
    menuList = {kTodayTitle, name1, name2};
    daysDic = {{kTodayTitle, "1"}, {name1, "2"}, {name2, "3"}};
}

std::shared_ptr<OVLiveBillView> OVLivePlayerViewController::liveBillView()
{
    // Made once, with this controller as both delegate and data source; shared_from_this needs the
    // controller to be owned by a shared_ptr.
    if (!m_liveBillView) {
        m_liveBillView = OVLiveBillView::initWithFrame(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), billHeight()));
        auto self = std::static_pointer_cast<OVLivePlayerViewController>(shared_from_this());
        m_liveBillView->billDelegate = std::static_pointer_cast<OVLiveBillViewDelegate>(self);
        m_liveBillView->billDataSource = std::static_pointer_cast<OVLiveBillViewDataSource>(self);
        // Reports index 0 before any day page exists: the back gesture goes on, nothing loads.
        m_liveBillView->setSelectIndex(0);
    }
    return m_liveBillView;
}

void OVLivePlayerViewController::configerLivingPlayerVC()
{
    view()->addSubview(liveBillView());
    liveBillView()->reloadBillView();
    // The back button is shown without its background image on this screen.
    showBackButtonBackGroungImag(false);
    updateSubViewsViewConstraints();
}

void OVLivePlayerViewController::updateSubViewsViewConstraints()
{
    OVBasePlayerViewController::updateSubViewsViewConstraints();
    // Until the pager exists, only the base layout is applied.
    if (!m_liveBillView)
        return;
    auto root = view();
    auto playerRoot = playerView()->view();
    const double width = ViewScreenSizes::portraitWidth();
    const double height = billHeight();
    // The pager sits directly under the player's view, portrait width and billHeight tall.
    m_liveBillView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root);
        make.top.equalTo(playerRoot->bottomAnchor());
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}

// ---- play -------------------------------------------------------------------------------------

void OVLivePlayerViewController::startPlayVideo()
{
    auto app = AppDelegate::shared();
    // Stamps the moment live play starts in the app delegate.
    app->livePlayDate = base::Clock::current().now();
    // The context's item is set even when there is no channel, and the title is then empty.
    PlayItemInfo::shareObject()->playVideo = liveChannelInfo;
    auto player = playerView();
    player->setVideoTitle(liveChannelInfo ? liveChannelInfo->cName() : std::string());
    // On network status 1, play is held at state 0 when the app asks for its mobile-network view.
    // Otherwise a top message is shown and play goes on.
    if (app->networkStatus == 1) {
        if (app->isNeedShow3GView) {
            player->setPlayState(0);
            return;
        }
        ui::TopMessage::show(kMobileNetworkMessage, ui::TopMessageType::Message);
    }
    player->playVideoWithObject(liveChannelInfo, false);
}

void OVLivePlayerViewController::reTryRequestVideoInfo()
{
    // Does nothing until a day page is current. A player that is still at state 0 is started
    // again, and the current page's bills are requested again.
    if (!dayBillVC)
        return;
    if (m_playerView && m_playerView->playState() == 0)
        startPlayVideo();
    dayBillVC->requestBillDataBlock(nullptr);
}

// ---- the pager --------------------------------------------------------------------------------

std::vector<std::string> OVLivePlayerViewController::liveDaysForliveBillView(OVLiveBillView&)
{
    return menuList;
}

std::shared_ptr<ui::View> OVLivePlayerViewController::liveBillView(OVLiveBillView&, long day)
{
    // One page per index, made on first request and reused after that.
    auto& page = billControllers[day];
    if (!page) {
        page = ui::ViewController::make<OVLiveDayBillViewController>();
        page->view()->setFrame(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), billHeight()));
    }
    // An index outside menuList gives an empty title, which daysDic's operator[] maps to an empty
    // day.
    const std::string title = day >= 0 && static_cast<size_t>(day) < menuList.size() ? menuList[day] : "";
    page->day = daysDic[title];
    // The page's channel is the home channel id when one is set, otherwise the playing channel's
    // id.
    page->channelId =
        !homeChannelId.empty() ? homeChannelId : (liveChannelInfo ? liveChannelInfo->channelId() : std::string());
    // Today's page becomes the current one and asks for its bills each time the pager asks for it.
    if (day == 0) {
        dayBillVC = page;
        page->requestBillDataBlock(nullptr);
    }
    return page->view();
}

std::shared_ptr<ui::Button> OVLivePlayerViewController::titleItemViewForliveBillView(OVLiveBillView&)
{
    auto item = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // The red title marks the selected day; the dark grey one is for the others.
    item->setTitleColor(ui::Color(245 / 255.0, 67 / 255.0, 67 / 255.0, 1), ui::ControlStateSelected);
    item->setTitleColor(ui::Color(54 / 255.0, 54 / 255.0, 54 / 255.0, 1), ui::ControlStateNormal);
    return item;
}

double OVLivePlayerViewController::heightForTitleViewOfLiveBillView(OVLiveBillView&)
{
    return liveKey("LivePlay_bill_headHeight");
}

void OVLivePlayerViewController::liveBillViewDidAppearPageViewIndex(OVLiveBillView&, long index)
{
    currentPage = index;
    // Only today's page keeps the back swipe, so a swipe on a later day turns the pager instead of
    // popping.
    if (index == 0)
        addBackGesture();
    else
        removeBackGesture();
    auto found = billControllers.find(index);
    // A page that has not been made yet leaves dayBillVC empty, and nothing loads.
    dayBillVC = found != billControllers.end() ? found->second : nullptr;
    if (!dayBillVC)
        return;
    // Bills already loaded only scroll to the current programme; otherwise they are requested.
    if (dayBillVC->liveBills)
        dayBillVC->autoFocusBillTableViewToCurrentBill();
    else
        dayBillVC->requestBillDataBlock(nullptr);
}

// ---- the back gesture -------------------------------------------------------------------------

void OVLivePlayerViewController::addBackGesture()
{
    // Works only inside an OVNavController. An existing gesture is detached first, then a new one
    // is made.
    auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController());
    if (!nav)
        return;
    if (panGesture)
        removeBackGesture();
    panGesture = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<OVNavController> weakNav = nav;
    // The gesture forwards its state and its window location to the navigation controller's pan
    // handling, holding the navigation controller weakly.
    panGesture->addTarget([weakNav](ui::GestureRecognizer& g) {
        if (auto target = weakNav.lock())
            target->didHandlePanGesture(g.state(), g.locationInView(nullptr));
    });
    if (m_liveBillView)
        m_liveBillView->setContentViewGesture(panGesture);
}

void OVLivePlayerViewController::removeBackGesture()
{
    // Only detaches the gesture from the pager. panGesture stays set, so the next addBackGesture
    // detaches it again before replacing it.
    if (m_liveBillView && panGesture)
        m_liveBillView->removeContentViewGesture(panGesture);
}

// ---- shown and hidden -------------------------------------------------------------------------

void OVLivePlayerViewController::viewDidAppear(bool animated)
{
    OVBasePlayerViewController::viewDidAppear(animated);
    if (m_playerView)
        m_playerView->setIsViewShowing(true);
    // Tags the play item as live while the screen is on show.
    IntelligentLogInfo::setPlayItemInfoIntelTag("live", false);
}

void OVLivePlayerViewController::viewWillDisappear(bool animated)
{
    OVBasePlayerViewController::viewWillDisappear(animated);
    IntelligentLogInfo::setPlayItemInfoIntelTag("", true);
    // On a back action the player is not marked hidden here.
    if (!isBackAction && m_playerView)
        m_playerView->setIsViewShowing(false);
}
