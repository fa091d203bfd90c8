/*
 * Shows the signed-in user's followed accounts as a grid of tiles, loaded page by page. A first
 * page replaces the list. Each later page is asked for from the grid's pull-up footer and
 * continues after the last shown account's ID. Requests carry increasing serial numbers: a new
 * first page cancels and discards older requests, and while it is pending no later page is asked
 * for, so pages of an old list never land on a new one. Offline, failed and empty results switch
 * between the grid, the empty-state view and a retry view. Each tile's follow button toggles its
 * account's follow state, one request at a time.
 */
#include "app/mine/OVMySubscribeViewController.h"

#include <algorithm>
#include <cmath>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/mine/MineStyle.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/offline/OVMineNoneView.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"

using MineStyle::metric;

namespace {

constexpr const char* kPageId = "my_sub";
constexpr ActionLogEventType kPullMoreEvent = 178;
constexpr ActionLogEventType kOpenAccountEvent = 57;
constexpr const char* kOfflineMessage = "网络未连接，请检查网络设置";
// The navigation and status bars above the screen's views.
constexpr double kBars = 64;
// The footer rule counts three tiles a row, whatever the tile's width.
constexpr double kTilesPerRow = 3;

bool belowSystem8()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") < 0;
}

double cellWidth()
{
    // Sizes come from MineStyle's metric table by key. The layout and the footer rule in
    // hiddenCollectViewFootView read the same values.
    return metric("Mine_mysubscribe_cellwidth");
}
double cellHeight()
{
    return metric("Mine_mysubscribe_cellHeight");
}
double verticalSpace()
{
    return metric("Mine_mysubscribe_verticalspace");
}
double horizontalSpace()
{
    return metric("Mine_mysubscribe_horizontalspace");
}

} // namespace

OVMySubscribeViewController::OVMySubscribeViewController()
{
    // the grid and the empty state begin under the navigation bar
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVMySubscribeViewController::~OVMySubscribeViewController() = default;

std::shared_ptr<OVMineNoneView> OVMySubscribeViewController::noneView()
{
    // Created hidden; it is shown only when a first page comes back empty.
    if (!m_noneView) {
        m_noneView = std::make_shared<OVMineNoneView>(ui::Rect());
        m_noneView->setHidden(true);
        m_noneView->setNoneType(0);
    }
    return m_noneView;
}

std::shared_ptr<OVCollectionView> OVMySubscribeViewController::conllectView()
{
    // Built once. The first call wires the screen in as the grid's request delegate, data source
    // and flow-layout delegate.
    if (m_conllectView)
        return m_conllectView;
    auto self = this->self<OVMySubscribeViewController>();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize(ui::Size(cellWidth(), cellHeight()));
    layout->setMinimumLineSpacing(verticalSpace());
    layout->setMinimumInteritemSpacing(horizontalSpace());
    // Section inset: the top and both sides take the spacing values, and the bottom takes half the
    // vertical spacing.
    layout->setSectionInset(
        ui::EdgeInsets{verticalSpace(), horizontalSpace(), verticalSpace() * 0.5, horizontalSpace()});
    // Initial frame: the full screen width, and the screen height less kBars.
    const ui::Rect frame(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight() - kBars);
    m_conllectView =
        OVCollectionView::initWithFrame(frame, layout, std::static_pointer_cast<OVCollectionRequestDelegate>(self));
    m_conllectView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    m_conllectView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    m_conllectView->registerClass<OVMineSubscribeCollectCell>(OVMineSubscribeCollectCell::kReuseIdentifier);
    m_conllectView->setBackgroundColor(ui::Color::white());
    // Starts hidden. afterRequestSubscibeWeMediaInfos shows it once accounts arrive.
    m_conllectView->setHidden(true);
    m_conllectView->setHeaderViewIsHidden(true);
    return m_conllectView;
}

void OVMySubscribeViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    initSubViews();
}

void OVMySubscribeViewController::initSubViews()
{
    auto title = titleLabel();
    title->setText("我的订阅");
    navigationItem()->setTitleView(title);

    auto root = view();
    const ui::View& screen = *root;
    // Below system version 8, the constraints push the grid and the empty view down by kBars and
    // the overlays take the full screen height. From 8 on, no offset is added and the overlays are
    // kBars shorter.
    const double inset = belowSystem8() ? kBars : 0;
    auto fill = [&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.top.equalTo(screen).offset(inset);
    };
    root->addSubview(noneView());
    noneView()->makeConstraints(fill);
    root->addSubview(conllectView());
    conllectView()->makeConstraints(fill);

    const double side = MineStyle::screenWidth();
    const double length = MineStyle::screenHeight();
    const ui::Rect frame(0, 0, side, belowSystem8() ? length : length - kBars);
    // The retry and waiting views are framed over the whole area and added last, so they sit above
    // the grid and the empty view.
    loadFailView()->setFrame(frame);
    // The retry view calls back freshCurrentRequestByOVLoadDataFailView.
    loadFailView()->loadFailDelegate =
        std::static_pointer_cast<OVLoadDataFailViewDelegate>(self<OVMySubscribeViewController>());
    waitingView()->setFrame(frame);
    root->addSubview(loadFailView());
    root->addSubview(waitingView());
}

void OVMySubscribeViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    // Every appearance reloads from the start: clearing position makes the next request a first
    // page.
    position.reset();
    getMySubscribeWemediaWithPosition();
    OVLogsObject::beginShowPage(kPageId);
}

void OVMySubscribeViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVMySubscribeViewController::getMySubscribeWemediaWithPosition()
{
    auto grid = conllectView();
    // Offline with no tiles: a message and the default fail view are shown, and no request is
    // sent. Offline with tiles shown: the footer stops, but the request is still sent.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (weMediaInfos.empty()) {
            ui::TopMessage::show(kOfflineMessage, ui::TopMessageType::Message);
            showLoadFailViewForDefault();
            return;
        }
        if (grid->footerView)
            grid->footerView->endRefreshing();
    }
    // No position means a first page, which hides the fail view and shows the waiting view.
    const bool firstPage = !position.has_value();
    if (firstPage) {
        hiddenLoadFailView();
        showWaitingView();
    }

    // Serials grow with every request, whether first page or later.
    const uint64_t serial = ++m_requestSerial;
    if (firstPage) {
        // earlier requests are answered by this one; what they still bring is dropped
        m_firstPageSerial = serial;
        m_firstPagePending = true;
        // Moved out before cancelling. If a cancelled task's callback runs during cancel, its
        // erase touches the now-empty member and not the list being walked.
        auto superseded = std::move(m_pageRequests);
        m_pageRequests.clear();
        for (auto& request : superseded)
            if (request.task)
                request.task->cancel();
    }
    std::weak_ptr<OVMySubscribeViewController> weak = self<OVMySubscribeViewController>();
    // Later pages send the last account's ID as position; the first page sends an empty string.
    auto task = CommonNetwork::requestOrvelUserSubscribeWeMediaListWithPositionId(
        position.value_or(std::string()), false,
        [weak, serial](CommonNetwork::WeMediaSubscribeResult result, bool success) {
            auto screen = weak.lock();
            if (!screen)
                return;
            std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> infos;
            // Only a list result is passed on; any other alternative of the variant arrives as
            // nullopt.
            if (auto* rows = std::get_if<std::vector<std::shared_ptr<OVWeMediaInfo>>>(&result))
                infos = std::move(*rows);
            screen->pageReplied(serial, infos, success);
        });
    // a reply may already have come while the request was being made
    if (task && m_firstPageSerial <= serial && task->state() != net::Task::State::Completed)
        m_pageRequests.push_back(PageRequest{serial, task});
}

void OVMySubscribeViewController::pageReplied(uint64_t serial,
                                              const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& infos,
                                              bool success)
{
    // The request is forgotten whatever the outcome. Replies older than the latest first page stop
    // here.
    std::erase_if(m_pageRequests, [serial](const PageRequest& request) { return request.serial == serial; });
    if (serial < m_firstPageSerial)
        return;
    // Only the reply to the latest first page clears the pending flag, which unblocks
    // refreshMoreloadData.
    if (serial == m_firstPageSerial)
        m_firstPagePending = false;
    afterRequestSubscibeWeMediaInfos(infos, success);
}

void OVMySubscribeViewController::afterRequestSubscibeWeMediaInfos(
    const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& infos, bool success)
{
    // The waiting view goes away on any reply that gets this far.
    hiddenWaitingView();
    auto grid = conllectView();
    auto footer = grid->footerView;
    if (!success) {
        if (footer)
            footer->endRefreshing();
        // A failed first page shows the retry view. A failed later page only stops the footer and
        // leaves the tiles as they are.
        if (!position)
            showLoadFailViewForRetry();
        return;
    }
    // A first page replaces the list and a later page appends; null entries are skipped.
    if (!position)
        weMediaInfos.clear();
    if (infos) {
        for (const auto& info : *infos)
            if (info)
                weMediaInfos.push_back(info);
        if (footer)
            footer->endRefreshing();
    } else if (!weMediaInfos.empty()) {
        if (footer)
            footer->endRefreshingWithNoMoreData();
        hiddenCollectViewFootView();
        return;
    }
    // A non-empty list swaps the empty view for the grid. An empty first page shows the empty
    // view, and an empty later page changes neither.
    if (!weMediaInfos.empty()) {
        grid->setHidden(false);
        noneView()->setHidden(true);
        hiddenCollectViewFootView();
    } else if (!position) {
        grid->setHidden(true);
        noneView()->setHidden(false);
    }
    // a new first page starts at the top; scrolled there first, so a shorter list does not
    // bring the footer into view under the old offset and ask for a page by itself
    if (!position && !weMediaInfos.empty())
        grid->setContentOffset(ui::Point(0, 0));
    grid->reloadData();
}

