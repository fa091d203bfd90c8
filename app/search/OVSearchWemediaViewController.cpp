/*
 * Shows the self-media accounts a keyword finds, three a row, fetching them a page at a time and
 * following or unfollowing them from each cell's button. viewWillAppear fetches when the list is
 * empty. requesSearchWemediaInfos asks for the page after the last account shown. Its reply
 * reaches afterRequestSearchWemediaInfos only if m_generation has not moved, and it moves on each
 * new request and when the page disappears. That function replaces or extends the list and chooses
 * between grid, footer, waiting view and fail views. isSubscribeReq is shared by the subscribe tap
 * and viewWillAppear.
 */
#include "app/search/OVSearchWemediaViewController.h"

#include <cmath>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/search/SearchLook.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaViewController.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"

using namespace SearchLook;

namespace {

// Action log event sent each time the user pulls for more accounts.
constexpr int kRelatedPullMoreEvent = 178;
// Taken off the screen height for the grid, the fail view and the waiting view, so the three share
// one frame.
constexpr double kRelatedBars = 64;
constexpr const char* kRelatedOfflineMessage = "网络未连接，请检查网络设置";

} // namespace

OVSearchWemediaViewController::OVSearchWemediaViewController()
{
    // the grid starts under the navigation bar, as the page's other views do
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVSearchWemediaViewController::~OVSearchWemediaViewController()
{
    if (searchTask)
        searchTask->cancel();
}

std::shared_ptr<OVCollectionView> OVSearchWemediaViewController::collectionView()
{
    // Built on first call, not in the constructor, because shared_from_this needs the controller
    // already owned by a shared_ptr.
    if (m_collectionView)
        return m_collectionView;
    auto self = std::static_pointer_cast<OVSearchWemediaViewController>(shared_from_this());
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    m_collectionView = OVCollectionView::initWithFrame(ui::Rect(0, 0, screenW(), screenH() - kRelatedBars), layout,
                                                       std::static_pointer_cast<OVCollectionRequestDelegate>(self));
    m_collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    // The cast goes through CollectionViewDelegateFlowLayout, the base this class inherits, to
    // reach the plain CollectionViewDelegate the grid takes.
    m_collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    m_collectionView->setBackgroundColor(ui::Color::white());
    m_collectionView->setScrollsToTop(false);
    // Both refresh bars start hidden; hiddenCollectViewFootView shows the footer once the accounts
    // fill more than one screen.
    m_collectionView->setHeaderViewIsHidden(true);
    m_collectionView->setFooterViewIsHidden(true);
    m_collectionView->registerClass<OVSubCollectionCell>(kCellIdentifier);
    return m_collectionView;
}

void OVSearchWemediaViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    titleLabel()->setText("相关自媒体");
    navigationItem()->setTitleView(titleLabel());
    view()->setBackgroundColor(rgb(238, 238, 238));
    const ui::Rect frame(0, 0, screenW(), screenH() - kRelatedBars);
    loadFailView()->setFrame(frame);
    waitingView()->setFrame(frame);
    auto self = std::static_pointer_cast<OVSearchWemediaViewController>(shared_from_this());
    loadFailView()->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(self);
    view()->addSubview(loadFailView());
    view()->addSubview(waitingView());
    view()->addSubview(collectionView());
}

void OVSearchWemediaViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // a signed-in user sees the follow states anew, unless a follow tap (and its login
    // screen) covered the page
    if (OVLoginUserInfo::isLogin() && !isSubscribeReq)
        searchWeMedias.clear();
    // An empty list, from a first showing or from the clear above, fetches the first page;
    // otherwise the accounts shown stay.
    if (searchWeMedias.empty())
        requesSearchWemediaInfos();
    // Reset on every appearance, so only the one return from a follow keeps the list; the next
    // appearance refreshes again.
    isSubscribeReq = false;
}

void OVSearchWemediaViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage(kPageId);
}

void OVSearchWemediaViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    // the request under way ends with the page; its reply is dropped
    ++m_generation;
    if (searchTask)
        searchTask->cancel();
    searchTask.reset();
    // The footer's spinner is stopped here, since the reply that would stop it is now dropped.
    if (m_collectionView && m_collectionView->footerView)
        m_collectionView->footerView->endRefreshing();
    OVLogsObject::sendPageLogForOtherPage();
}

