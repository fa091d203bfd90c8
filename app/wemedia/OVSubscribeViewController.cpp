/*
 * Runs the subscribe tab as a table of three sections: the signed-in user's followed videos, the
 * editors' picked accounts, and recommended accounts with their videos, loaded page by page. Each
 * section is a SubscribeList whose entries are content objects or a single marker. On appearing,
 * the tab shows the stored lists and then requests all three sections. Each reply handler rewrites
 * one list through its setter, which reloads the table, and then updates the whole-screen waiting
 * and failure views; these show only while no section has data. The table callbacks turn each
 * entry into a video, account, picks, see-all or state row, and those rows report taps back here
 * through weak delegates.
 */
#include "app/wemedia/OVSubscribeViewController.h"

#include <algorithm>

#include "app/accounts/OVLoginViewController.h"
#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/home/OVSearchEnterView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVTabController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVAllSubViewController.h"
#include "app/wemedia/OVSubAllCell.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVUserSubViewController.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

using namespace WeMediaParts;

namespace {

// The page id that page-show logging starts with when the tab appears.
constexpr const char* kSubscribeTabPageId = "sub";
// The stored editors' picks.
constexpr const char* kSubscribeTabPicksList = "editRecommend";
constexpr ActionLogEventType kSubscribeTabLoginEvent = 38;
constexpr ActionLogEventType kSubscribeTabVideoEvent = 39;
constexpr ActionLogEventType kSubscribeTabSeeAllEvent = 40;
constexpr ActionLogEventType kSubscribeTabNoSubscriptionEvent = 41;
constexpr ActionLogEventType kSubscribeTabPicksAllEvent = 42;
constexpr ActionLogEventType kSubscribeTabPicksItemEvent = 43;
constexpr ActionLogEventType kSubscribeTabRecommendMoreEvent = 44;
constexpr ActionLogEventType kSubscribeTabRecommendVideoEvent = 46;
constexpr ActionLogEventType kSubscribeTabSearchEvent = 176;
constexpr ActionLogEventType kSubscribeTabPullMoreEvent = 178;
// The section header of each section: the subscriptions, the editors' picks, recommended.
constexpr unsigned long kSubscribeTabHeaderStyles[3] = {3, 2, 1};
// The bars around the tab's content: status bar, navigation bar, tab bar.
constexpr double kSubscribeTabStatusBar = 20;
constexpr double kSubscribeTabNavigationBar = 44;
constexpr double kSubscribeTabTabBar = 49;

void subscribeTabNoNetwork()
{
    ui::TopMessage::show(ViewControllerBase::kSubscribeNoNetworkMessage, ui::TopMessageType::Message);
}

// Gives true only for a body-info object, so markers, account objects and null all give false.
bool subscribeTabIsVideo(const std::shared_ptr<base::Object>& object)
{
    return std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(object) != nullptr;
}

// True from system version 8.0 upward; both the table height and the top of the overlays depend on
// it.
bool subscribeTabFromEight()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") >= 0;
}

// A state row that shows none of its faces: what a row of a marker without a style shows.
void subscribeTabClearFaces(OVSubWeMediaFailCell& cell)
{
    cell.loadFailView->setHidden(true);
    cell.waitingView->setHidden(true);
    cell.noLoginView->setHidden(true);
    cell.noDataView->setHidden(true);
}

// A row of the class under its identifier, reused when the table has one; every row takes
// its touches alone.
template <class Cell> std::shared_ptr<Cell> subscribeTabRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // A dequeued row of another class casts to null and is replaced by a new row of the requested
    // class.
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(Cell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kReuseIdentifier);
    cell->setExclusiveTouch(true);
    return cell;
}

std::shared_ptr<AppDelegate> subscribeTabApp()
{
    return std::dynamic_pointer_cast<AppDelegate>(AppState::current());
}

} // namespace

OVSubscribeViewController::OVSubscribeViewController() = default;

// Clears the operations registered through keep when the tab is destroyed.
OVSubscribeViewController::~OVSubscribeViewController()
{
    ViewControllerBase::clearOperationArray(*this);
}

void OVSubscribeViewController::install()
{
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Subscribe,
                                               [] { return ui::ViewController::make<OVSubscribeViewController>(); });
}

// Works only while the tab is owned by a shared_ptr, as shared_from_this requires. The callbacks
// hold this weak pointer, so a reply that arrives after the tab is gone does nothing.
std::weak_ptr<OVSubscribeViewController> OVSubscribeViewController::weakSelf()
{
    return std::static_pointer_cast<OVSubscribeViewController>(shared_from_this());
}

unsigned OVSubscribeViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

std::string OVSubscribeViewController::currentUserId() const
{
    // Gives an empty id when signed out, and also when signed in but no user record is found.
    if (!OVLoginUserInfo::isLogin())
        return {};
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    return user ? user->userId() : std::string();
}

// ---- set-up ----------------------------------------------------------------------------------

void OVSubscribeViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Starts with paging at 1, every failure flag off and no stored ids, so the first replies
    // begin from a clean state.
    pageNo = 1;
    isUserNullData = isUserFailData = isRecomWeMediaFailData = isWeMediaFailData = false;
    userWeMediaIds.clear();
    orvelWeMediaList.clear();
    view()->setBackgroundColor(ui::Color::white());
    auto self = std::static_pointer_cast<OVSubscribeViewController>(shared_from_this());
    std::weak_ptr<OVSubscribeViewController> weak = self;
    const double width = screenWidth();
    const double height = screenHeight();

    // the search bar in the navigation bar
    searchView = std::make_shared<OVSearchEnterView>(ui::Rect(0, 0, width, kSubscribeTabNavigationBar));
    searchView->setBackgroundColor(rgb(0xF9, 0xF9, 0xF9));
    searchView->setIsNaviEnter(true);
    searchView->addTarget(
        [weak](ui::Control&) {
            if (auto tab = weak.lock())
                tab->showSearchAction();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setTitleView(searchView);

    // From system 8.0 the table ends below the status and navigation bars; for example, 667 − 44 −
    // 20 = 603 points. On earlier systems it takes the full screen height.
    const double tableHeight =
        subscribeTabFromEight() ? height - kSubscribeTabNavigationBar - kSubscribeTabStatusBar : height;
    tableView = OVTableView::initWithFrame(ui::Rect(0, 0, width, tableHeight), ui::TableViewStyle::Plain,
                                           std::weak_ptr<OVTableRequestDelegate>(self));
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView->setExclusiveTouch(true);
    tableView->setHeaderViewIsHidden(true);
    tableView->setScrollsToTop(true);
    // Registering every row class lets subscribeTabRow dequeue rows of each kind.
    tableView->registerClass<OrvelNormalCell>(OrvelNormalCell::kReuseIdentifier);
    tableView->registerClass<OVSubWeMediaCell>(OVSubWeMediaCell::kReuseIdentifier);
    tableView->registerClass<OVSubWeMediaFailCell>(OVSubWeMediaFailCell::kReuseIdentifier);
    tableView->registerClass<OVSubAllCell>(OVSubAllCell::kReuseIdentifier);
    tableView->registerClass<OVSubOrvelCell>(OVSubOrvelCell::kReuseIdentifier);
    view()->addSubview(tableView);

    // the whole-screen views over the table, between the bars
    const ui::Rect bounds = view()->bounds();
    // The overlays cover the space between the bars; for example, a height of 667 gives 667 − 44 −
    // 49 − 20 = 554. The max keeps the height from going below zero.
    const ui::Rect whole(
        bounds.x(), subscribeTabFromEight() ? 0 : kSubscribeTabNavigationBar, bounds.width(),
        std::max(0.0, height - kSubscribeTabNavigationBar - kSubscribeTabTabBar - kSubscribeTabStatusBar));
    loadFailView = std::make_shared<OVLoadDataFailView>(whole);
    // The failure overlay's own tap is replaced with a retry of the sections that are still
    // missing.
    loadFailView->removeFailViewTapGesture();
    loadFailView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto tab = weak.lock())
            tab->responseFailViewTap();
    }));
    loadFailView->setHidden(true);
    view()->addSubview(loadFailView);
    // The waiting overlay starts visible and stays until the first update hides it.
    waitingView = std::make_shared<OVWaitingView>(whole);
    view()->addSubview(waitingView);
}

// ---- the sections from the store -------------------------------------------------------------

std::optional<SubscribeList> OVSubscribeViewController::changeDataToOneArray(const OVHomeWeMediaInfoList& pages,
                                                                             bool isUser)
{
    // Flattens reply pages into one list, skipping pages that are null or have no videos. For the
    // user's section it records page ids, keeps only videos, cuts them to three and appends a
    // see-all marker; with nothing left it sets the null-data flag and returns a loading marker.
    // For the recommended section each page is followed by its videos, the last video's id becomes
    // lastId, and an empty result gives nullopt.
    SubscribeList list;
    if (isUser)
        userWeMediaIds.clear();
    for (const auto& page : pages) {
        if (!page)
            continue;
        const auto videos = page->bodyList();
        if (videos.empty())
            continue;
        if (isUser) {
            if (!page->weMediaID().empty())
                userWeMediaIds.push_back(page->weMediaID());
        } else {
            list.emplace_back(std::static_pointer_cast<base::Object>(page));
        }
        for (const auto& video : videos)
            if (video)
                list.emplace_back(std::static_pointer_cast<base::Object>(video));
    }
    if (list.empty()) {
        if (!isUser)
            return std::nullopt;
        isUserNullData = true;
        return SubscribeList{kRequestLoading};
    }
    if (isUser) {
        // For example, five videos are cut to the first three before the see-all marker is added.
        if (list.size() >= 4)
            list.erase(list.begin() + 3, list.end());
        // Only a list of three gets the marker, so the section holds 1, 2 or 4 entries. Afterwards
        // the reply ids replace the stored ones only when they are longer and start with them:
        // stored [a, b] with reply [a, b, c] gives [a, b, c], while reply [b, a, c] leaves [a, b].
        if (list.size() == 3)
            list.emplace_back(kAllCell);
        // The store keeps only the pages that fill the strip; the last reply named every
        // followed account with videos, and the stored ones lead it.
        if (!m_replyUserIds.empty() && m_replyUserIds.size() > userWeMediaIds.size()
            && std::equal(userWeMediaIds.begin(), userWeMediaIds.end(), m_replyUserIds.begin()))
            userWeMediaIds = m_replyUserIds;
    } else if (auto video = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(list.back().object)) {
        // lastId changes only when the last entry is a video; the next-page request sends it.
        lastId = video->itemId();
    }
    return list;
}

