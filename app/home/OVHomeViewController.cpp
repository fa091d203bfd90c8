/*
 * Runs the home tab's channel pager. It keeps the ordered channel list in menuList, gives the
 * container one title and one page per index, and on each page change requests data, saves the
 * scroll offset and logs. Per-channel bodies, we-media accounts and headers live in maps keyed by
 * channel id and are handed to a page whenever it is made or reused. An id present in
 * hasRequestDic skips the request when that page appears, and erasing it forces a new request. The
 * channel editor, item opening and the player screen come through static makers set with the three
 * setters.
 */
#include "app/home/OVHomeViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/api/LaunchInfo.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/ChannelPagerParts.h"
#include "app/home/OVChNavMaskView.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/Window.h"

namespace {

// Action-log event numbers: 8 for a menu tap on another item, 9 for opening the channel editor.
constexpr int kActionMenuItem = 8;
constexpr int kActionChannelEdit = 9;
// The channel that is loaded again after two hours away.
constexpr const char* kRefreshedChannel = "20";

// Function-local statics shared by every pager and empty until set; callers test them before
// calling.
OVHomeViewController::ChannelEditorMaker& editorMaker()
{
    static OVHomeViewController::ChannelEditorMaker maker;
    return maker;
}

OVHomeViewController::ItemRouter& itemRouter()
{
    static OVHomeViewController::ItemRouter router;
    return router;
}

OVHomeViewController::PlayerScreenRouter& playerScreenRouter()
{
    static OVHomeViewController::PlayerScreenRouter router;
    return router;
}

} // namespace

OVHomeViewController::OVHomeViewController() = default;

// Cancels both in-flight requests when the pager goes.
OVHomeViewController::~OVHomeViewController()
{
    if (homeDataTask)
        homeDataTask->cancel();
    if (weMediaDataTask)
        weMediaDataTask->cancel();
}

void OVHomeViewController::install()
{
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home,
                                               [] { return ui::ViewController::make<OVHomeViewController>(); });
}

void OVHomeViewController::setChannelEditorMaker(ChannelEditorMaker maker)
{
    editorMaker() = std::move(maker);
}

void OVHomeViewController::setItemRouter(ItemRouter router)
{
    itemRouter() = std::move(router);
}

void OVHomeViewController::setPlayerScreenRouter(PlayerScreenRouter router)
{
    playerScreenRouter() = std::move(router);
}

// shared_from_this requires that the pager is owned by a shared_ptr.
std::weak_ptr<OVHomeViewController> OVHomeViewController::weakSelf()
{
    return std::dynamic_pointer_cast<OVHomeViewController>(shared_from_this());
}

unsigned OVHomeViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

std::string OVHomeViewController::channelId()
{
    auto channel = channelAtCurrentIndex();
    return channel ? channel->channelId() : std::string();
}

// Null whenever the index is outside menuList, for example −1 or past the end after the list
// shrinks.
std::shared_ptr<OVChannelInfo> OVHomeViewController::channelAtCurrentIndex()
{
    const int index = currentIndex();
    if (index < 0 || size_t(index) >= menuList.size())
        return nullptr;
    return menuList[size_t(index)];
}

std::shared_ptr<HomeBaseViewController> OVHomeViewController::currentPage()
{
    return std::dynamic_pointer_cast<HomeBaseViewController>(currentViewController());
}

std::shared_ptr<HomeBaseViewController> OVHomeViewController::pageShowing(const std::string& id)
{
    auto page = currentPage();
    // The current page only if it belongs to the given channel, otherwise null.
    return page && page->channelId() == id ? page : nullptr;
}

// ---- set-up -----------------------------------------------------------------------------------

void OVHomeViewController::viewDidLoad()
{
    ui::PageContainerController::viewDidLoad();
    // menuList is filled first, because reloadData draws titles and pages from it.
    getChannelListData();
    loadLocalData();

    ChannelPagerParts::styleMenu(*container());
    view()->setBackgroundColor(ui::Color::white());

    reloadData();
    integrateComponents();
}

