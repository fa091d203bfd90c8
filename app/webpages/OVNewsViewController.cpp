/*
 * Runs the news tab: a paged container with one menu title and one reusable web page per stored
 * news channel, plus a channel-editor entry at the end of the menu. menuList, read from
 * NewsChannel storage, backs the titles, the pages and every index lookup. currentChannel follows
 * the page shown and feeds the application state's echannelId, the page logs and the editor. Page
 * and duration logs go out when a page appears or disappears while the view is shown, and when the
 * view itself appears or disappears. isViewShow is set at the end of viewWillAppear and cleared at
 * the end of viewWillDisappear.
 */
#include "app/webpages/OVNewsViewController.h"

#include <cmath>
#include <cstdio>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/ChannelPagerParts.h"
#include "app/home/OVChNavMaskView.h"
#include "app/model/NewsChannel.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVNewsWebViewController.h"
#include "app/webpages/StatusBarWindow.h"
#include "platform/base/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Action-log event types for opening the channel editor and for picking a channel from the menu.
constexpr int kNewsActionEditor = 6;
constexpr int kNewsActionMenuItem = 7;
// The page id given to beginShowPage is this prefix plus the channel id.
constexpr const char* kNewsPagePrefix = "news_ch_";
constexpr const char* kNewsPageType = "ch";

// A function-local static, so one maker is shared by every instance. It stays empty until
// setChannelEditorMaker is called, and while it is empty the editor entry does nothing.
OVNewsViewController::ChannelEditorMaker& newsEditorMaker()
{
    static OVNewsViewController::ChannelEditorMaker maker;
    return maker;
}

std::string newsSeconds(double value)
{
    char text[64];
    // "%f" writes six decimals: 12.5 becomes "12.500000".
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

OVNewsViewController::OVNewsViewController() = default;
OVNewsViewController::~OVNewsViewController() = default;

void OVNewsViewController::install()
{
    // Registers a factory, so the tab bar creates this screen for its News tab on demand.
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::News,
                                               [] { return ui::ViewController::make<OVNewsViewController>(); });
}

void OVNewsViewController::setChannelEditorMaker(ChannelEditorMaker maker)
{
    newsEditorMaker() = std::move(maker);
}

unsigned OVNewsViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

std::shared_ptr<NewsChannel> OVNewsViewController::channelAtCurrentIndex()
{
    // After a reload the container's index may be -1 or past the end of the list, and then no
    // channel is returned.
    const int index = currentIndex();
    if (index < 0 || size_t(index) >= menuList.size())
        return nullptr;
    return menuList[size_t(index)];
}

// ---- set-up ----

void OVNewsViewController::viewDidLoad()
{
    ui::PageContainerController::viewDidLoad();
    // The list must be loaded before reloadData, because the container's titles and pages are read
    // from menuList.
    getChannelListData();

    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    ChannelPagerParts::styleMenu(*container());
    view()->setBackgroundColor(ui::Color::white());

    reloadData();
    // Runs after viewDidLoad has styled the menu and reloaded the data. It calls shared_from_this,
    // so the controller must be owned by a shared_ptr, as ui::ViewController::make provides.
    integrateComponents();
}

void OVNewsViewController::getChannelListData()
{
    auto list = NewsChannel::getChannels();
    // With nothing stored, the entity is truncated and saved, the built-in channels are seeded and
    // read back, and the server's list is requested.
    if (list.empty()) {
        // nothing stored: the built-in channels now, the server's list for the next reload
        OrvelDB::context().truncate(NewsChannel::kEntityName);
        OrvelDB::save();
        NewsChannel::initNewsChannelInfoOnlyOnce();
        list = NewsChannel::getChannels();
        requestChannelInfo();
    }
    menuList = std::move(list);
}

void OVNewsViewController::requestChannelInfo()
{
    // the API client stores the reply's channels itself
    CommonNetwork::requestNewsChannelsWithBlock([](auto) {});
}