// Fills all three sections from the store before any request answers, with a loading marker for
// each section the store has nothing for. The recommended footer is shown only when stored
// recommended content exists.
void OVSubscribeViewController::loadLocalData()
{
    auto user = changeDataToOneArray(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribe"), true);
    setUserWeMediaList(user && !user->empty() ? *user : SubscribeList{kRequestLoading});

    auto recommended = changeDataToOneArray(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("recommend"), false);
    if (recommended && !recommended->empty()) {
        setWeMediaRecList(*recommended);
        tableView->setFooterViewIsHidden(false);
    } else {
        tableView->setFooterViewIsHidden(true);
        setWeMediaRecList({kRequestLoading});
    }

    SubscribeList picks;
    // The picks come from the stored picks list; null accounts are skipped.
    for (const auto& account : OVWeMediaInfo::getWeMediaListWithChannelId(kSubscribeTabPicksList))
        if (account)
            picks.emplace_back(std::static_pointer_cast<base::Object>(account));
    setOrvelWeMediaList(picks.empty() ? SubscribeList{kRequestLoading} : picks);
}

void OVSubscribeViewController::setUserWeMediaList(SubscribeList list)
{
    // The setters replace the whole list and reload the entire table, skipping the reload when the
    // table is not built yet.
    userWeMediaList = std::move(list);
    if (tableView)
        tableView->reloadData();
}

void OVSubscribeViewController::setOrvelWeMediaList(SubscribeList list)
{
    orvelWeMediaList = std::move(list);
    if (tableView)
        tableView->reloadData();
}

void OVSubscribeViewController::setWeMediaRecList(SubscribeList list)
{
    weMediaRecList = std::move(list);
    if (tableView)
        tableView->reloadData();
}

// ---- the requests ----------------------------------------------------------------------------

void OVSubscribeViewController::keep(std::shared_ptr<net::Task>& slot, const std::shared_ptr<net::Task>& task)
{
    // Keeps the newest task for one section. A different task still held in the slot is cancelled
    // first. Each task is also registered in the shared operation list that the destructor and
    // viewWillDisappear clear.
    if (slot && slot != task)
        slot->cancel();
    slot = task;
    ViewControllerBase::addOperation(*this, task);
}

void OVSubscribeViewController::failOfflineLater(std::function<void(OVSubscribeViewController&)> markFailed)
{
    // Waits for the utility's delay of 1 and runs only if the tab still exists. The whole-screen
    // failure view is updated before the section is marked failed.
    GeneralUtils::methodAfterDelayRunWithTime(1, [weak = weakSelf(), markFailed] {
        auto tab = weak.lock();
        if (!tab)
            return;
        tab->updateLoadFaildView();
        markFailed(*tab);
    });
}

// With false, all three sections are asked; with true, only those without content are asked, as in
// the retry taps. The no-network notice is shown once here, and each request then handles being
// offline on its own.
void OVSubscribeViewController::requestAllData(bool onlyMissing)
{
    if (!DeviceInfo::isNetWorkAvaliable())
        subscribeTabNoNetwork();
    updateWaitingView();
    if (!onlyMissing || isWeMediaRecListNoData())
        requestRecommendWeMediaInfo(0);
    if (!onlyMissing || isOrvelWeMediaListNoData())
        requestEditRecommendWeMediaInfo(0);
    if (!onlyMissing || isUserWeMediaListNoData())
        requestUserSubWeMediaInfo(0);
}

void OVSubscribeViewController::requestUserSubWeMediaInfo(unsigned long refreshType)
{
    // When signed out nothing is asked, and section 0 keeps showing the sign-in row.
    if (!OVLoginUserInfo::isLogin())
        return;
    updateWaitingView();
    // A section without data shows its loading row at once, and only section 0 is reloaded.
    if (isUserWeMediaListNoData()) {
        isUserNullData = false;
        isUserFailData = false;
        userWeMediaList = {kRequestLoading};
        tableView->reloadSections({0}, ui::TableViewRowAnimation::None);
    }
    auto weak = weakSelf();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // Offline, both flags are set after the delay, so section 0 shows the failure face.
        failOfflineLater([](OVSubscribeViewController& tab) {
            tab.isUserNullData = true;
            tab.isUserFailData = true;
            tab.updateUserWeMediaTableStata();
        });
        return;
    }
    const std::string userId = currentUserId();
    if (userId.empty())
        return;
    updateWaitingView();
    // Asks page 1 of the user's followed pages. The second callback keeps the reply's full id
    // list, so changeDataToOneArray can extend the stored ids with it.
    auto task = CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
        "", 1, userId, "subscribe", "", unsigned(refreshType),
        [weak](std::optional<OVHomeWeMediaInfoList> pages, std::optional<std::string> error) {
            if (auto tab = weak.lock())
                tab->handleUserReply(pages, error);
        },
        [weak](std::vector<std::string> ids) {
            if (auto tab = weak.lock())
                tab->m_replyUserIds = std::move(ids);
        });
    keep(m_userTask, task);
}

void OVSubscribeViewController::handleUserReply(const std::optional<OVHomeWeMediaInfoList>& pages,
                                                const std::optional<std::string>& error)
{
    // NullError means no subscriptions: the no-data marker together with the null flag gives the
    // no-subscriptions face and its button. RequestError keeps any videos already shown and only
    // turns an empty or loading list into the error marker. A reply with no pages and no error
    // gives the no-data marker and leaves the flags unchanged.
    m_userTask.reset();
    if (error && *error == NetFailure::NullError) {
        isUserNullData = true;
        isUserFailData = false;
        // Clearing the reply ids stops an older, longer list from extending the ids of later
        // stored pages.
        m_replyUserIds.clear();
        setUserWeMediaList({kNoDataError});
    } else if (error && *error == NetFailure::RequestError) {
        isUserFailData = true;
        isUserNullData = false;
        updateUserWeMediaTableStata();
    } else if (pages && !pages->empty()) {
        isUserNullData = false;
        isUserFailData = false;
        auto list = changeDataToOneArray(*pages, true);
        setUserWeMediaList(list ? *list : SubscribeList{kRequestLoading});
    } else {
        setUserWeMediaList({kNoDataError});
    }
    updateWaitingView();
    updateLoadFaildView();
}