void OVHomeViewController::getChannelListData()
{
    auto list = OVChannelInfo::getOrderedChannedls();
    // With nothing stored, the table is cleared and saved, the built-in channels are written and
    // read back, and the server's set is requested with its result ignored here.
    if (list.empty()) {
        // nothing stored: the built-in channels, and the server's set for next time
        OrvelDB::context().truncate(OVChannelInfo::kEntityName);
        OrvelDB::save();
        OVChannelInfo::initOVChannelInfoOnlyOnce();
        list = OVChannelInfo::getOrderedChannedls();
        CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt, [](auto) {});
    }
    // under store review the reduced content leaves channel "28" out; a low-end phone
    // leaves out the VR channels
    auto app = AppState::current();
    // The filters apply to this copy only; the stored order is untouched.
    if (app && app->isRealInReview)
        std::erase_if(list, [](const auto& channel) { return channel->channelId() == "28"; });
    if (DeviceInfo::checkIsLowIPhone())
        std::erase_if(list, [](const auto& channel) { return channel->showType() == "vr"; });
    menuList = std::move(list);
}

void OVHomeViewController::reloadCurrentOrderChannels()
{
    menuList = OVChannelInfo::getOrderedChannedls();
    reloadData();
}

void OVHomeViewController::integrateComponents()
{
    const auto profile = base::DeviceProfile::current();
    const double shorter = std::min(profile.pointWidth, profile.pointHeight);
    // The editor end is sized from the shorter screen side, so its width does not depend on
    // orientation.
    m_rightMask = ChannelPagerParts::installEditorEnd(*container(), shorter, [weak = weakSelf()] {
        if (auto home = weak.lock())
            home->showChannelEditAction();
    });
}

// ---- the container -----------------------------------------------------------------------------

std::vector<std::string> OVHomeViewController::menuTitles(ui::PageContainer&)
{
    // Titles follow menuList's order, so title i matches page i.
    std::vector<std::string> titles;
    for (const auto& channel : menuList)
        titles.push_back(channel->channelName());
    return titles;
}

std::shared_ptr<ui::View> OVHomeViewController::menuItemAtIndex(ui::PageContainer& box, int)
{
    return ChannelPagerParts::menuItem(box, kMenuItemIdentifier);
}

std::shared_ptr<base::Object> OVHomeViewController::pageAtIndex(ui::PageContainer& box, int index)
{
    if (index < 0 || size_t(index) >= menuList.size())
        return nullptr;
    const auto& channel = menuList[size_t(index)];
    // Index 0 always uses the recommend page class and the rest use the channel class. Separate
    // identifiers keep the two classes apart in the reuse queue.
    const char* identifier =
        index == 0 ? OVRecomViewController::kReuseIdentifier : OVChannelViewController::kReuseIdentifier;
    auto page = std::dynamic_pointer_cast<HomeBaseViewController>(box.dequeueReusablePage(identifier));
    if (!page) {
        if (index == 0)
            page = ui::ViewController::make<OVRecomViewController>();
        else
            page = ui::ViewController::make<OVChannelViewController>();
        ui::PageContainer::setReuseIdentifier(*page, identifier);
    }
    const std::string id = channel->channelId();
    page->setMenuInfo(channel);
    page->setDelegate(std::dynamic_pointer_cast<HomeBaseDelegate>(shared_from_this()));
    page->setChannelId(id);
    // Loads the page's view before the lists below are set.
    page->view();
    auto body = channelBodyInfo.find(id);
    // Channels with no cached data get a null body, an empty account list and an empty header
    // list.
    page->setBodyList(body != channelBodyInfo.end() ? body->second : nullptr);
    auto accounts = channelWeMediaInfo.find(id);
    // Only column channels get we-media accounts; every other channel is given an empty list.
    page->setWeMediaList(channel->showType() == "column" && accounts != channelWeMediaInfo.end()
                             ? accounts->second
                             : std::vector<std::shared_ptr<OVWeMediaInfo>>());
    auto header = channelHeaderInfo.find(id);
    page->setHeaderList(header != channelHeaderInfo.end() ? header->second : HomeList());
    page->resetTableViewContentOffset(GeneralUtils::getPageContentOffsetY(0, id));
    page->updateWaitingView();
    return page;
}