void OVMySubscribeViewController::hiddenCollectViewFootView()
{
    auto grid = conllectView();
    const size_t n = weMediaInfos.size();
    if (n == 0) {
        grid->setFooterViewIsHidden(true);
        return;
    }
    // The footer is shown only when the rows overflow the visible height. For example, 7 accounts
    // give ceil(7/3) = 3 rows; with spacing 10 and tile height 150 that is 10 + 3 × 160 = 490,
    // below 667 − 64 = 603, so the footer is hidden.
    const double rows = std::ceil(double(n) / kTilesPerRow);
    const double contentHeight = verticalSpace() + rows * (verticalSpace() + cellHeight());
    grid->setFooterViewIsHidden(contentHeight < MineStyle::screenHeight() - kBars);
}

void OVMySubscribeViewController::refreshMoreloadData()
{
    // Logged before the checks, so refused pulls are logged too.
    OVLogsObject::sendActionLogEventType(kPullMoreEvent);
    auto grid = conllectView();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kOfflineMessage, ui::TopMessageType::Message);
        if (grid->footerView)
            grid->footerView->endRefreshing();
        return;
    }
    // the tiles shown are about to be replaced: a page after them would land on the new list
    if (m_firstPagePending) {
        if (grid->footerView)
            grid->footerView->endRefreshing();
        return;
    }
    // The next page starts after the last tile's ID. If that ID equals the position already used,
    // the previous page added nothing, so the end is reported instead of asking again. With no
    // tiles, the request goes out with the current position.
    if (!weMediaInfos.empty()) {
        const std::string last = weMediaInfos.back()->weMediaID();
        if (position == last) {
            if (grid->footerView)
                grid->footerView->endRefreshingWithNoMoreData();
            hiddenCollectViewFootView();
            return;
        }
        position = last;
    }
    getMySubscribeWemediaWithPosition();
}

void OVMySubscribeViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // Offline, the retry view stays and a message shows. Online, the current position is retried,
    // which after a failed first page is the first page again.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kOfflineMessage, ui::TopMessageType::Message);
        return;
    }
    getMySubscribeWemediaWithPosition();
}

int OVMySubscribeViewController::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    return 1;
}

int OVMySubscribeViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(weMediaInfos.size());
}

std::shared_ptr<ui::CollectionViewCell> OVMySubscribeViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    auto cell = collectionView.dequeueReusableCell(OVMineSubscribeCollectCell::kReuseIdentifier, indexPath);
    if (auto tile = std::dynamic_pointer_cast<OVMineSubscribeCollectCell>(cell)) {
        const int item = indexPath.item();
        // An out-of-range item gets a null account instead of indexing past the list.
        tile->setWeMediaInfo(item >= 0 && size_t(item) < weMediaInfos.size() ? weMediaInfos[size_t(item)] : nullptr);
        // Reassigned on every dequeue, because cells are reused.
        tile->subscribeDelegate =
            std::static_pointer_cast<OVMineSubscribeCollectCellDelegate>(self<OVMySubscribeViewController>());
    }
    return cell;
}

void OVMySubscribeViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    const int item = indexPath.item();
    if (item < 0 || size_t(item) >= weMediaInfos.size())
        return;
    OVLogsObject::sendActionLogEventType(kOpenAccountEvent);
    auto page = ui::ViewController::make<OVWeMediaInfoViewController>();
    page->initWithWeMediaId(weMediaInfos[size_t(item)]->weMediaID());
    // Pushed without animation through the common push helper.
    ViewControllerBase::pushViewController(*this, page, false);
}

void OVMySubscribeViewController::mineSubscribeCollectCell(OVMineSubscribeCollectCell&,
                                                           const std::shared_ptr<OVWeMediaInfo>& weMediaInfo)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kOfflineMessage, ui::TopMessageType::Message);
        return;
    }
    // One follow request at a time: taps while isrequest is set are ignored.
    if (!weMediaInfo || isrequest)
        return;
    subscribeWededia = weMediaInfo;
    isrequest = true;
    // operation is true unless followed() is 1; it tells userSubscribeWeMediaAction which way to
    // switch.
    const bool operation = weMediaInfo->followed() != 1;
    std::weak_ptr<OVMySubscribeViewController> weak = self<OVMySubscribeViewController>();
    ViewControllerBase::userSubscribeWeMediaAction(*this, weMediaInfo->weMediaID(), weMediaInfo->name(), operation,
                                                   [weak](bool ok) {
                                                       if (auto screen = weak.lock())
                                                           screen->afterWeMediaFollowedRequest(ok);
                                                   });
}

void OVMySubscribeViewController::afterWeMediaFollowedRequest(bool ok)
{
    // Cleared on any answer, so the next tap can send.
    isrequest = false;
    if (!ok || !subscribeWededia)
        return;
    // On success only, the account is saved to the store and just its tile is reloaded. The tile
    // is found by pointer identity in the current list, so if a new first page has replaced the
    // list meanwhile, no tile is reloaded.
    OVWeMediaInfo::saveMySubscribeWeMedia(subscribeWededia);
    auto found = std::find(weMediaInfos.begin(), weMediaInfos.end(), subscribeWededia);
    if (found != weMediaInfos.end() && m_conllectView)
        m_conllectView->reloadItems({ui::IndexPath(0, int(found - weMediaInfos.begin()))});
}