void OVSubscribeViewController::requestEditRecommendWeMediaInfo(long)
{
    // The picks are requested even when the user is signed out, with an empty user id in that
    // case.
    updateWaitingView();
    if (isOrvelWeMediaListNoData()) {
        isRecomWeMediaFailData = false;
        orvelWeMediaList = {kRequestLoading};
        tableView->reloadSections({1}, ui::TableViewRowAnimation::None);
    }
    auto weak = weakSelf();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        failOfflineLater([](OVSubscribeViewController& tab) {
            tab.isRecomWeMediaFailData = true;
            tab.updateOrvelWeMediaTableStata();
        });
        return;
    }
    // the signed-out user gets the picks too
    auto task = CommonNetwork::requestGetEditRecomWeMediaInfo(
        kEditRecommendId, currentUserId(),
        [weak](std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> accounts, std::optional<std::string> error) {
            if (auto tab = weak.lock())
                tab->handleEditRecommendReply(accounts, error);
        });
    keep(m_editTask, task);
}

void OVSubscribeViewController::handleEditRecommendReply(
    const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& accounts, const std::optional<std::string>& error)
{
    // Both errors set the failure flag. NullError replaces the list with the no-data marker, while
    // RequestError keeps any accounts already shown. Null accounts are dropped, and a reply where
    // every account is null also becomes the no-data marker.
    m_editTask.reset();
    if (error && *error == NetFailure::NullError) {
        isRecomWeMediaFailData = true;
        setOrvelWeMediaList({kNoDataError});
    } else if (error && *error == NetFailure::RequestError) {
        isRecomWeMediaFailData = true;
        updateOrvelWeMediaTableStata();
    } else if (accounts && !accounts->empty()) {
        isRecomWeMediaFailData = false;
        SubscribeList list;
        for (const auto& account : *accounts)
            if (account)
                list.emplace_back(std::static_pointer_cast<base::Object>(account));
        setOrvelWeMediaList(list.empty() ? SubscribeList{kNoDataError} : list);
    } else {
        setOrvelWeMediaList({kNoDataError});
    }
    updateWaitingView();
    updateLoadFaildView();
}

void OVSubscribeViewController::requestRecommendWeMediaInfo(unsigned long refreshType)
{
    auto footer = tableView->footerView;
    // One running request for the section: a next page waits for a first page under way,
    // and a first page replaces a next page under way.
    if (m_recommendTask) {
        // A footer pull made while any recommended task runs is dropped, with its spinner stopped.
        // A first page asked while a next page runs stops the spinner here, and keep then cancels
        // the running task.
        if (refreshType == 2) {
            if (footer)
                footer->endRefreshing();
            return;
        }
        if (m_recommendMore && footer)
            footer->endRefreshing();
    }
    updateWaitingView();
    // The loading marker replaces the section only when it has no content, so content already
    // shown stays during a reload.
    if (isWeMediaRecListNoData()) {
        isWeMediaFailData = false;
        setWeMediaRecList({kRequestLoading});
    }
    auto weak = weakSelf();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        failOfflineLater([](OVSubscribeViewController& tab) {
            tab.isWeMediaFailData = true;
            tab.updateWeMediaTableStata();
        });
        // Offline, a spinning footer is stopped at once, while the failure mark waits for the
        // delay.
        if (footer)
            footer->endRefreshing();
        return;
    }
    // A first page is page 1: after a follow the counter has moved on, and asking it would
    // replace the section with a later page.
    if (refreshType != 2) {
        lastId.clear();
        pageNo = 1;
    }
    // Records whether the running task is a next page, so a later first-page request and
    // viewWillDisappear know whether to stop the spinner.
    m_recommendMore = refreshType == 2;
    // A first page sends page 1 with an empty lastId; a next page sends the current counter and
    // the id of the last video shown.
    auto task = CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
        "", pageNo, currentUserId(), "recommend", lastId, unsigned(refreshType),
        [weak, refreshType](std::optional<OVHomeWeMediaInfoList> pages, std::optional<std::string> error) {
            if (auto tab = weak.lock())
                tab->handleRecommendReply(refreshType, pages, error);
        });
    keep(m_recommendTask, task);
}

void OVSubscribeViewController::handleRecommendReply(unsigned long refreshType,
                                                     const std::optional<OVHomeWeMediaInfoList>& pages,
                                                     const std::optional<std::string>& error)
{
    // A next-page reply whose last video has the id last shown is taken as the end. The footer
    // then reports no more data, and the list, the page counter and the overlays stay as they
    // were. Otherwise errors mark the section failed, and pages replace the list and advance the
    // counter, so after page 1 pageNo is 2.
    m_recommendTask.reset();
    m_recommendMore = false;
    auto footer = tableView->footerView;
    if (refreshType == 2) {
        std::shared_ptr<OVHomeWeMediaBodyInfo> last;
        if (pages && !pages->empty() && pages->back()) {
            const auto videos = pages->back()->bodyList();
            if (!videos.empty())
                last = videos.back();
        }
        if (last && last->itemId() == lastId) {
            if (footer)
                footer->endRefreshingWithNoMoreData();
            return;
        }
        if (footer)
            footer->endRefreshing();
    }
    if (error && (*error == NetFailure::NullError || *error == NetFailure::RequestError)) {
        isWeMediaFailData = true;
        updateWeMediaTableStata();
    } else if (pages && !pages->empty()) {
        ++pageNo;
        isWeMediaFailData = false;
        auto list = changeDataToOneArray(*pages, false);
        // An empty flattened reply leaves the section empty; with the failure flag just cleared,
        // it then has no rows.
        setWeMediaRecList(list ? *list : SubscribeList{});
        tableView->setFooterViewIsHidden(false);
        // a first page starts the paging over, so a footer that had reached the end may
        // ask again
        if (refreshType != 2 && footer && footer->state() == ui::RefreshState::NoMoreData)
            footer->resetNoMoreData();
    }
    updateWaitingView();
    updateLoadFaildView();
}

