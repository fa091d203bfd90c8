/*
 * Runs the screen that lists more channels in a paged table. viewDidLoad builds the table and the
 * load-fail and waiting views, deletes the stored channels that getMoreUnOrderChannelsInfo
 * returns, and asks for the first page. Each later request passes the last loaded channel's id as
 * its position, and afterRequestMoreChannelData appends the page and sets the footer's state. The
 * table's data source reads the shared channels list, and a cell's like toggle updates the stored
 * channel and hands it to moreBlock.
 */
#include "app/channels/OVChannelMoreViewController.h"

#include <algorithm>
#include <cmath>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TopMessage.h"

namespace {

// One identifier for both dequeue and cell creation, so recycled cells are found.
constexpr const char* kMoreCellId = "morecellid";
constexpr ActionLogEventType kActionPullMore = 178;
constexpr double kMoreNavBar = 64;

} // namespace

OVChannelMoreViewController::OVChannelMoreViewController()
{
    // the list starts under the navigation bar: its height leaves the bar's 64 points out
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}
OVChannelMoreViewController::~OVChannelMoreViewController() = default;

ui::Size OVChannelMoreViewController::screenSize() const
{
    // Taken from the main screen regardless of orientation: the shorter side is the width and the
    // longer the height, so 375 by 667 gives 375 wide and 603 high on 8.0 or later.
    const ui::Rect screen = ui::Screen::main().bounds();
    const double shorter = std::min(screen.width(), screen.height());
    double longer = std::max(screen.width(), screen.height());
    if (base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") >= 0)
        longer -= kMoreNavBar;
    return {shorter, longer};
}

std::shared_ptr<OVTableView> OVChannelMoreViewController::tableView()
{
    // Built on the first call at that portrait size; the controller serves as its request
    // delegate, delegate and data source.
    if (!m_tableView) {
        const ui::Size size = screenSize();
        auto self = this->self<OVChannelMoreViewController>();
        m_tableView = OVTableView::initWithFrame(ui::Rect(0, 0, size.width, size.height), ui::TableViewStyle::Plain,
                                                 std::static_pointer_cast<OVTableRequestDelegate>(self));
        m_tableView->setHeaderViewIsHidden(true);
        m_tableView->setShowsVerticalScrollIndicator(false);
        m_tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        m_tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        m_tableView->setScrollsToTop(true);
    }
    return m_tableView;
}

void OVChannelMoreViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgba255(246, 246, 246));
    auto title = titleLabel();
    title->setText("更多频道");
    navigationItem()->setTitleView(title);
    view()->addSubview(tableView());
    // Emptying the list makes the first request go without a position and show the waiting view.
    channels.clear();
    const ui::Size size = screenSize();
    auto fail = loadFailView();
    auto waiting = waitingView();
    // Both overlays cover the whole list area and start hidden; the request flow shows them as
    // needed.
    fail->setFrame(ui::Rect(0, 0, size.width, size.height));
    waiting->setFrame(ui::Rect(0, 0, size.width, size.height));
    fail->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(self<OVChannelMoreViewController>());
    view()->addSubview(fail);
    view()->addSubview(waiting);
    fail->setHidden(true);
    waiting->setHidden(true);
    // stale "more" channels go; the ones on the home bar stay
    auto stale = OVChannelInfo::getMoreUnOrderChannelsInfo();
    // Saving runs only when something was deleted.
    if (!stale.empty()) {
        for (const auto& row : stale)
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
    }
    requestMoreChannelData();
}

void OVChannelMoreViewController::viewWillAppear(bool animated)
{
    // Notifications and the shown flag are set before the base class runs; viewWillDisappear
    // undoes both in reverse order.
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    OrvelBaseViewController::viewWillAppear(animated);
    // The bar shows while this screen is up and is hidden again in viewWillDisappear.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void OVChannelMoreViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("home_ch_more");
}

void OVChannelMoreViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
}

