/*
 * Shows one category's self-media accounts as a grid of subscribe cells for a container that does
 * the loading. The container (m_delegate) feeds accounts through setWeMediaList and reports each
 * load's end through hiddenCollectionViewRefreshType. In turn, the page asks the container for
 * more pages, reloads and follow taps. The page keeps the last account's id as its paging key and
 * switches between grid, waiting view and failure view by whether the list is empty. It also
 * restores the category's saved scroll offset on each appearance.
 */
#include "app/wemedia/WeMediaViewController.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace WeMediaParts;

namespace {

constexpr ActionLogEventType kGridPullMoreEvent = 178;
// Navigation bar, status bar and the browser's menu bar above the grid.
constexpr double kGridChrome = 108;
constexpr int kGridPageSavedOffsetType = 1;

} // namespace

WeMediaViewController::WeMediaViewController() = default;
WeMediaViewController::~WeMediaViewController() = default;

std::string WeMediaViewController::weMediaCid() const
{
    return m_menuInfo ? m_menuInfo->weMediaCid() : std::string();
}

void WeMediaViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<WeMediaViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    // The grid fills the width and the longest screen side less kGridChrome, so a 667-point screen
    // gives a 559-point grid.
    const ui::Rect frame(bounds.x(), bounds.y(), bounds.width(), screenHeight() - kGridChrome);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize(ui::Size(key("Sub_All_width"), key("Sub_All_height")));
    const double lineSpace = key("Sub_All_lineSpace");
    const double leftSpace = key("Sub_All_leftSpace");
    layout->setSectionInset(ui::EdgeInsets{lineSpace, leftSpace, 0, leftSpace});
    layout->setMinimumLineSpacing(lineSpace);
    layout->setMinimumInteritemSpacing(0);
    m_collectionView = OVCollectionView::initWithFrame(frame, layout, std::weak_ptr<OVCollectionRequestDelegate>(self));
    m_collectionView->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    m_collectionView->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    m_collectionView->setBackgroundColor(ui::Color::white());
    m_collectionView->setScrollsToTop(false);
    m_collectionView->setHeaderViewIsHidden(true);
    m_collectionView->registerClass<OVSubCollectionCell>(kCellIdentifier);
    view()->addSubview(m_collectionView);

    m_loadFailView = std::make_shared<OVLoadDataFailView>(frame);
    // The view's own tap is replaced by one that asks the container for a fresh load; the weak
    // capture keeps the gesture from owning the page.
    m_loadFailView->removeFailViewTapGesture();
    std::weak_ptr<WeMediaViewController> weak = self;
    m_loadFailView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        auto page = weak.lock();
        if (!page)
            return;
        if (auto container = page->m_delegate.lock())
            container->requestDataPullOrNormal(0);
    }));
    m_loadFailView->setHidden(true);
    view()->addSubview(m_loadFailView);

    m_waitingView = std::make_shared<OVWaitingView>(frame);
    view()->addSubview(m_waitingView);
}

std::shared_ptr<OVCollectionView> WeMediaViewController::collectionView()
{
    // Loading the view first means the container can use these accessors before the page is shown
    // and still get the members viewDidLoad makes.
    loadViewIfNeeded();
    return m_collectionView;
}

std::shared_ptr<OVLoadDataFailView> WeMediaViewController::weMedialoadFailView()
{
    loadViewIfNeeded();
    return m_loadFailView;
}

std::shared_ptr<OVWaitingView> WeMediaViewController::weMediaWaitingView()
{
    loadViewIfNeeded();
    return m_waitingView;
}

void WeMediaViewController::setMenuInfo(const std::shared_ptr<OVWeMeidaChannelInfo>& menuInfo)
{
    // a reused page never asks for more after another category's last account
    if (!menuInfo || !m_menuInfo || menuInfo->weMediaCid() != m_menuInfo->weMediaCid())
        m_lastId.clear();
    m_menuInfo = menuInfo;
}

void WeMediaViewController::setWeMediaList(const std::vector<std::shared_ptr<OVWeMediaInfo>>& list)
{
    loadViewIfNeeded();
    m_weMediaList = list;
    // The paging key moves only when the last account is set; an empty list or a null last entry
    // keeps the previous id.
    if (!m_weMediaList.empty() && m_weMediaList.back())
        m_lastId = m_weMediaList.back()->weMediaID();
    m_collectionView->reloadData();
    // The footer, and with it loading more, shows only from kFooterMinimum accounts on.
    m_collectionView->setFooterViewIsHidden(m_weMediaList.size() < kFooterMinimum);
    // an empty list waits for its outcome, which may then show the failure view
    updateWaitingView();
}

void WeMediaViewController::resetCollectionViewContentOffset(long offsetY)
{
    loadViewIfNeeded();
    m_collectionView->setContentOffset(ui::Point(0, double(offsetY)));
}

void WeMediaViewController::updateWaitingView()
{
    loadViewIfNeeded();
    // The spinner shows only while there is nothing to show, and any failure view is cleared for
    // the coming load.
    m_waitingView->setHidden(!m_weMediaList.empty());
    m_loadFailView->setHidden(true);
}