void OVSubscribeViewController::refreshMoreloadData()
{
    // This footer pull logs the event, shows the offline notice if needed, and always asks for the
    // next page.
    OVLogsObject::sendActionLogEventType(kSubscribeTabPullMoreEvent);
    if (!DeviceInfo::isNetWorkAvaliable())
        subscribeTabNoNetwork();
    requestRecommendWeMediaInfo(2);
}

// ---- section states --------------------------------------------------------------------------

namespace {

// An empty list, or one still loading, becomes the failure marker; what shows stays.
void subscribeTabMarkFailed(SubscribeList& list)
{
    if (list.empty() || (list.front().isMarker() && list.front().marker == OVSubscribeViewController::kRequestLoading))
        list = {OVSubscribeViewController::kRequestError};
}

} // namespace

// Each update copies the list, marks it and puts it back through the setter, which reloads the
// table.
void OVSubscribeViewController::updateUserWeMediaTableStata()
{
    SubscribeList list = userWeMediaList;
    subscribeTabMarkFailed(list);
    setUserWeMediaList(std::move(list));
}

void OVSubscribeViewController::updateOrvelWeMediaTableStata()
{
    SubscribeList list = orvelWeMediaList;
    subscribeTabMarkFailed(list);
    setOrvelWeMediaList(std::move(list));
}

void OVSubscribeViewController::updateWeMediaTableStata()
{
    SubscribeList list = weMediaRecList;
    subscribeTabMarkFailed(list);
    setWeMediaRecList(std::move(list));
    // The recommended footer is hidden while the section shows a marker and shown when it has
    // content. An empty list leaves the footer unchanged.
    if (!weMediaRecList.empty())
        tableView->setFooterViewIsHidden(weMediaRecList.front().isMarker());
}

bool OVSubscribeViewController::isUserWeMediaListNoData() const
{
    // The no-data marker counts as data here. It is a real answer, so requestAllData(true) skips
    // the section and the whole-screen views ignore it. An empty list or any other marker counts
    // as no data.
    return userWeMediaList.empty()
        || (userWeMediaList.front().isMarker() && userWeMediaList.front().marker != kNoDataError);
}

bool OVSubscribeViewController::isOrvelWeMediaListNoData() const
{
    // Unlike section 0, any marker here, even no-data, counts as no data and is asked again on
    // retry.
    return orvelWeMediaList.empty() || orvelWeMediaList.front().isMarker();
}

bool OVSubscribeViewController::isWeMediaRecListNoData() const
{
    return weMediaRecList.empty() || weMediaRecList.front().isMarker();
}

// The waiting overlay shows only when all three sections lack data. The failure overlay is always
// hidden, because a request has just started.
void OVSubscribeViewController::updateWaitingView()
{
    if (waitingView)
        waitingView->setHidden(!(isUserWeMediaListNoData() && isOrvelWeMediaListNoData() && isWeMediaRecListNoData()));
    if (loadFailView)
        loadFailView->setHidden(true);
}

// The failure overlay shows only when all three sections lack data, with look 1 when online and 0
// offline. The waiting overlay is always hidden, because the requests have ended.
void OVSubscribeViewController::updateLoadFaildView()
{
    if (loadFailView) {
        if (isUserWeMediaListNoData() && isOrvelWeMediaListNoData() && isWeMediaRecListNoData()) {
            loadFailView->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
            loadFailView->setHidden(false);
        } else {
            loadFailView->setHidden(true);
        }
    }
    if (waitingView)
        waitingView->setHidden(true);
}

// ---- opening things --------------------------------------------------------------------------

void OVSubscribeViewController::showSearchAction()
{
    OVLogsObject::sendActionLogEventType(kSubscribeTabSearchEvent);
    ViewControllerBase::pushViewController(*this, RouterScreens::make(RouterScreens::Kind::SearchStart), true);
}

void OVSubscribeViewController::showUserAllWeMedia()
{
    // Nothing opens while no followed id is known.
    if (userWeMediaIds.empty())
        return;
    // The ids are joined with commas, so [a, b, c] becomes "a,b,c".
    std::string joined;
    for (const auto& id : userWeMediaIds) {
        if (!joined.empty())
            joined += ",";
        joined += id;
    }
    auto all = ui::ViewController::make<OVUserSubViewController>();
    all->initWithWeMediaIds(joined);
    ViewControllerBase::pushViewController(*this, all, false);
    OVLogsObject::sendActionLogEventType(kSubscribeTabSeeAllEvent);
}

void OVSubscribeViewController::showOrvelWeMedia()
{
    auto browser = ui::ViewController::make<OVAllSubViewController>();
    // The browser opens on its first category, and the picks event is logged after the push.
    browser->setWeMediaChannelId(OVAllSubViewController::kShownFirstCategory);
    ViewControllerBase::pushViewController(*this, browser, false);
    OVLogsObject::sendActionLogEventType(kSubscribeTabPicksAllEvent);
}