void OVSearchWemediaViewController::requesSearchWemediaInfos()
{
    auto grid = collectionView();
    // Offline, a page with nothing shown gets the default fail view, while one with accounts keeps
    // them, stops the footer spinner and shows a top message.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (searchWeMedias.empty()) {
            showLoadFailViewForDefault();
        } else {
            if (grid->footerView)
                grid->footerView->endRefreshing();
            ui::TopMessage::show(kRelatedOfflineMessage, ui::TopMessageType::Message);
        }
        return;
    }
    hiddenLoadFailView();
    std::string position;
    // A further page starts after the last account shown, and positionId keeps that id so the
    // reply is appended; with no accounts the position stays empty and the waiting view covers the
    // first load.
    if (!searchWeMedias.empty() && searchWeMedias.back()) {
        positionId = searchWeMedias.back()->weMediaID();
        position = *positionId;
    } else {
        showWaitingView();
    }
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    std::weak_ptr<OVSearchWemediaViewController> weak =
        std::static_pointer_cast<OVSearchWemediaViewController>(shared_from_this());
    // a request still running is left behind
    ++m_generation;
    if (searchTask)
        searchTask->cancel();
    // Captured by value and compared on reply: a request made at generation 3 is dropped once a
    // newer request or viewWillDisappear has raised m_generation to 4.
    const uint64_t generation = m_generation;
    // A signed-out user sends an empty user id; kPageSize asks for 18 accounts after position.
    searchTask = CommonNetwork::requestSearchWeMediaWithKeyWord(
        keyString, user ? user->userId() : std::string(), kPageSize, position,
        [weak, generation](std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> accounts, bool success) {
            // The closure holds the page weakly, so a pending request never keeps a closed page
            // alive.
            auto page = weak.lock();
            if (!page || page->m_generation != generation)
                return;
            // A missing list is passed on as an empty one, which afterRequestSearchWemediaInfos
            // reads as no further accounts.
            page->afterRequestSearchWemediaInfos(accounts ? *accounts : std::vector<std::shared_ptr<OVWeMediaInfo>>(),
                                                 success);
        });
}

void OVSearchWemediaViewController::afterRequestSearchWemediaInfos(
    const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts, bool success)
{
    hiddenWaitingView();
    auto grid = collectionView();
    // On failure the accounts shown stay and only the footer spinner stops; with none shown, the
    // retry fail view appears.
    if (!success) {
        if (!searchWeMedias.empty()) {
            if (grid->footerView)
                grid->footerView->endRefreshing();
        } else {
            showLoadFailViewForRetry();
        }
        return;
    }
    if (!accounts.empty()) {
        // No positionId means a first page, which replaces the list; null entries in the reply are
        // skipped.
        if (!positionId)
            searchWeMedias.clear();
        for (const auto& account : accounts)
            if (account)
                searchWeMedias.push_back(account);
        if (grid->footerView)
            grid->footerView->endRefreshing();
    } else if (!searchWeMedias.empty()) {
        // An empty reply while accounts are shown means the end: the footer says there is no more,
        // and the grid is not reloaded.
        if (grid->footerView)
            grid->footerView->endRefreshingWithNoMoreData();
        hiddenCollectViewFootView();
        return;
    }
    // The footer shows only when the accounts overflow the screen; an empty first page hides the
    // grid instead.
    if (!searchWeMedias.empty())
        hiddenCollectViewFootView();
    else if (!positionId)
        grid->setHidden(true);
    grid->reloadData();
    // A fresh first page scrolls back to the top; an appended page keeps the scroll position.
    if (!positionId && !searchWeMedias.empty())
        grid->setContentOffset(ui::Point(0, 0));
}

void OVSearchWemediaViewController::hiddenCollectViewFootView()
{
    // Rows hold three accounts, rounded up, and each row takes a line space plus a cell height.
    // Example: 7 accounts give 3 rows; if 3 × (space + height) is below the screen height less
    // kRelatedBars, all fit, so there is nothing to pull and the footer hides.
    const size_t n = searchWeMedias.size();
    const double rows = std::ceil(double(n) / 3.0);
    const bool fits = rows * (key("Sub_All_lineSpace") + key("Sub_All_height")) < screenH() - kRelatedBars;
    collectionView()->setFooterViewIsHidden(n == 0 || fits);
}

void OVSearchWemediaViewController::refreshMoreloadData()
{
    // Called by the grid's pull for more; with accounts listed, the request asks for the page
    // after the last one.
    OVLogsObject::sendActionLogEventType(kRelatedPullMoreEvent);
    requesSearchWemediaInfos();
}

void OVSearchWemediaViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    requesSearchWemediaInfos();
}

int OVSearchWemediaViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(searchWeMedias.size());
}