bool OVHomeViewController::channelTwentyNeedsRefresh()
{
    // True only while channel "20" is the current one and GeneralUtils reports it stale.
    return channelId() == kRefreshedChannel && GeneralUtils::isNeedRefreshWithChannelId(kRefreshedChannel, false);
}

void OVHomeViewController::autoReuqestHomePageList()
{
    // Dropping the mark makes the check in pageDidAppear request the channel again.
    if (channelTwentyNeedsRefresh())
        hasRequestDic.erase(kRefreshedChannel);
}

void OVHomeViewController::pageDidAppear(ui::PageContainer& box, base::Object& shown, int index)
{
    ui::PageContainerController::pageDidAppear(box, shown, index);
    const std::string id = channelId();
    if (id.empty())
        return;
    // Runs before the hasRequestDic check, so a stale channel "20" is requested on this same
    // appearance.
    autoReuqestHomePageList();
    if (!hasRequestDic.count(id))
        requestHomeDataWith(0);
    currentChannel = channelAtCurrentIndex();
    if (auto state = AppState::current())
        state->echannelId = currentChannel ? currentChannel->channelId() : std::string();
    if (ViewControllerBase::isViewShow(*this))
        OVLogsObject::beginShowPage("home_ch_" + id);
    // We-media marks share the map with the channel marks under a "weMedia_" prefix.
    if (!hasRequestDic.count("weMedia_" + id) && currentChannel && currentChannel->showType() == "column")
        requestHomeWeMediaData(0);
    if (auto* page = dynamic_cast<HomeBaseViewController*>(&shown)) {
        ViewControllerBase::setIsViewShow(*page, true);
        page->tableView()->setScrollsToTop(true);
        page->resetTableViewContentOffset(GeneralUtils::getPageContentOffsetY(0, id));
    }
}

void OVHomeViewController::pageDidDisappear(ui::PageContainer& box, base::Object& gone, int index)
{
    if (weMediaDataTask)
        weMediaDataTask->cancel();
    if (homeDataTask)
        homeDataTask->cancel();
    // Both requests are cancelled first, so a late answer does not land on the page being left.
    ViewControllerBase::clearOperationArray(*this);
    auto* page = dynamic_cast<HomeBaseViewController*>(&gone);
    // The offset is saved before the page is hidden, and pageDidAppear restores it later from the
    // same key.
    saveCurrentTableViewOffset(page);
    if (page) {
        ViewControllerBase::setIsViewShow(*page, false);
        page->resetPictureCell(nullptr, false);
        page->tableView()->setScrollsToTop(false);
        if (page->channelId() == kRefreshedChannel)
            GeneralUtils::savePageTimeStampWithChannelId(kRefreshedChannel);
        // Both refresh views, kinds 1 and 2, are put away.
        page->hiddenTableRefreshView(1, 0);
        page->hiddenTableRefreshView(2, 0);
    }
    ui::PageContainerController::pageDidDisappear(box, gone, index);
    if (ViewControllerBase::isViewShow(*this)) {
        auto logs = OVLogsObject::shareObject();
        // The page log is sent only when the log's current and from page ids differ.
        if (logs && logs->currentPageId != logs->fromPageId)
            OVLogsObject::sendPageLogForChannelPage();
    }
}

void OVHomeViewController::menuItemSelected(ui::PageContainer& box, ui::View&, int index)
{
    // A tap on an item other than the current index is only logged here; a tap on the current one
    // refreshes that page.
    if (index != box.currentIndex()) {
        OVLogsObject::sendActionLogEventType(kActionMenuItem);
        return;
    }
    if (auto page = currentPage())
        page->tableAutoRefresh(false);
}

// ---- operations -------------------------------------------------------------------------------

void OVHomeViewController::showPlayerControlView()
{
    if (auto page = currentPage())
        page->showPlayerControlView();
}