void OVNewsViewController::integrateComponents()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    // The shorter screen side is the same in either orientation.
    const double shorter = std::min(screen.width(), screen.height());
    std::weak_ptr<OVNewsViewController> weak = std::static_pointer_cast<OVNewsViewController>(shared_from_this());
    // The callback captures a weak reference, so the editor button does not keep the controller
    // alive and does nothing once it is gone.
    m_rightMask = ChannelPagerParts::installEditorEnd(*container(), shorter, [weak] {
        if (auto news = weak.lock())
            news->showChannelEditAction();
    });
}

void OVNewsViewController::reloadCurrentOrderChannels()
{
    menuList = NewsChannel::getChannels();
    reloadData();
}

void OVNewsViewController::scrollToSelectChannel(long index)
{
    // The list is reloaded before the bounds check, so the index refers to the stored order. With
    // three channels, index 3 only reloads.
    reloadCurrentOrderChannels();
    if (index < 0 || size_t(index) >= menuList.size())
        return;
    currentChannel = menuList[size_t(index)];
    switchToIndex(int(index), true);
}

void OVNewsViewController::showChannelEditAction()
{
    // The action is logged even when no editor maker is set or no editor is made.
    OVLogsObject::sendActionLogEventType(kNewsActionEditor);
    if (!newsEditorMaker())
        return;
    // The maker receives the current channel, which may be null, and may return no editor.
    auto editor = newsEditorMaker()(currentChannel);
    if (!editor)
        return;
    editor->setHidesBottomBarWhenPushed(true);
    ViewControllerBase::pushViewController(*this, editor, false);
}

// ---- the container ----

std::vector<std::string> OVNewsViewController::menuTitles(ui::PageContainer&)
{
    std::vector<std::string> titles;
    for (const auto& channel : menuList)
        titles.push_back(channel->name());
    return titles;
}

std::shared_ptr<ui::View> OVNewsViewController::menuItemAtIndex(ui::PageContainer& box, int)
{
    return ChannelPagerParts::menuItem(box, kMenuItemIdentifier);
}

std::shared_ptr<base::Object> OVNewsViewController::pageAtIndex(ui::PageContainer& box, int index)
{
    if (index < 0 || size_t(index) >= menuList.size())
        return nullptr;
    // A dequeued page that is not a news web page fails the cast, and a new page is made and
    // tagged so it can be reused later.
    auto page = std::dynamic_pointer_cast<OVNewsWebViewController>(box.dequeueReusablePage(kPageIdentifier));
    if (!page) {
        page = ui::ViewController::make<OVNewsWebViewController>();
        ui::PageContainer::setReuseIdentifier(*page, kPageIdentifier);
    }
    // The channel is set on every call because a reused page still carries its previous channel.
    page->setChannelInfo(menuList[size_t(index)]);
    return page;
}

void OVNewsViewController::sendChannelPageLog()
{
    const std::string id = currentChannel ? currentChannel->channelId() : std::string();
    // With no current channel the page id is "news_ch_" and the channel id is empty.
    OVLogsObject::beginShowPage(kNewsPagePrefix + id);
    LogStatistics::sendNewsSDKPageLog(id, kNewsPageType, "", "", "", "", "", "", "");
}

void OVNewsViewController::sendChannelDuration()
{
    auto logs = OVLogsObject::shareObject();
    if (!logs)
        return;
    // Without a show date the stay is 0. A stay below kDurationMinimum sends nothing.
    const double stay = logs->pageShowDate ? std::fabs(base::Clock::current().now() - *logs->pageShowDate) : 0;
    if (stay >= kDurationMinimum)
        LogStatistics::sendNewsSDKPageDurLogInfo(currentChannel ? currentChannel->channelId() : std::string(),
                                                 kNewsPageType, newsSeconds(stay));
}