void OVChannelMoreViewController::requestMoreChannelData()
{
    // Without a network an empty list shows the fail view, while a list with rows only stops the
    // footer's refreshing.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (channels.empty())
            showLoadFailViewForDefault();
        else if (tableView()->footerView)
            tableView()->footerView->endRefreshing();
        return;
    }
    std::optional<std::string> position;
    // The next page starts after the last channel's id; a first request goes without a position
    // and swaps the fail view for the waiting view.
    if (!channels.empty()) {
        position = channels.back()->itemId();
    } else {
        hiddenLoadFailView();
        showWaitingView();
    }
    std::weak_ptr<OVChannelMoreViewController> weak = self<OVChannelMoreViewController>();
    // An empty reply is passed on as nullopt, so it takes the no-page path; the weak capture drops
    // the reply once the controller is gone.
    CommonNetwork::requestOVChannelInfoIsRecommend(false, position, std::nullopt, [weak](OVChannelInfoList page) {
        if (auto self = weak.lock())
            self->afterRequestMoreChannelData(page.empty() ? std::nullopt : std::optional(std::move(page)));
    });
}

void OVChannelMoreViewController::afterRequestMoreChannelData(const std::optional<OVChannelInfoList>& page)
{
    hiddenWaitingView();
    auto footer = tableView()->footerView;
    if (page) {
        channels.insert(channels.end(), page->begin(), page->end());
        tableView()->reloadData();
        if (footer) {
            // A page with fewer than kPageSize rows is taken as the last one.
            if (page->size() < kPageSize)
                footer->endRefreshingWithNoMoreData();
            else
                footer->endRefreshing();
        }
        return;
    }
    // With no page, an empty list offers a retry through the fail view, while a list with rows
    // marks no more data.
    if (channels.empty())
        showLoadFailViewForRetry();
    else if (footer)
        footer->endRefreshingWithNoMoreData();
}

void OVChannelMoreViewController::refreshMoreloadData()
{
    // Logs each pull before loading the next page.
    OVLogsObject::sendActionLogEventType(kActionPullMore);
    requestMoreChannelData();
}

void OVChannelMoreViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    requestMoreChannelData();
}

int OVChannelMoreViewController::numberOfRowsInSection(ui::TableView&, int)
{
    // The count is cached so cellForRowAtIndexPath can tell the last row.
    channelCount = int64_t(channels.size());
    return int(channelCount);
}

double OVChannelMoreViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    // Read once and rounded up, so 57.5 becomes 58; zero means not read yet, so a size of 0 is
    // read again on every call.
    if (cellHeight == 0)
        cellHeight = std::ceil(OrvelLayoutSize::sizeForKey("Mine_more_height"));
    return cellHeight;
}

std::shared_ptr<ui::TableViewCell> OVChannelMoreViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath)
{
    // Delegate and channel are set on every call, because a recycled cell may still hold another
    // row's.
    auto cell = std::dynamic_pointer_cast<OVMoreChannelCell>(table.dequeueReusableCell(kMoreCellId));
    if (!cell)
        cell = std::make_shared<OVMoreChannelCell>(kMoreCellId);
    cell->moreDelegate = std::static_pointer_cast<OVMoreChannelCellDelegate>(self<OVChannelMoreViewController>());
    // A negative row is taken as 0, and a row past the list gets a null channel.
    const size_t row = size_t(std::max(indexPath.row, 0));
    cell->setChInfo(row < channels.size() ? channels[row] : nullptr);
    // Only the last row hides its separator line.
    cell->lineView()->setHidden(int64_t(row) == channelCount - 1);
    return cell;
}

void OVChannelMoreViewController::moreChannelCell(OVMoreChannelCell& cell, bool likeChannelOrNot)
{
    // The message shows even when the cell has no channel.
    ui::TopMessage::show(likeChannelOrNot ? "已添加至首页" : "已从首页取消");
    auto channel = cell.chInfo();
    if (!channel)
        return;
    channel->setIsOrder(likeChannelOrNot ? 1 : 0);
    // lastOrdersCount moves up on add and down on remove, and the new value becomes the channel's
    // sorted index: from 8, adding gives index 9, and a removal after that gives 8.
    lastOrdersCount += likeChannelOrNot ? 1 : -1;
    channel->setSortedIndex(lastOrdersCount);
    OrvelDB::save();
    auto& settings = base::Settings::standard();
    // Marks the channels as edited and flushes the settings right away.
    settings.setBool(OVChannelInfo::kHadEditedKey, true);
    settings.synchronize();
    // moreBlock is optional; when set, it hears every toggle of a cell that has a channel.
    if (moreBlock)
        moreBlock(channel, likeChannelOrNot);
}