void OVHomeViewController::tableAutoRefresh()
{
    if (auto page = currentPage())
        page->tableAutoRefresh(true);
}

void OVHomeViewController::scrollToSelectChannel(long index)
{
    // The order is re-read first, so the index refers to the stored channel order.
    reloadCurrentOrderChannels();
    if (index < 0 || size_t(index) >= menuList.size())
        return;
    currentChannel = menuList[size_t(index)];
    switchToIndex(int(index), true);
}

void OVHomeViewController::saveCurrentTableViewOffset(HomeBaseViewController* page)
{
    if (!page || !page->menuInfo)
        return;
    // The offset is stored as whole points under the channel id, in the same slot 0 that
    // pageAtIndex and pageDidAppear read.
    GeneralUtils::savePageContentOffsetY(0, page->channelId(), int64_t(page->tableView()->contentOffset().y));
}

void OVHomeViewController::savePageExitTime()
{
    if (channelId() == kRefreshedChannel)
        GeneralUtils::savePageTimeStampWithChannelId(kRefreshedChannel);
}

void OVHomeViewController::showChannelEditAction()
{
    OVLogsObject::sendActionLogEventType(kActionChannelEdit);
    auto& settings = base::Settings::standard();
    // Stores the launch info's channel-update value and marks the dot as seen, so viewWillAppear
    // keeps the dot hidden unless the launch info asks again.
    if (auto launch = LaunchInfo::sharedInstance(); launch && launch->channelUpdate)
        settings.setString("channelUpdate", *launch->channelUpdate);
    settings.setBool("hasfirstShowRedDot", true);
    settings.synchronize();
    // Without a maker, or when it returns null, the tap is only logged and the settings are still
    // written.
    if (!editorMaker())
        return;
    auto editor = editorMaker()(currentChannel);
    if (!editor)
        return;
    editor->setHidesBottomBarWhenPushed(true);
    ViewControllerBase::pushViewController(*this, editor, false);
}

// ---- the pages' requests --------------------------------------------------------------------

void OVHomeViewController::tapActionWithObject(const std::shared_ptr<base::Object>& item)
{
    if (itemRouter())
        itemRouter()(*this, item);
}

void OVHomeViewController::tapActionWithWeMedia(const std::shared_ptr<base::Object>& item)
{
    if (itemRouter())
        itemRouter()(*this, item);
}

void OVHomeViewController::tapBigPictureAction(const std::shared_ptr<base::Object>& item,
                                               const std::shared_ptr<OVPlayerView>& player, bool isComment)
{
    // Without a player router, the item opens through the item router.
    if (playerScreenRouter())
        playerScreenRouter()(*this, item, player, isComment);
    else if (itemRouter())
        itemRouter()(*this, item);
}

void OVHomeViewController::requestDataPullOrNormal(unsigned refreshType)
{
    requestHomeDataWith(refreshType);
    auto channel = channelAtCurrentIndex();
    // A full load, type 0, of a column channel also reloads its we-media accounts.
    if (refreshType == 0 && channel && channel->showType() == "column")
        requestHomeWeMediaData(0);
}

void OVHomeViewController::requestMoreData(const std::string& lastId)
{
    // Any request already running is left as it is here.
    if (currentChannel && currentChannel->showType() == "fm") {
        // the audio channel never pages
        if (auto page = currentPage())
            page->hiddenTableRefreshView(2, 2);
        return;
    }
    const std::string id = channelId();
    if (id.empty())
        return;
    if (lastId.empty()) {
        // nothing to page after: the footer must not spin on
        if (auto page = currentPage())
            page->hiddenTableRefreshView(2, 2);
        return;
    }
    // A running request is cancelled before paging, so only one home request is in flight.
    if (homeDataTask)
        homeDataTask->cancel();
    requestHomeInfo(id, lastId, 2);
}

// ---- life cycle -------------------------------------------------------------------------------

