/*
 * Runs one account's page: the header view, one table showing either the newest or the hottest
 * list, and overlays for waiting, load failure and no data. Each list has its own rows, page
 * number, scroll offset, last item id and no-more flag, all reached through list(newest), so
 * requestList, handleReply, setList and showFooterFor treat both lists the same way.
 * isNewestRequest names the list on screen; replies for the other list update its data but leave
 * the footer and the no-data view alone. info, taken from the first reply that carries this
 * account, fills the header and decides between waiting, failure and content.
 */
#include "app/wemedia/OVWeMediaInfoViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OVWeMediaNoDataView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVWeMediaHeadView.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {

constexpr const char* kHomePageId = "wemedia_home";
// Action-log event codes. A sort code is sent on each switch, the newest one also on the first
// appearance, and the other two on pull-more and on back.
constexpr ActionLogEventType kHomeSortNewEvent = 48;
constexpr ActionLogEventType kHomeSortHotEvent = 49;
constexpr ActionLogEventType kHomePullMoreEvent = 178;
constexpr ActionLogEventType kHomeBackEvent = 175;

// Shared by requestList and changeNewestOrHot.
void homeNoNetwork()
{
    ui::TopMessage::show(ViewControllerBase::kSubscribeNoNetworkMessage, ui::TopMessageType::Message);
}

} // namespace

// One of the two lists and what belongs to it.
struct OVWeMediaInfoViewController::ListRefs {
    // These fields are references into the controller's own members, so writing through them
    // changes that list's state; requestType is the string sent with the request.
    std::optional<Rows>& rows;
    int32_t& pageNo;
    float& offset;
    std::string& lastId;
    bool& noMore;
    const char* requestType;
};

// true gives the newest members with "new", and false gives the hot members with "hot".
OVWeMediaInfoViewController::ListRefs OVWeMediaInfoViewController::list(bool newest)
{
    if (newest)
        return {weMediaBodyNewList, newPageNo, newOffset, newestLastId, m_newNoMore, "new"};
    return {weMediaBodyHotList, hotPageNo, hotOffset, hotLastId, m_hotNoMore, "hot"};
}

OVWeMediaInfoViewController::OVWeMediaInfoViewController() = default;

OVWeMediaInfoViewController::~OVWeMediaInfoViewController()
{
    // Clears the operations that requestList registered for this controller.
    ViewControllerBase::clearOperationArray(*this);
}

void OVWeMediaInfoViewController::initWithWeMediaId(const std::string& id)
{
    // Starts the page on the newest list; setWeMediaId changes only the id.
    weMediaId = id;
    isNewestRequest = true;
}

void OVWeMediaInfoViewController::setWeMediaId(const std::string& id)
{
    weMediaId = id;
}

unsigned OVWeMediaInfoViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

// ---- set-up ----------------------------------------------------------------------------------

void OVWeMediaInfoViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    hotPageNo = 1;
    newPageNo = 1;
    newOffset = 0;
    hotOffset = 0;
    auto self = std::static_pointer_cast<OVWeMediaInfoViewController>(shared_from_this());
    std::weak_ptr<OVWeMediaInfoViewController> weak = self;
    view()->setBackgroundColor(ui::Color::white());
    const ui::Rect bounds = view()->bounds();

    const double headerHeight = key("Sub_detail_view_height");
    weMediaHeadView = std::make_shared<OVWeMediaHeadView>(ui::Rect(0, 0, screenWidth(), headerHeight));
    auto switcher = weMediaHeadView->sectionView->rightButton;
    switcher->setSelected(true);
    weMediaHeadView->setRightButtonStatus();
    switcher->addTarget(
        [weak](ui::Control& sender) {
            if (auto page = weak.lock())
                page->changeNewestOrHot(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    weMediaHeadView->subButton->addTarget(
        [weak](ui::Control& sender) {
            if (auto page = weak.lock())
                page->userSubscribeWeMediaAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(weMediaHeadView);

    // The table fills the space under the header, with its height floored at 0 when the view is
    // shorter than the header.
    const ui::Rect listFrame(bounds.x(), headerHeight, bounds.width(), std::max(0.0, bounds.height() - headerHeight));
    tableView =
        OVTableView::initWithFrame(listFrame, ui::TableViewStyle::Plain, std::weak_ptr<OVTableRequestDelegate>(self));
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView->setScrollsToTop(true);
    tableView->setHeaderViewIsHidden(true);
    tableView->registerClass<OrvelNormalCell>(OrvelNormalCell::kReuseIdentifier);
    view()->addSubview(tableView);

    // The waiting and fail views cover the whole view, header included; the no-data view covers
    // only the list area.
    waitingView = std::make_shared<OVWaitingView>(bounds);
    view()->addSubview(waitingView);
    loadFailView = std::make_shared<OVLoadDataFailView>(bounds);
    loadFailView->removeFailViewTapGesture();
    loadFailView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto page = weak.lock())
            page->responseFailViewTap();
    }));
    loadFailView->setHidden(true);
    view()->addSubview(loadFailView);
    noDataView = std::make_shared<OVWeMediaNoDataView>(listFrame);
    noDataView->setHidden(true);
    view()->addSubview(noDataView);

    backButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    backButton->setFrame(ui::Rect(0, 20, 46, 46));
    backButton->setImage(ui::Image::named("player_back_normalicon"), ui::ControlStateNormal);
    backButton->setImage(ui::Image::named("player_back_highicon"), ui::ControlStateHighlighted);
    auto circle = ui::Image::named("player_circlebg");
    backButton->setBackgroundImage(circle, ui::ControlStateNormal);
    backButton->setBackgroundImage(circle, ui::ControlStateHighlighted);
    backButton->setImageEdgeInsets(ui::EdgeInsets{14, 18, 14, 18});
    backButton->addTarget(
        [weak](ui::Control&) {
            if (auto page = weak.lock())
                page->backAction();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(backButton);

    // The first load is a full load (kind 0) of the list that isNewestRequest names.
    if (isNewestRequest)
        requestNewestWeMediaInfo(0);
    else
        requestHotWeMediaInfo(0);
    isFirstShowPage = true;
}

// ---- the two lists ---------------------------------------------------------------------------

void OVWeMediaInfoViewController::requestNewestWeMediaInfo(unsigned long refreshType)
{
    requestList(true, refreshType);
}

void OVWeMediaInfoViewController::requestHotWeMediaInfo(unsigned long refreshType)
{
    requestList(false, refreshType);
}

// Without a network it shows a top message, shows the fail view after a delay of 1 and stops the
// footer's spinner, so a pull-more does not hang. Otherwise it requests with the user id, or an
// empty one when nobody is logged in. The last id is kept only for kind 2, the next-page load from
// refreshMoreloadData; other kinds clear it so the list starts from the top. The task is stored
// and registered with ViewControllerBase.
void OVWeMediaInfoViewController::requestList(bool newest, unsigned long refreshType)
{
    updateWaitingView();
    std::weak_ptr<OVWeMediaInfoViewController> weak =
        std::static_pointer_cast<OVWeMediaInfoViewController>(shared_from_this());
    if (!DeviceInfo::isNetWorkAvaliable()) {
        homeNoNetwork();
        GeneralUtils::methodAfterDelayRunWithTime(1, [weak] {
            if (auto page = weak.lock())
                page->updateLoadFaildView();
        });
        if (tableView && tableView->footerView)
            tableView->footerView->endRefreshing();
        return;
    }
    std::string userId;
    if (OVLoginUserInfo::isLogin())
        if (auto user = OVLoginUserInfo::getCurrentLoginUserInfo())
            userId = user->userId();
    ListRefs target = list(newest);
    if (refreshType != 2)
        target.lastId.clear();
    task = CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
        weMediaId, target.pageNo, userId, target.requestType, target.lastId, unsigned(refreshType),
        [weak, newest, refreshType](std::optional<OVHomeWeMediaInfoList> pages, std::optional<std::string> error) {
            if (auto page = weak.lock())
                page->handleReply(newest, refreshType, pages, error);
        });
    ViewControllerBase::addOperation(*this, task);
}

void OVWeMediaInfoViewController::handleReply(bool newest, unsigned long refreshType,
                                              const std::optional<OVHomeWeMediaInfoList>& pages,
                                              const std::optional<std::string>& error)
{
    ListRefs target = list(newest);
    // Footer and no-data changes apply only when the reply's list is the one on screen.
    const bool shown = newest == isNewestRequest;
    auto footer = tableView->footerView;
    // The store keeps the pages of a request type, not of an account: another account's
    // page opened meanwhile may have put its pages there. Only this account's count.
    OVHomeWeMediaInfoList own;
    if (pages)
        for (const auto& p : *pages)
            if (p && p->weMediaID() == weMediaId)
                own.push_back(p);
    // A next page is the last page of the reply.
    std::shared_ptr<OVHomeWeMediaInfo> added = pages && !pages->empty() ? pages->back() : nullptr;
    // A last page that belongs to another account is ignored as a next page.
    if (added && added->weMediaID() != weMediaId)
        added.reset();

    if (refreshType == 2) {
        const auto rows = added ? added->bodyList() : Rows{};
        // If the added page ends with the item already last in the list, the server has returned
        // no new rows. The list is marked finished and the method returns before the rows or
        // overlays change; for example, a lastId of "a9" and an added page ending in "a9" stop
        // here.
        if (!rows.empty() && rows.back() && rows.back()->itemId() == target.lastId) {
            target.noMore = true;
            if (shown && footer)
                footer->endRefreshingWithNoMoreData();
            return;
        }
        if (shown && footer)
            footer->endRefreshing();
    }

    // Only NullError and RequestError take this branch, and they leave the rows unchanged. Every
    // other reply goes on to the data branch below. A NullError on a next-page load ends the list.
    if (error && (*error == NetFailure::NullError || *error == NetFailure::RequestError)) {
        if (refreshType == 2 && *error == NetFailure::NullError)
            target.noMore = true;
        if (refreshType == 2 && shown && footer) {
            if (*error == NetFailure::NullError)
                footer->endRefreshingWithNoMoreData();
            else
                footer->endRefreshing();
        }
        // The no-data view shows only once the header has info and the shown list has no rows.
        if (shown && !target.rows && info)
            noDataView->setHidden(false);
    } else {
        // The header is filled once, from the first page of this account, and stays after that.
        if (!info && !own.empty()) {
            info = own.front();
            weMediaHeadView->setContentObject(info);
        }
        std::optional<Rows> rows;
        // A next-page load appends the added page's rows to the current ones, so 20 rows plus 10
        // gives 30. Any other kind rebuilds the list from this account's pages and clears the
        // no-more flag.
        if (refreshType == 2) {
            Rows joined = target.rows.value_or(Rows{});
            if (added)
                for (const auto& row : added->bodyList())
                    joined.push_back(row);
            if (!joined.empty())
                rows = std::move(joined);
        } else {
            rows = changeDataToOneArray(own);
            target.noMore = false;
        }
        setList(newest, rows);
        // The page number moves on after every reply that reaches this branch.
        ++target.pageNo;
        if (shown && footer)
            footer->endRefreshing();
        if (shown)
            showFooterFor(newest);
    }
    // updateLoadFaildView runs last, so the fail view stays only while the header has no info.
    updateWaitingView();
    updateLoadFaildView();
}

// Joins the rows of all non-null pages, skipping null rows, and gives nullopt for none, so an
// empty list and no list are the same state.
std::optional<OVWeMediaInfoViewController::Rows> OVWeMediaInfoViewController::changeDataToOneArray(
    const OVHomeWeMediaInfoList& pages)
{
    Rows rows;
    for (const auto& page : pages)
        if (page)
            for (const auto& row : page->bodyList())
                if (row)
                    rows.push_back(row);
    if (rows.empty())
        return std::nullopt;
    return rows;
}

void OVWeMediaInfoViewController::setWeMediaBodyNewList(const std::optional<Rows>& rows)
{
    setList(true, rows);
}

void OVWeMediaInfoViewController::setWeMediaBodyHotList(const std::optional<Rows>& rows)
{
    setList(false, rows);
    // The hot variant also refreshes the fail view after storing.
    updateLoadFaildView();
}

// An empty list is stored as none. The last id follows the last row only when that row is
// non-null; otherwise it keeps its old value. The table always reloads, but the overlays change
// only for the list on screen. With no rows and no info, the no-data view is left as it was.
void OVWeMediaInfoViewController::setList(bool newest, const std::optional<Rows>& rows)
{
    ListRefs target = list(newest);
    if (rows && !rows->empty())
        target.rows = rows;
    else
        target.rows.reset();
    if (target.rows && target.rows->back())
        target.lastId = target.rows->back()->itemId();
    tableView->reloadData();
    // what shows under the list follows the list shown
    if (newest != isNewestRequest)
        return;
    if (target.rows) {
        noDataView->setHidden(true);
        showFooterFor(newest);
    } else if (info) {
        noDataView->setHidden(false);
        weMediaHeadView->sectionView->setNewAndHotHidden();
    }
}

// The footer is hidden below kFooterMinimum rows. At or above it, a finished list shows the end
// state and an unfinished one clears an old end state so pull-more works again.
void OVWeMediaInfoViewController::showFooterFor(bool newest)
{
    ListRefs target = list(newest);
    const size_t count = target.rows ? target.rows->size() : 0;
    tableView->setFooterViewIsHidden(count < kFooterMinimum);
    if (auto footer = tableView->footerView; footer && count >= kFooterMinimum) {
        if (target.noMore)
            footer->endRefreshingWithNoMoreData();
        else if (footer->state() == ui::RefreshState::NoMoreData)
            footer->resetNoMoreData();
    }
}

// The spinner follows only info, not the rows.
void OVWeMediaInfoViewController::updateWaitingView()
{
    if (waitingView)
        waitingView->setHidden(info != nullptr);
    if (loadFailView)
        loadFailView->setHidden(true);
}

// Failure also depends only on info; the style is 1 with a network and 0 without.
void OVWeMediaInfoViewController::updateLoadFaildView()
{
    if (loadFailView) {
        if (info) {
            loadFailView->setHidden(true);
        } else {
            loadFailView->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
            loadFailView->setHidden(false);
        }
    }
    if (waitingView)
        waitingView->setHidden(true);
}

// ---- the switch ------------------------------------------------------------------------------

void OVWeMediaInfoViewController::changeNewestOrHot(ui::Button& button)
{
    // the list the tap moves to: the hottest while the newest is chosen
    const bool toNewest = !button.isSelected();
    // Offline, the switch is refused only when the target list has no rows; rows already loaded
    // can still be shown.
    if (!DeviceInfo::isNetWorkAvaliable() && !list(toNewest).rows) {
        homeNoNetwork();
        return;
    }
    button.setSelected(toNewest);
    OVLogsObject::sendActionLogEventType(toNewest ? kHomeSortNewEvent : kHomeSortHotEvent);
    weMediaHeadView->setRightButtonStatus();
    isNewestRequest = toNewest;

    ListRefs left = list(!toNewest);
    ListRefs chosen = list(toNewest);
    // The scroll offset of the list being left is saved so that returning to it restores it:
    // scrolled to 300 on newest, then switch to hot and back, and it opens at 300 again.
    left.offset = float(tableView->contentOffset().y);
    if (chosen.rows) {
        // The last id is refreshed from the chosen list's last row, so the next pull-more
        // continues that list.
        chosen.lastId = chosen.rows->back() ? chosen.rows->back()->itemId() : chosen.lastId;
        noDataView->setHidden(true);
        showFooterFor(toNewest);
        tableView->reloadData();
        tableView->setContentOffset(ui::Point(0, chosen.offset));
    } else {
        // an empty list shows empty, not the other list's rows, until its reply
        noDataView->setHidden(true);
        tableView->setFooterViewIsHidden(true);
        tableView->reloadData();
        tableView->setContentOffset(ui::Point(0, 0));
        // An empty list is fetched from its start with kind 0.
        requestList(toNewest, 0);
    }
}

// ---- following -------------------------------------------------------------------------------

void OVWeMediaInfoViewController::userSubscribeWeMediaAction(ui::Button&)
{
    // isSubscribeReq blocks a second follow or unfollow until the first answers, and nothing is
    // sent before info exists.
    if (isSubscribeReq || !info)
        return;
    isSubscribeReq = true;
    // An unselected button means the tap follows; a selected one means it unfollows.
    const bool operation = !weMediaHeadView->subButton->isSelected();
    std::weak_ptr<OVWeMediaInfoViewController> weak =
        std::static_pointer_cast<OVWeMediaInfoViewController>(shared_from_this());
    ViewControllerBase::userSubscribeWeMediaAction(*this, info->weMediaID(), info->name(), operation,
                                                   [weak, operation](bool success) {
                                                       auto page = weak.lock();
                                                       if (!page)
                                                           return;
                                                       if (success)
                                                           page->afterSubscribe(operation);
                                                       // The flag is cleared on success and on failure
                                                       // alike.
                                                       page->isSubscribeReq = false;
                                                   });
}

void OVWeMediaInfoViewController::afterSubscribe(bool followed)
{
    weMediaHeadView->setSubButtonStatus(followed);
    info->setFollowed(followed ? 1 : 0);
    // The count is parsed, moved by one and floored at 0, so "12" becomes "13" on follow or "11"
    // on unfollow, and "0" stays "0" on unfollow.
    long long count = countValue(info->followNo());
    count = followed ? count + 1 : std::max(0LL, count - 1);
    info->setFollowNo(std::to_string(count));
    weMediaHeadView->setContentObject(info);
    // setContentObject refills the section view, so the newest/hot switch is hidden again while
    // the no-data view shows, as setList does.
    if (!noDataView->isHidden())
        weMediaHeadView->sectionView->setNewAndHotHidden();
}

// ---- taps ------------------------------------------------------------------------------------

void OVWeMediaInfoViewController::refreshMoreloadData()
{
    OVLogsObject::sendActionLogEventType(kHomePullMoreEvent);
    // Kind 2 asks for the next page of the list on screen, using its stored page number and last
    // id.
    requestList(isNewestRequest, 2);
}

void OVWeMediaInfoViewController::showVodPlayerViewController(const std::shared_ptr<base::Object>& model)
{
    if (model)
        ViewControllerBase::parseAndResponseActionWith(*this, model);
}

void OVWeMediaInfoViewController::responseFailViewTap()
{
    // A retry always reloads the newest list, whichever list is on screen.
    requestNewestWeMediaInfo(0);
}

void OVWeMediaInfoViewController::backAction()
{
    ViewControllerBase::popToRootViewController(*this, false, false);
    OVLogsObject::sendActionLogEventType(kHomeBackEvent);
}

// ---- the list --------------------------------------------------------------------------------

int OVWeMediaInfoViewController::numberOfRowsInSection(ui::TableView&, int)
{
    // Row count of the list shownList gives, or 0 when it has none.
    const auto& rows = shownList();
    return rows ? int(rows->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> OVWeMediaInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OrvelNormalCell>(
        table.dequeueReusableCell(OrvelNormalCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, OrvelNormalCell::kReuseIdentifier);
    const auto& rows = shownList();
    if (rows && indexPath.row >= 0 && size_t(indexPath.row) < rows->size()) {
        cell->setCellObjectModel((*rows)[size_t(indexPath.row)], nullptr, false);
        cell->cellButton->setHidden(false);
        cell->delegate = std::static_pointer_cast<OVWeMediaInfoViewController>(shared_from_this());
    }
    return cell;
}

double OVWeMediaInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto& rows = shownList();
    // An index out of range or a null row takes the normal height; a row with 3 or more lines gets
    // the taller one.
    if (!rows || indexPath.row < 0 || size_t(indexPath.row) >= rows->size() || !(*rows)[size_t(indexPath.row)])
        return key("NormalCell_height");
    return (*rows)[size_t(indexPath.row)]->lines() < 3 ? key("NormalCell_height") : key("NormalCell_height_more");
}

// ---- life cycle ------------------------------------------------------------------------------

void OVWeMediaInfoViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Notifications and the visible flag are undone in viewWillDisappear.
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    // The navigation bar stays hidden while this page shows; viewWillDisappear shows it again.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // A follow under way keeps the button until its answer, which always comes (the
    // login guard answers no when its screen is left).
}

void OVWeMediaInfoViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage(kHomePageId);
    // Only the first appearance after viewDidLoad sends the newest-sort event.
    if (isFirstShowPage)
        OVLogsObject::sendActionLogEventType(kHomeSortNewEvent);
    isFirstShowPage = false;
}

void OVWeMediaInfoViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    if (auto* window = view()->window())
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    OVLogsObject::sendPageLogForOtherPage();
}