void OVSubscribeViewController::showAllWeMedia(ui::Button& button)
{
    ViewControllerBase::pushViewController(*this, ui::ViewController::make<OVAllSubViewController>(), false);
    // The tag decides which event is logged; a button with any other tag opens the browser without
    // a log.
    if (button.tag() == kNoSubscriptionTag)
        OVLogsObject::sendActionLogEventType(kSubscribeTabNoSubscriptionEvent);
    else if (button.tag() == kRecommendMoreTag)
        OVLogsObject::sendActionLogEventType(kSubscribeTabRecommendMoreEvent);
}

void OVSubscribeViewController::responseFailViewTap()
{
    requestAllData(true);
}

void OVSubscribeViewController::userLoginInAction()
{
    OVLogsObject::sendActionLogEventType(kSubscribeTabLoginEvent);
    ViewControllerBase::pushViewController(*this, OrvelBaseViewController::initWithBackItem<OVLoginViewController>(),
                                           false);
}

bool OVSubscribeViewController::sectionHasVideo(const SubscribeList& list,
                                                const std::shared_ptr<base::Object>& video) const
{
    // Entries are compared by pointer, so only the very object held in a section matches.
    return std::any_of(list.begin(), list.end(), [&](const SubscribeEntry& e) { return e.object == video; });
}

void OVSubscribeViewController::showVodPlayerViewController(const std::shared_ptr<base::Object>& model)
{
    if (!model)
        return;
    // A video found in several sections sends each section's event before its action is parsed.
    if (sectionHasVideo(userWeMediaList, model))
        OVLogsObject::sendActionLogEventType(kSubscribeTabVideoEvent);
    if (sectionHasVideo(orvelWeMediaList, model))
        OVLogsObject::sendActionLogEventType(kSubscribeTabPicksItemEvent);
    if (sectionHasVideo(weMediaRecList, model))
        OVLogsObject::sendActionLogEventType(kSubscribeTabRecommendVideoEvent);
    ViewControllerBase::parseAndResponseActionWith(*this, model);
}

void OVSubscribeViewController::showWeMediaDetialWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& object)
{
    // Both overloads log the picks event, whichever section the account came from.
    OVLogsObject::sendActionLogEventType(kSubscribeTabPicksItemEvent);
    ViewControllerBase::parseAndResponseActionWith(*this, object);
}

void OVSubscribeViewController::showWeMediaDetialWithObject(const std::shared_ptr<OVWeMediaInfo>& object)
{
    OVLogsObject::sendActionLogEventType(kSubscribeTabPicksItemEvent);
    ViewControllerBase::parseAndResponseActionWith(*this, object);
}

// ---- following -------------------------------------------------------------------------------

void OVSubscribeViewController::userSubscribeWeMediaAction(OVSubWeMediaCell& cell)
{
    // A selected button means the account is followed now. A row with no account sends empty id
    // and name.
    const auto& account = cell.object();
    subscribe(account ? account->weMediaID() : std::string(), account ? account->name() : std::string(),
              cell.subButton->isSelected());
}

void OVSubscribeViewController::userSubscribeWeMediaWithSubViewAction(OVSubOrvelCellSubView& item)
{
    const auto& account = item.object();
    subscribe(account ? account->weMediaID() : std::string(), account ? account->name() : std::string(),
              item.subButton->isSelected());
}

void OVSubscribeViewController::subscribe(const std::string& weMediaId, const std::string& name, bool followed)
{
    // Only one follow change runs at a time, and taps during it are dropped. The helper is asked
    // for the opposite of the button's state, and success reloads all three sections.
    if (isSubscribeReq)
        return;
    isSubscribeReq = true;
    auto weak = weakSelf();
    // The buttons show the new state once the sections come back from the server.
    ViewControllerBase::userSubscribeWeMediaAction(*this, weMediaId, name, !followed, [weak](bool success) {
        auto tab = weak.lock();
        if (!tab)
            return;
        if (success)
            tab->requestAllData(false);
        // The guard is cleared whether or not the change succeeded. If the tab is gone when the
        // answer comes, the guard stays set on it, and viewWillAppear also clears it.
        tab->isSubscribeReq = false;
    });
}

// ---- the table -------------------------------------------------------------------------------

int OVSubscribeViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    switch (section) {
    case 0:
        // While signed out, section 0 has the single sign-in row.
        if (!OVLoginUserInfo::isLogin())
            return 1;
        if (userWeMediaList.empty())
            return isUserFailData || isUserNullData ? 1 : 0;
        return int(userWeMediaList.size());
    case 1:
        if (orvelWeMediaList.empty() && isRecomWeMediaFailData)
            return 1;
        // Accounts take three to a row, rounded up: 7 accounts give (7 + 2) / 3 = 3 rows, and a
        // single marker gives 1. The stored count tells the row and height callbacks which row is
        // last.
        orvelLines = int32_t((orvelWeMediaList.size() + 2) / 3);
        return orvelLines;
    case 2:
        if (weMediaRecList.empty())
            return isWeMediaFailData ? 1 : 0;
        return int(weMediaRecList.size());
    default: return 0;
    }
}