void OVNewsViewController::pageDidAppear(ui::PageContainer& box, base::Object& shown, int index)
{
    ui::PageContainerController::pageDidAppear(box, shown, index);
    // The channel comes from the container's current index, not from the index passed in, and an
    // out-of-range index stops here before any log.
    auto channel = channelAtCurrentIndex();
    if (!channel)
        return;
    currentChannel = channel;
    auto* page = dynamic_cast<OVNewsWebViewController*>(&shown);
    // The page is given the channel again before loading, in case it was reused or created for
    // another index.
    if (page) {
        page->setChannelInfo(channel);
        page->beginLoadWeb();
    }
    // The page starts loading even while this screen is hidden, but the page log and echannelId
    // are updated only while it is shown.
    if (!ViewControllerBase::isViewShow(*this))
        return;
    if (auto state = AppState::current())
        state->echannelId = channel->channelId();
    sendChannelPageLog();
}

void OVNewsViewController::pageDidDisappear(ui::PageContainer& box, base::Object& gone, int index)
{
    // The web view is cancelled before the base class handles the disappearance, and this happens
    // even when the screen is hidden.
    if (auto* page = dynamic_cast<OVNewsWebViewController*>(&gone))
        page->cancelWebView();
    ui::PageContainerController::pageDidDisappear(box, gone, index);
    if (!ViewControllerBase::isViewShow(*this))
        return;
    auto logs = OVLogsObject::shareObject();
    // When the current page id equals the from-page id, neither the duration nor the channel page
    // log is sent.
    if (logs && logs->currentPageId == logs->fromPageId)
        return;
    sendChannelDuration();
    OVLogsObject::sendPageLogForChannelPage();
}

void OVNewsViewController::menuItemSelected(ui::PageContainer& box, ui::View&, int index)
{
    // Tapping the title of the channel already shown logs nothing.
    if (index != box.currentIndex())
        OVLogsObject::sendActionLogEventType(kNewsActionMenuItem);
}

// ---- life cycle ----

void OVNewsViewController::viewWillAppear(bool animated)
{
    ui::PageContainerController::viewWillAppear(animated);
    if (auto* window = statusBarWindow(*view()))
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // The audio entry is shown only while audio plays and the application state is the
    // AppDelegate.
    if (auto audio = OVAudioPlayerManager::shareObject(); audio && audio->isAudioPlaying())
        if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
            app->audioEnterView()->showAudioEnter();
    // Paired with removeNoti in viewWillDisappear.
    ViewControllerBase::registerNoti(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Set last, so the page appearances and logs of this call run with the old value.
    ViewControllerBase::setIsViewShow(*this, true);
}

void OVNewsViewController::viewDidAppear(bool animated)
{
    ui::PageContainerController::viewDidAppear(animated);
    if (auto* window = statusBarWindow(*view()))
        window->setStatusBarHidden(false);
    if (auto state = AppState::current()) {
        // Cleared first, so with no current channel echannelId is left empty rather than naming an
        // earlier channel.
        state->echannelId.clear();
        if (currentChannel)
            state->echannelId = currentChannel->channelId();
    }
    // Logs the current channel's page, with an empty id when none has been chosen yet.
    if (!menuList.empty())
        sendChannelPageLog();
}

void OVNewsViewController::viewWillDisappear(bool animated)
{
    ui::PageContainerController::viewWillDisappear(animated);
    if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
        app->audioEnterView()->hiddenAudioEnter();
    ViewControllerBase::removeNoti(*this);
    // Puts the navigation controller's own gesture recognizer back on its view when this screen
    // goes away.
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()); nav && nav->recognizer)
        nav->view()->addGestureRecognizer(nav->recognizer);
    // Both logs go out before isViewShow is cleared, which the page callbacks check.
    sendChannelDuration();
    OVLogsObject::sendPageLogForChannelPage();
    ViewControllerBase::setIsViewShow(*this, false);
}