void OVHomeViewController::viewWillAppear(bool animated)
{
    ui::PageContainerController::viewWillAppear(animated);
    // the home guide, once
    OVGuideView::sharedInstance()->showGuideViewWithType(OVGuideView::Home, nullptr);
    ViewControllerBase::setIsViewShow(*this, true);
    ViewControllerBase::addNotificationCenter(*this);
    // Push messages, links and search results shown while the home tab is up are opened
    // here, by the pager alone: a page observing them too would open each one twice.
    ViewControllerBase::registerNoti(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // dark text over the light menu bar; at start-up the tab root comes on screen before it
    // is in the window, which still has the launch screen's light style then
    ui::Window* window = view()->window();
    if (!window)
        window = ui::Window::keyWindow().get();
    if (window)
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // The dot shows when the launch info asks for it or when the editor has never been opened.
    if (auto end = std::dynamic_pointer_cast<OVChNavMaskView>(m_rightMask))
        end->showChanelUpdateRedDotViewOrNot(LaunchInfo::channelUpdateShowRedDotOrNot()
                                             || !base::Settings::standard().getBool("hasfirstShowRedDot"));
    // Covers coming back to the tab without a page change, which pageDidAppear would miss.
    if (channelTwentyNeedsRefresh())
        requestHomeDataWith(0);
    if (auto audio = OVAudioPlayerManager::shareObject(); audio && audio->isAudioPlaying())
        if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
            app->audioEnterView()->showAudioEnter();
    // horizontal swipes go to the pages, not to the swipe-back
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()); nav && nav->recognizer)
        nav->view()->removeGestureRecognizer(nav->recognizer.get());
}

void OVHomeViewController::viewDidAppear(bool animated)
{
    ui::PageContainerController::viewDidAppear(animated);
    auto state = AppState::current();
    if (state) {
        // Cleared first, so no channel from an earlier visit stays set when currentChannel is
        // null.
        state->echannelId.clear();
        if (currentChannel)
            state->echannelId = currentChannel->channelId();
    }
    // Guarded because an empty list has no channel to name the page after.
    if (!menuList.empty())
        OVLogsObject::beginShowPage("home_ch_" + channelId());
}

void OVHomeViewController::viewWillDisappear(bool animated)
{
    ui::PageContainerController::viewWillDisappear(animated);
    ViewControllerBase::removeNoti(*this);
    if (homeDataTask)
        homeDataTask->cancel();
    if (weMediaDataTask)
        weMediaDataTask->cancel();
    ViewControllerBase::clearOperationArray(*this);
    // Mirrors pageDidDisappear for the current page: the offset is saved and channel "20" is
    // timestamped.
    saveCurrentTableViewOffset(currentPage().get());
    savePageExitTime();
    ViewControllerBase::removeNotificationCenter(*this);
    if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
        app->audioEnterView()->hiddenAudioEnter();
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()); nav && nav->recognizer)
        nav->view()->addGestureRecognizer(nav->recognizer);
    OVLogsObject::sendPageLogForChannelPage();
    ViewControllerBase::setIsViewShow(*this, false);
}

namespace {

// What the pager does on a push message, a link or a system-search result before the item
// opens: the guide goes for good and the current page's share panel closes.
void clearForEntry(OVHomeViewController& home)
{
    // true asks the guide view to remove the guide for good.
    OVGuideView::sharedInstance()->removeGuideView(true);
    if (auto page = home.currentPage())
        page->shareViewController()->hideAnimation(true);
}

} // namespace

bool OVHomeViewController::handleRemotePushNoti(const base::Notification&)
{
    clearForEntry(*this);
    // Each of the three handlers only clears the screen and returns false.
    return false;
}

bool OVHomeViewController::launchAppFromH5(const base::Notification&)
{
    clearForEntry(*this);
    return false;
}

bool OVHomeViewController::handleSpotlightNoti(const base::Notification&)
{
    clearForEntry(*this);
    return false;
}

void OVHomeViewController::applicationDidBecomeActive(const base::Notification&)
{
    // The same stale check as viewWillAppear, for a return from the background.
    if (channelTwentyNeedsRefresh())
        requestHomeDataWith(0);
}