std::shared_ptr<ui::TableViewCell> OVSubscribeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath)
{
    auto self = std::static_pointer_cast<OVSubscribeViewController>(shared_from_this());
    // With no style, all faces are cleared explicitly, because setCellStyle cannot hide every face
    // and a reused row would keep its old one.
    auto stateRow = [&](std::optional<unsigned long> style) {
        auto cell = subscribeTabRow<OVSubWeMediaFailCell>(table, indexPath);
        cell->delegate = std::weak_ptr<OVSubWeMediaFailCellDelegate>(self);
        if (style)
            cell->setCellStyle(*style);
        else
            subscribeTabClearFaces(*cell);
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    };
    auto videoRow = [&](const std::shared_ptr<base::Object>& video, bool hideLine) {
        auto cell = subscribeTabRow<OrvelNormalCell>(table, indexPath);
        // The row button is shown again every time, because reused rows may have had it hidden.
        cell->cellButton->setHidden(false);
        cell->setCellObjectModel(video, nullptr, hideLine);
        cell->delegate = std::weak_ptr<OrvelNormalCellDelegate>(self);
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    };
    // A negative row is treated as row 0.
    const size_t row = indexPath.row < 0 ? 0 : size_t(indexPath.row);
    std::weak_ptr<OVSubscribeViewController> weak = self;

    if (indexPath.section == 0) {
        if (!OVLoginUserInfo::isLogin())
            return stateRow(2);
        if (row >= userWeMediaList.size())
            return stateRow(isUserFailData ? std::optional<unsigned long>(0) : std::optional<unsigned long>(3));
        const SubscribeEntry& entry = userWeMediaList[row];
        if (subscribeTabIsVideo(entry.object))
            return videoRow(entry.object, row == 2);
        if (entry.marker == kNoDataError) {
            auto cell = stateRow(isUserNullData ? std::optional<unsigned long>(3) : std::nullopt);
            // Reused rows keep their earlier targets, so they are removed before the button is
            // tagged and wired to the browser.
            auto button = static_cast<OVSubWeMediaFailCell&>(*cell).weMediaButton;
            button->setTag(kNoSubscriptionTag);
            button->removeAllTargets();
            button->addTarget(
                [weak](ui::Control& sender) {
                    if (auto tab = weak.lock())
                        tab->showAllWeMedia(static_cast<ui::Button&>(sender));
                },
                ui::ControlEventTouchUpInside);
            return cell;
        }
        if (entry.marker == kRequestError)
            return stateRow(isUserFailData ? std::optional<unsigned long>(0) : std::nullopt);
        if (entry.marker == kAllCell) {
            auto cell = subscribeTabRow<OVSubAllCell>(table, indexPath);
            cell->button->removeAllTargets();
            cell->button->addTarget(
                [weak](ui::Control&) {
                    if (auto tab = weak.lock())
                        tab->showUserAllWeMedia();
                },
                ui::ControlEventTouchUpInside);
            return cell;
        }
        // Any other marker, meaning loading, shows the waiting face.
        return stateRow(1);
    }

    if (indexPath.section == 1) {
        const SubscribeEntry* first = orvelWeMediaList.empty() ? nullptr : &orvelWeMediaList.front();
        if (first && std::dynamic_pointer_cast<OVWeMediaInfo>(first->object)) {
            auto cell = subscribeTabRow<OVSubOrvelCell>(table, indexPath);
            cell->delegate = std::weak_ptr<OVSubOrvelCellDelegate>(self);
            // Only the last row shows the footer and line, with the last row taken from the count
            // numberOfRowsInSection stored.
            const bool last = int32_t(row) == orvelLines - 1;
            cell->footerView->setHidden(!last);
            cell->lineView->setHidden(!last);
            // Indices past the end give null. With 7 accounts, row 2 gets index 6 and two nulls.
            auto at = [&](size_t i) {
                return i < orvelWeMediaList.size()
                    ? std::dynamic_pointer_cast<OVWeMediaInfo>(orvelWeMediaList[i].object)
                    : nullptr;
            };
            cell->setFirstContent(at(3 * row), at(3 * row + 1), at(3 * row + 2), int32_t(row));
            return cell;
        }
        // An empty list, the no-data marker or the error marker shows the failure face; loading
        // shows the waiting face.
        if (!first || first->marker == kNoDataError || first->marker == kRequestError)
            return stateRow(0);
        return stateRow(1);
    }

    // Section 2, and any later index, comes here. A row past the end shows the failure face, which
    // is the one row given when the list is empty and failed.
    if (row >= weMediaRecList.size())
        return stateRow(0);
    const SubscribeEntry& entry = weMediaRecList[row];
    if (auto page = std::dynamic_pointer_cast<OVHomeWeMediaInfo>(entry.object)) {
        auto cell = subscribeTabRow<OVSubWeMediaCell>(table, indexPath);
        cell->delegate = std::weak_ptr<OVSubWeMediaCellDelegate>(self);
        cell->setContentObject(page);
        cell->indexPath = indexPath;
        return cell;
    }
    if (subscribeTabIsVideo(entry.object)) {
        // the line closes an account's videos, before the next account
        const bool beforeAccount = row + 1 < weMediaRecList.size()
            && std::dynamic_pointer_cast<OVHomeWeMediaInfo>(weMediaRecList[row + 1].object) != nullptr;
        // The line shows only before another account and outside the last two rows. In [A, v1, v2,
        // B, v3, v4], v2 shows its line, while v1 and v4 hide theirs.
        const bool inLastTwo = row + 2 >= weMediaRecList.size();
        return videoRow(entry.object, inLastTwo || !beforeAccount);
    }
    if (entry.marker == kNoDataError || entry.marker == kRequestError)
        return stateRow(0);
    return stateRow(1);
}

double OVSubscribeViewController::videoHeight(const std::shared_ptr<base::Object>& object) const
{
    auto video = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(object);
    // Videos with three or more lines take the taller height.
    return video && video->lines() >= 3 ? key("NormalCell_height_more") : key("NormalCell_height");
}