void WeMediaViewController::updateLoadFailView()
{
    loadViewIfNeeded();
    if (!m_weMediaList.empty()) {
        m_loadFailView->setHidden(true);
    } else {
        // The failure style is 1 with a network and 0 without, and the view appears only when no
        // accounts are loaded.
        m_loadFailView->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
        m_loadFailView->setHidden(false);
    }
    m_waitingView->setHidden(true);
}

void WeMediaViewController::hiddenCollectionViewRefreshType(unsigned long refreshType, unsigned long dataState)
{
    loadViewIfNeeded();
    auto footer = m_collectionView->footerView;
    // A refreshType of 0 or 1 ends the pull-down header, and a dataState of 2 also marks the
    // footer as at its end. A refreshType of 2 ends the footer, clearing the end mark for
    // dataState 0 or 1 and setting it for 2. Other values leave both alone, but the waiting and
    // failure views are always updated.
    if (refreshType == 0 || refreshType == 1) {
        if (m_collectionView->headerView)
            m_collectionView->headerView->endRefreshing();
        if (dataState == 2 && footer)
            footer->endRefreshingWithNoMoreData();
    } else if (refreshType == 2 && footer) {
        if (dataState == 0 || dataState == 1) {
            footer->resetNoMoreData();
            footer->endRefreshing();
        } else if (dataState == 2) {
            footer->endRefreshingWithNoMoreData();
        }
    }
    updateLoadFailView();
}

void WeMediaViewController::changeFollowState(OVWeMediaInfo& account, bool followed)
{
    account.setFollowed(followed ? 1 : 0);
    // The count is read from the text's leading digits and kept at 0 or above: "12" becomes "13"
    // on follow, and "0" stays "0" on unfollow. The changed account is then saved.
    long long count = countValue(account.followNo());
    count = followed ? count + 1 : std::max(0LL, count - 1);
    account.setFollowNo(std::to_string(count));
    OrvelDB::save();
}

void WeMediaViewController::updateSubscribeStatus(const std::string& weMediaId)
{
    if (weMediaId.empty() || !m_collectionView)
        return;
    for (size_t row = 0; row < m_weMediaList.size(); ++row) {
        const auto& account = m_weMediaList[row];
        if (!account || account->weMediaID() != weMediaId)
            continue;
        // Every row holding the account is updated, but only through the cell the grid hands back;
        // a row without one shows the change when it is next built.
        auto cell = std::dynamic_pointer_cast<OVSubCollectionCell>(
            m_collectionView->cellForItemAtIndexPath(ui::IndexPath(0, int(row))));
        if (cell)
            cell->setContentObject(account);
    }
}

int WeMediaViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(m_weMediaList.size());
}

std::shared_ptr<ui::CollectionViewCell> WeMediaViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                      const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OVSubCollectionCell>(grid.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    cell->setBackgroundColor(ui::Color::white());
    const size_t row = size_t(indexPath.row);
    if (row < m_weMediaList.size())
        cell->setContentObject(m_weMediaList[row]);
    // The tag carries the row to userSubscribeWeMedia. Removing old targets first keeps a reused
    // cell from firing the action once per earlier use.
    cell->subButton->setTag(long(row));
    cell->subButton->removeAllTargets();
    std::weak_ptr<WeMediaViewController> weak = std::static_pointer_cast<WeMediaViewController>(shared_from_this());
    cell->subButton->addTarget(
        [weak](ui::Control& sender) {
            if (auto page = weak.lock())
                page->userSubscribeWeMedia(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    return cell;
}

void WeMediaViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= m_weMediaList.size() || !m_weMediaList[row])
        return;
    // The tapped account is handed to the shared action parser with this page as the origin.
    ViewControllerBase::parseAndResponseActionWith(*this, std::shared_ptr<base::Object>(m_weMediaList[row]));
}

void WeMediaViewController::refreshMoreloadData()
{
    // Asks the container for the page after m_lastId, which is empty right after a category
    // change.
    OVLogsObject::sendActionLogEventType(kGridPullMoreEvent);
    if (auto container = m_delegate.lock())
        container->requestMoreData(m_lastId);
}

void WeMediaViewController::userSubscribeWeMedia(ui::Button& button)
{
    const long row = button.tag();
    if (row < 0 || size_t(row) >= m_weMediaList.size() || !m_weMediaList[size_t(row)])
        return;
    if (auto container = m_delegate.lock())
        container->userSubscribeWeMediaAction(m_weMediaList[size_t(row)], button);
}

void WeMediaViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    ViewControllerBase::setIsViewShow(*this, true);
    // Notifications registered here are removed in viewWillDisappear, keeping the two calls
    // paired.
    ViewControllerBase::registerNoti(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    // Restores the grid's scroll offset saved for this category, keyed by type 1 and the category
    // id.
    resetCollectionViewContentOffset(long(GeneralUtils::getPageContentOffsetY(kGridPageSavedOffsetType, weMediaCid())));
}

void WeMediaViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
}