std::shared_ptr<ui::CollectionViewCell> OVSearchWemediaViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<OVSubCollectionCell>(collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell of another type is answered by dequeuing again and returning that cell without
    // content or button action.
    if (!cell)
        return collectionView.dequeueReusableCell(kCellIdentifier, indexPath);
    cell->setBackgroundColor(ui::Color::white());
    const int item = indexPath.item();
    // An index past the list gives the cell no account.
    cell->setContentObject(item >= 0 && size_t(item) < searchWeMedias.size() ? searchWeMedias[size_t(item)] : nullptr);
    // A reused cell still holds the target from its last use; without removing it, one tap would
    // send a follow request per reuse.
    cell->subButton->removeAllTargets();
    std::weak_ptr<OVSearchWemediaViewController> weak =
        std::static_pointer_cast<OVSearchWemediaViewController>(shared_from_this());
    // The button target holds the page weakly, so the cell's button does not keep the page alive.
    cell->subButton->addTarget(
        [weak](ui::Control& sender) {
            auto page = weak.lock();
            if (auto* button = dynamic_cast<ui::Button*>(&sender); page && button)
                page->userSubscribeWeMedia(*button);
        },
        ui::ControlEventTouchUpInside);
    // The tag is the item index, which userSubscribeWeMedia and updateSubscribeStatus read back to
    // find the account.
    cell->subButton->setTag(item);
    cell->delegate = weak_from_this();
    return cell;
}

void OVSearchWemediaViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    const int item = indexPath.item();
    if (item < 0 || size_t(item) >= searchWeMedias.size())
        return;
    // The tapped account is handed to the shared action parser, which opens it.
    ViewControllerBase::parseAndResponseActionWith(*this, searchWeMedias[size_t(item)]);
}

ui::Size OVSearchWemediaViewController::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                               const ui::IndexPath&)
{
    return ui::Size(key("Sub_All_width"), key("Sub_All_height"));
}

ui::EdgeInsets OVSearchWemediaViewController::insetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                     int)
{
    const double side = key("Sub_All_leftSpace");
    return ui::EdgeInsets{key("Sub_All_lineSpace"), side, 0, side};
}

double OVSearchWemediaViewController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                          ui::CollectionViewFlowLayout&, int)
{
    return key("Sub_All_lineSpace");
}

double OVSearchWemediaViewController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&,
                                                                               ui::CollectionViewFlowLayout&, int)
{
    // With no minimum gap, the side insets and the cell width alone decide how many cells share a
    // row.
    return 0;
}

void OVSearchWemediaViewController::userSubscribeWeMedia(ui::Button& button)
{
    const long index = button.tag();
    // Only one follow request runs at a time; a tap while one is pending is ignored.
    if (index < 0 || size_t(index) >= searchWeMedias.size() || isSubscribeReq)
        return;
    // Also read by viewWillAppear, so the list is not cleared when a login screen shown for the
    // follow closes.
    isSubscribeReq = true;
    // the answer acts on the account tapped, wherever it is listed by then
    auto account = searchWeMedias[size_t(index)];
    // A selected button means the account is followed, so the tap asks for the opposite state.
    const bool operation = !button.isSelected();
    std::weak_ptr<OVSearchWemediaViewController> weak =
        std::static_pointer_cast<OVSearchWemediaViewController>(shared_from_this());
    ViewControllerBase::userSubscribeWeMediaAction(
        *this, account->weMediaID(), account->name(), operation, [weak, account, operation](bool success) {
            auto page = weak.lock();
            if (!page)
                return;
            if (success) {
                WeMediaViewController::changeFollowState(*account, operation);
                // The account is found by pointer, so after a refresh that replaced it no cell is
                // redrawn, though the account object still changes.
                auto found = std::find(page->searchWeMedias.begin(), page->searchWeMedias.end(), account);
                if (found != page->searchWeMedias.end() && page->m_collectionView) {
                    auto cell =
                        std::dynamic_pointer_cast<OVSubCollectionCell>(page->m_collectionView->cellForItemAtIndexPath(
                            ui::IndexPath(0, int(found - page->searchWeMedias.begin()))));
                    if (cell)
                        cell->setContentObject(account);
                }
            }
            // Cleared whether the request succeeded or not, freeing the buttons for another tap.
            page->isSubscribeReq = false;
        });
}

void OVSearchWemediaViewController::updateSubscribeStatus(ui::Button& button)
{
    const long index = button.tag();
    if (index < 0 || size_t(index) >= searchWeMedias.size())
        return;
    auto account = searchWeMedias[size_t(index)];
    // Unlike a tap, this takes the button's current selection as the follow state instead of
    // inverting it.
    WeMediaViewController::changeFollowState(*account, button.isSelected());
    // Only a cell the grid returns as an OVSubCollectionCell is redrawn.
    if (auto cell = std::dynamic_pointer_cast<OVSubCollectionCell>(
            collectionView()->cellForItemAtIndexPath(ui::IndexPath(0, int(index)))))
        cell->setContentObject(account);
}