double OVSubscribeViewController::stateRowHeightOfRecommended() const
{
    const double tableHeight = tableView ? tableView->frame().height() : 0;
    // A state row fills the table's height minus one account row and the tab bar, and never goes
    // below zero.
    return std::max(0.0, tableHeight - key("Sub_cell_weMedia_height") - kSubscribeTabTabBar);
}

double OVSubscribeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const size_t row = indexPath.row < 0 ? 0 : size_t(indexPath.row);
    if (indexPath.section == 0) {
        // signed out, the row is the login prompt, as high as the element at row 0 says
        const size_t at = OVLoginUserInfo::isLogin() ? row : 0;
        // A row past the list's end is a state row of the standard height.
        if (at >= userWeMediaList.size())
            return key("Sub_cell_height");
        const SubscribeEntry& entry = userWeMediaList[at];
        if (subscribeTabIsVideo(entry.object))
            return videoHeight(entry.object);
        // The see-all row uses the toast height key.
        if (entry.marker == kAllCell)
            return key("Home_new_toast");
        return key("Sub_cell_height");
    }
    if (indexPath.section == 1) {
        const SubscribeEntry* first = orvelWeMediaList.empty() ? nullptr : &orvelWeMediaList.front();
        // Grid rows and state rows have different heights, and the last row also takes the
        // footer's height, using the count stored by numberOfRowsInSection.
        double height = first && std::dynamic_pointer_cast<OVWeMediaInfo>(first->object) ? key("Sub_orvelcell_height")
                                                                                         : key("Sub_cell_height");
        if (int32_t(row) == orvelLines - 1)
            height += key("Sub_footer_height");
        return height;
    }
    if (row < weMediaRecList.size()) {
        const SubscribeEntry& entry = weMediaRecList[row];
        if (std::dynamic_pointer_cast<OVHomeWeMediaInfo>(entry.object))
            return key("Sub_wemedia_cell_height");
        if (subscribeTabIsVideo(entry.object))
            return videoHeight(entry.object);
    }
    // Rows past the end and marker rows get the remaining-height state row.
    return stateRowHeightOfRecommended();
}

double OVSubscribeViewController::heightForHeaderInSection(ui::TableView&, int)
{
    return key("Sub_header_height");
}

std::shared_ptr<ui::View> OVSubscribeViewController::viewForHeaderInSection(ui::TableView&, int section)
{
    if (section < 0 || section > 2)
        return nullptr;
    // A new header is built on every call, with its style taken from the section.
    auto header = std::make_shared<OVSubTableSectionView>(ui::Rect(0, 0, screenWidth(), key("Sub_header_height")),
                                                          kSubscribeTabHeaderStyles[section]);
    header->setBackgroundColor(ui::Color::white());
    std::weak_ptr<OVSubscribeViewController> weak = weakSelf();
    // Section 0 uses style 3, whose right-hand side is hidden, so its button is left unwired.
    if (section == 1) {
        header->rightButton->addTarget(
            [weak](ui::Control&) {
                if (auto tab = weak.lock())
                    tab->showOrvelWeMedia();
            },
            ui::ControlEventTouchUpInside);
    } else if (section == 2) {
        header->rightButton->setTag(kRecommendMoreTag);
        header->rightButton->addTarget(
            [weak](ui::Control& sender) {
                if (auto tab = weak.lock())
                    tab->showAllWeMedia(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
    }
    return header;
}

double OVSubscribeViewController::heightForFooterInSection(ui::TableView&, int section)
{
    // Section 0 gets a gap below it unless it holds exactly four entries, three videos and the
    // see-all row.
    return section == 0 && userWeMediaList.size() != 4 ? key("Sub_footer_height") : 0;
}

std::shared_ptr<ui::View> OVSubscribeViewController::viewForFooterInSection(ui::TableView&, int section)
{
    if (section != 0 || userWeMediaList.size() == 4)
        return nullptr;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), key("Sub_footer_height")));
    footer->setBackgroundColor(rgb(0xF5, 0xF5, 0xF5));
    return footer;
}

// ---- life cycle ------------------------------------------------------------------------------

void OVSubscribeViewController::showAudioEntry(bool show)
{
    // Does nothing when the app delegate or its audio entry is missing.
    auto app = subscribeTabApp();
    if (!app)
        return;
    auto entry = app->audioEnterView();
    if (!entry)
        return;
    if (show)
        entry->showAudioEnter();
    else
        entry->hiddenAudioEnter();
}

void OVSubscribeViewController::viewWillAppear(bool animated)
{
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    // Clearing the follow guard means a follow still running when the tab was left no longer
    // blocks new taps.
    isSubscribeReq = false;
    if (auto audio = OVAudioPlayerManager::shareObject(); audio && audio->isAudioPlaying())
        showAudioEntry(true);
}

void OVSubscribeViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // Paging restarts at 1. The stored lists show at once and are replaced as the requests answer.
    pageNo = 1;
    if (auto app = subscribeTabApp())
        if (auto tabs = app->getCurrentTabController())
            ui::TopMessage::setDefaultViewController(tabs);
    loadLocalData();
    requestAllData(false);
    OVLogsObject::beginShowPage(kSubscribeTabPageId);
}

void OVSubscribeViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::clearOperationArray(*this);
    // the cancelled requests answer nothing: none runs any more
    m_userTask.reset();
    m_editTask.reset();
    m_recommendTask.reset();
    if (m_recommendMore && tableView && tableView->footerView)
        tableView->footerView->endRefreshing();
    m_recommendMore = false;
    // The audio entry is hidden when leaving, then page logging moves on to the next page.
    showAudioEntry(false);
    OVLogsObject::sendPageLogForOtherPage();
}
