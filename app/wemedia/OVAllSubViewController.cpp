/*
 * A paged screen of every self-media account, grouped by category. The category menu comes from a
 * cached list or a network request, and each category gets a reused WeMediaViewController page.
 * Account lists are fetched per category id with a page counter. A non-empty reply is kept in
 * channelWeMeidaInfo and recorded in hasRequestDic, so a category that already answered is not
 * requested again when it reappears. Only one list request lives in weMediaDataTask at a time,
 * cancelled by a new request, a page change or going back. A follow tap updates every copy of the
 * account the screen holds.
 */
#include "app/wemedia/OVAllSubViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/base/Log.h"
#include "platform/net/Task.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {

constexpr const char* kBrowserPageId = "wemedia_all";
// Sent as a string in each list request.
constexpr const char* kBrowserPageSize = "18";
constexpr ActionLogEventType kBrowserCategoryEvent = 47;
constexpr ActionLogEventType kBrowserBackEvent = 175;
// The key type shared by saving the page offsets and restoring them.
constexpr unsigned kBrowserSavedOffsetType = 1;
// A revisit shows the grid this much above where it was left.
constexpr double kBrowserOffsetLead = 50;
// Navigation bar and status bar above the screen's own views.
constexpr double kBrowserChrome = 64;

void browserNoNetwork()
{
    ui::TopMessage::show(ViewControllerBase::kSubscribeNoNetworkMessage, ui::TopMessageType::Message);
}

} // namespace

OVAllSubViewController::OVAllSubViewController()
{
    // the menu bar starts under the navigation bar, translucent or not
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}
OVAllSubViewController::~OVAllSubViewController()
{
    // Cancels a list request still running; replies also reach the screen only through a weak
    // pointer.
    if (weMediaDataTask)
        weMediaDataTask->cancel();
}

void OVAllSubViewController::setWeMediaChannelId(const std::string& channelId)
{
    // Only recorded; the move to that category happens in jumpToweMediaChannelIdPage once the menu
    // and the window are ready.
    m_weMediaChannelId = channelId;
}

unsigned OVAllSubViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

std::string OVAllSubViewController::weMediaCid()
{
    // Before the view loads, index 0 is used. An out-of-range index or a null category gives "",
    // and requestWeMeidaInfoWithType then sends nothing.
    const int index = isViewLoaded() ? currentIndex() : 0;
    if (index < 0 || size_t(index) >= menuList.size() || !menuList[size_t(index)])
        return "";
    return menuList[size_t(index)]->weMediaCid();
}

std::shared_ptr<WeMediaViewController> OVAllSubViewController::currentPage()
{
    // Null until the view is loaded; every caller checks before using the page.
    if (!isViewLoaded())
        return nullptr;
    return std::dynamic_pointer_cast<WeMediaViewController>(container()->currentPage());
}

// ---- set-up ----------------------------------------------------------------------------------

void OVAllSubViewController::viewDidLoad()
{
    ui::PageContainerController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // Clears the per-category lists, page counters and request marks, so a reloaded view asks for
    // everything again.
    channelWeMeidaInfo.clear();
    channelPageNo.clear();
    hasRequestDic.clear();
    installBackButton();

    titleLabel = std::make_shared<ui::Label>(ui::Rect(160, 4, 100, 50));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setTextColor(rgb(0x36, 0x36, 0x36));
    titleLabel->setFont(font(bySize(18, 17, 16)));
    titleLabel->setText("全部自媒体");
    navigationItem()->setTitleView(titleLabel);

    // The menu list must be filled before reloadData builds the menu; the jump then either moves
    // now or is left pending until viewDidAppear.
    getWeMediaChannelListData();
    configureContainer();
    // While this is true, pageDidAppear skips the category log for any category other than a
    // pending target.
    isFirstShowPage = true;
    reloadData();
    jumpToweMediaChannelIdPage();

    // The fail and waiting views cover the screen except the 64-point bar area.
    const ui::Rect frame(0, 0, view()->bounds().width(), screenHeight() - kBrowserChrome);
    loadFailView = std::make_shared<OVLoadDataFailView>(frame);
    // The default tap is replaced by a retry of the category request.
    loadFailView->removeFailViewTapGesture();
    // A weak reference, so the fail view's recogniser does not keep the screen alive.
    std::weak_ptr<OVAllSubViewController> weak = std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
    loadFailView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->requestChannelInfo();
    }));
    loadFailView->setHidden(true);
    view()->addSubview(loadFailView);
    waitingView = std::make_shared<OVWaitingView>(frame);
    view()->addSubview(waitingView);
    // With an empty menu the waiting view stays up: requestChannelInfo ran before these views
    // existed, so its updateWaitingView found neither.
    if (!menuList.empty())
        updateWaitingView();
}

void OVAllSubViewController::installBackButton()
{
    backButton = std::make_shared<ui::Button>(ui::Rect(0, 1, 38, 38));
    // The 38-point button's insets leave a 10 by 10 area for the image.
    backButton->setImageEdgeInsets(ui::EdgeInsets{10, 14, 10, 14});
    backButton->setImage(ui::Image::named("back_leftback"), ui::ControlStateNormal);
    std::weak_ptr<OVAllSubViewController> weak = std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
    backButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->backAction();
        },
        ui::ControlEventTouchUpInside);
    auto holder = std::make_shared<ui::View>(ui::Rect(0, 0, 38, 39));
    holder->addSubview(backButton);
    auto item = navigationItem();
    item->setHidesBackButton(true);
    // The negative fixed space pulls the back button 20 points toward the screen's left edge.
    item->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(-20), ui::BarButtonItem::withCustomView(holder)});
}

void OVAllSubViewController::configureContainer()
{
    auto box = container();
    auto menu = box->titleMenu();
    menu->setSelectedItemScale(1);
    box->setMenuHeight(44);
    box->setMenuBelowStatusBar(false);
    box->setHeaderBackgroundColor(rgb(0xF9, 0xF9, 0xF9));
    box->setMenuBackgroundColor(ui::Color::white());
    menu->setLayoutStyle(ui::TitleMenuLayoutStyle::ByTitle);
    menu->setSliderHidden(true);
    menu->setSeparatorColor(rgb(0xE2, 0xE2, 0xE2));
}

void OVAllSubViewController::getWeMediaChannelListData()
{
    // The cached category list is used first; the network is asked only when the cache is empty.
    menuList = OVWeMeidaChannelInfo::getWeMediaChannelInfo();
    if (menuList.empty())
        requestChannelInfo();
}

void OVAllSubViewController::requestChannelInfo()
{
    updateWaitingView();
    // Offline: the message shows now and the fail view after one second, with style 0.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        browserNoNetwork();
        std::weak_ptr<OVAllSubViewController> weak =
            std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
        GeneralUtils::methodAfterDelayRunWithTime(1, [weak] {
            if (auto self = weak.lock())
                self->updateLoadFaildView();
        });
        return;
    }
    std::weak_ptr<OVAllSubViewController> weak = std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
    CommonNetwork::requestWeMediaTypeListWithBlock([weak](OVWeMeidaChannelInfoList categories) {
        auto self = weak.lock();
        if (!self)
            return;
        // An empty reply leaves the menu as it was; the calls below then show the fail view while
        // it is still empty.
        if (!categories.empty()) {
            self->menuList = std::move(categories);
            self->reloadData();
            self->jumpToweMediaChannelIdPage();
            // Requests the accounts of whichever category is current after the jump.
            self->requestWeMeidaInfoWithType(0, "");
        }
        self->updateWaitingView();
        self->updateLoadFaildView();
    });
}

void OVAllSubViewController::jumpToweMediaChannelIdPage()
{
    // Nothing to do without a target id or any categories.
    if (m_weMediaChannelId.empty() || menuList.empty())
        return;
    // The pages move once they have their place on the screen: a navigation controller
    // that sizes the view during the push would stop a move begun before it.
    if (!view()->window() || !m_appeared) {
        m_jumpPending = true;
        return;
    }
    m_jumpPending = false;
    // Linear search by category id. An id that matches nothing leaves the current page as it is,
    // and since the pending flag is already cleared, it is not tried again.
    for (size_t i = 0; i < menuList.size(); ++i) {
        if (menuList[i] && menuList[i]->weMediaCid() == m_weMediaChannelId) {
            switchToIndex(int(i), true);
            return;
        }
    }
}

void OVAllSubViewController::updateWaitingView()
{
    if (waitingView)
        waitingView->setHidden(!menuList.empty());
    if (loadFailView)
        loadFailView->setHidden(true);
}

void OVAllSubViewController::updateLoadFaildView()
{
    if (loadFailView) {
        if (!menuList.empty()) {
            loadFailView->setHidden(true);
        } else {
            // Style 1 when the network is up and 0 when it is down.
            loadFailView->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
            loadFailView->setHidden(false);
        }
    }
    if (waitingView)
        waitingView->setHidden(true);
}

// ---- the accounts ----------------------------------------------------------------------------

void OVAllSubViewController::cancelAccountsRequest()
{
    if (weMediaDataTask) {
        weMediaDataTask->cancel();
        // Reset after cancelling, so weMediaDataTask is null whenever no request runs.
        weMediaDataTask.reset();
    }
}

void OVAllSubViewController::requestWeMeidaInfoWithType(unsigned long refreshType, const std::string& lastId)
{
    // A new request always replaces the running one.
    cancelAccountsRequest();
    auto page = currentPage();
    if (page)
        page->updateWaitingView();
    std::weak_ptr<OVAllSubViewController> weak = std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
    if (!DeviceInfo::isNetWorkAvaliable()) {
        browserNoNetwork();
        // Offline: after one second the shown page ends its refresh with state 1.
        GeneralUtils::methodAfterDelayRunWithTime(1, [weak, refreshType] {
            if (auto self = weak.lock())
                if (auto shown = self->currentPage())
                    shown->hiddenCollectionViewRefreshType(refreshType, 1);
        });
        return;
    }
    std::string userId;
    // userId stays empty when nobody is logged in.
    if (OVLoginUserInfo::isLogin())
        if (auto user = OVLoginUserInfo::getCurrentLoginUserInfo())
            userId = user->userId();
    const std::string cid = weMediaCid();
    // refreshType 2 is the load-more path used by requestMoreData; without a category, or a
    // load-more without a last id, nothing is sent.
    if (cid.empty() || (refreshType == 2 && lastId.empty()))
        return;
    // For this category, the stored list shows at once while the request runs.
    if (cid == kShownFirstCategory && page) {
        auto stored = OVWeMediaInfo::getWeMediaAllListWithChannelId(cid);
        if (!stored.empty())
            page->setWeMediaList(stored);
    }
    const auto known = channelPageNo.find(cid);
    // The counter starts at 1 when absent or 0. After page 1 answers, the counter holds 2, so the
    // next request asks for page 2.
    const int pageNo = known != channelPageNo.end() && known->second != 0 ? known->second : 1;
    weMediaDataTask = CommonNetwork::requestWeMediaListWithWeMediaCId(
        cid, pageNo, userId, kBrowserPageSize, lastId, unsigned(refreshType), true,
        [weak, cid, pageNo, refreshType, lastId](auto list, auto) {
            if (auto self = weak.lock())
                self->handleAccounts(cid, pageNo, refreshType, lastId, list);
        });
}

void OVAllSubViewController::handleAccounts(const std::string& cid, int pageNo, unsigned long refreshType,
                                            const std::string& lastId,
                                            const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& list)
{
    // The request has ended, so its handle is dropped before anything else.
    weMediaDataTask.reset();
    // a page now showing another category takes nothing of this reply
    auto page = currentPage();
    if (page && page->weMediaCid() != cid)
        page.reset();
    // A failed or empty reply, or one whose last account is lastId itself (no new accounts on
    // load-more), ends the refresh with state 2 and stores nothing.
    if (!list || list->empty() || !list->back() || list->back()->weMediaID() == lastId) {
        if (page)
            page->hiddenCollectionViewRefreshType(refreshType, 2);
        return;
    }
    // The page counter advances only on a usable reply.
    channelPageNo[cid] = pageNo + 1;
    // The reply replaces the stored list for cid rather than being appended to it.
    channelWeMeidaInfo[cid] = *list;
    hasRequestDic.insert(cid);
    if (page) {
        page->setWeMediaList(*list);
        // A load-more ends with state 0, any other refresh with state 1.
        page->hiddenCollectionViewRefreshType(refreshType, refreshType == 2 ? 0 : 1);
    }
    updateWaitingView();
    updateLoadFaildView();
}

// Taps on an account do nothing on this screen.
void OVAllSubViewController::tapActionWithObject(const std::shared_ptr<base::Object>&) { }

void OVAllSubViewController::requestDataPullOrNormal(unsigned long refreshType)
{
    requestWeMeidaInfoWithType(refreshType, "");
}

void OVAllSubViewController::requestMoreData(const std::string& lastId)
{
    // Checked before cancelling, so a load-more without a category or id leaves the running
    // request alone.
    if (weMediaCid().empty() || lastId.empty())
        return;
    cancelAccountsRequest();
    requestWeMeidaInfoWithType(2, lastId);
}

// ---- following -------------------------------------------------------------------------------

void OVAllSubViewController::userSubscribeWeMediaAction(const std::shared_ptr<OVWeMediaInfo>& account,
                                                        ui::Button& button)
{
    // One follow request at a time. The flag clears in the reply and again in viewWillAppear.
    if (isSubscribeReq || !account)
        return;
    isSubscribeReq = true;
    // A selected button means the account is followed, so the tap asks for the opposite.
    const bool operation = !button.isSelected();
    // The answer acts on the account tapped, by its id: the button's cell may show another
    // account by then.
    const std::string weMediaId = account->weMediaID();
    std::weak_ptr<OVAllSubViewController> weak = std::static_pointer_cast<OVAllSubViewController>(shared_from_this());
    ViewControllerBase::userSubscribeWeMediaAction(*this, weMediaId, account->name(), operation,
                                                   [weak, weMediaId, account, operation](bool success) {
                                                       auto self = weak.lock();
                                                       if (!self)
                                                           return;
                                                       // The flag clears whether the request succeeded or
                                                       // failed.
                                                       if (success)
                                                           self->afterSubscribe(weMediaId, account, operation);
                                                       self->isSubscribeReq = false;
                                                   });
}

void OVAllSubViewController::afterSubscribe(const std::string& weMediaId, const std::shared_ptr<OVWeMediaInfo>& account,
                                            bool followed)
{
    // the rows of this account the screen holds (one per category it is listed in)
    std::vector<std::shared_ptr<OVWeMediaInfo>> rows;
    // Keeps distinct row objects, compared by pointer, that carry the id and are not deleted.
    auto take = [&](const std::shared_ptr<OVWeMediaInfo>& row) {
        if (row && !row->isDeleted() && row->weMediaID() == weMediaId
            && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    };
    // The tapped account comes first, then every stored category list, then the shown page's list,
    // which may hold objects of its own.
    take(account);
    for (const auto& [cid, list] : channelWeMeidaInfo)
        for (const auto& row : list)
            take(row);
    if (auto page = currentPage())
        for (const auto& row : page->weMediaList())
            take(row);
    // Each distinct object changes once, since duplicates were skipped above.
    for (const auto& row : rows)
        WeMediaViewController::changeFollowState(*row, followed);
    if (auto page = currentPage())
        page->updateSubscribeStatus(weMediaId);
}

// ---- the container ---------------------------------------------------------------------------

std::vector<std::string> OVAllSubViewController::menuTitles(ui::PageContainer&)
{
    std::vector<std::string> titles;
    for (const auto& category : menuList)
        titles.push_back(category ? category->name() : std::string());
    return titles;
}

std::shared_ptr<ui::View> OVAllSubViewController::menuItemAtIndex(ui::PageContainer& box, int)
{
    if (auto reused = box.dequeueReusableMenuItem(kMenuItemIdentifier))
        return reused;
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitleColor(rgb(0x36, 0x36, 0x36), ui::ControlStateNormal);
    // The normal and selected title colours set here are what mark the current category in the
    // menu.
    button->setTitleColor(rgb(0xF5, 0x43, 0x43), ui::ControlStateSelected);
    button->titleLabel()->setFont(font(17));
    ui::PageContainer::setReuseIdentifier(*button, kMenuItemIdentifier);
    return button;
}

std::shared_ptr<base::Object> OVAllSubViewController::pageAtIndex(ui::PageContainer& box, int index)
{
    // An out-of-range index gives no page.
    if (index < 0 || size_t(index) >= menuList.size())
        return nullptr;
    auto page = std::dynamic_pointer_cast<WeMediaViewController>(box.dequeueReusablePage(kPageIdentifier));
    if (!page) {
        page = ui::ViewController::make<WeMediaViewController>();
        ui::PageContainer::setReuseIdentifier(*page, kPageIdentifier);
    }
    const auto& category = menuList[size_t(index)];
    // A reused page is reset in full: category, delegate, list (the stored one, or empty), offset
    // and waiting view.
    page->setMenuInfo(category);
    page->setDelegate(std::static_pointer_cast<OVAllSubViewController>(shared_from_this()));
    const std::string cid = category ? category->weMediaCid() : std::string();
    const auto kept = channelWeMeidaInfo.find(cid);
    page->setWeMediaList(kept != channelWeMeidaInfo.end() ? kept->second
                                                          : std::vector<std::shared_ptr<OVWeMediaInfo>>{});
    // Restores the offset that saveCollectionViewOffset stored, 50 points less than the offset
    // actually reached.
    page->resetCollectionViewContentOffset(long(GeneralUtils::getPageContentOffsetY(kBrowserSavedOffsetType, cid)));
    page->updateWaitingView();
    return page;
}

void OVAllSubViewController::pageDidAppear(ui::PageContainer& box, base::Object& shown, int index)
{
    ui::PageContainerController::pageDidAppear(box, shown, index);
    const std::string cid = weMediaCid();
    // hasRequestDic gains a category only on a usable reply, so a category that failed is
    // requested again each time it appears.
    if (!hasRequestDic.count(cid))
        requestWeMeidaInfoWithType(0, "");
    if (!isFirstShowPage || m_weMediaChannelId.empty() || m_weMediaChannelId == cid)
        OVLogsObject::sendActionLogEventType(kBrowserCategoryEvent, cid);
    if (auto* page = dynamic_cast<WeMediaViewController*>(&shown))
        page->collectionView()->setScrollsToTop(true);
    // The drag-back gesture exists only while the first category shows.
    installDragBack(index == 0);
}

void OVAllSubViewController::pageDidDisappear(ui::PageContainer& box, base::Object& gone, int index)
{
    // Leaving a page drops its request, and its offset is saved before the base class is told.
    cancelAccountsRequest();
    if (auto* page = dynamic_cast<WeMediaViewController*>(&gone)) {
        saveCollectionViewOffset(page);
        page->collectionView()->setScrollsToTop(false);
    }
    ui::PageContainerController::pageDidDisappear(box, gone, index);
}

void OVAllSubViewController::saveCollectionViewOffset(WeMediaViewController* page)
{
    if (!page || !page->menuInfo())
        return;
    // An offset of 300 is stored as 250, so a revisit shows the list 50 points above where it was
    // left.
    const double offset = page->collectionView()->contentOffset().y - kBrowserOffsetLead;
    GeneralUtils::savePageContentOffsetY(kBrowserSavedOffsetType, page->weMediaCid(), int64_t(offset));
}

void OVAllSubViewController::installDragBack(bool firstPage)
{
    auto area = container()->pageScrollView();
    // at most one drag-back recogniser, and only while the first category shows
    if (panGesture) {
        area->removeGestureRecognizer(panGesture.get());
        panGesture.reset();
    }
    // Drag-back needs an OVNavController to drive; any other navigation controller gets none.
    auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController());
    if (!firstPage || !nav)
        return;
    std::weak_ptr<OVNavController> weakNav = nav;
    // The navigation controller is held weakly and receives the pan's state and its location in
    // the window.
    panGesture = std::make_shared<ui::PanGestureRecognizer>([weakNav](ui::GestureRecognizer& g) {
        if (auto owner = weakNav.lock())
            owner->didHandlePanGesture(g.state(), g.locationInView(nullptr));
    });
    // Being the delegate lets this screen allow recognition together with the pages' own
    // scrolling.
    panGesture->setDelegate(std::static_pointer_cast<OVAllSubViewController>(shared_from_this()));
    area->addGestureRecognizer(panGesture);
}

bool OVAllSubViewController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&,
                                                                            ui::GestureRecognizer&)
{
    // Always true, so page scrolling and the drag-back gesture both run.
    return true;
}

void OVAllSubViewController::swipeBackAction(bool)
{
    // The direction flag is ignored; a swipe back only drops the running request.
    cancelAccountsRequest();
}

void OVAllSubViewController::backAction()
{
    cancelAccountsRequest();
    // Pops to the root without animation, then logs the back event.
    ViewControllerBase::popToRootViewController(*this, false, false);
    OVLogsObject::sendActionLogEventType(kBrowserBackEvent);
}

// ---- life cycle ------------------------------------------------------------------------------

void OVAllSubViewController::viewWillAppear(bool animated)
{
    ui::PageContainerController::viewWillAppear(animated);
    // Marks the screen shown and registers notifications only while it shows; viewWillDisappear
    // undoes both.
    ViewControllerBase::setIsViewShow(*this, true);
    ViewControllerBase::registerNoti(*this);
    OVLogsObject::beginShowPage(kBrowserPageId);
    auto nav = navigationController();
    if (nav)
        nav->setNavigationBarHidden(false, true);
    // the first page's own drag-back recogniser takes the swipe-back while this shows
    if (auto owner = std::dynamic_pointer_cast<OVNavController>(nav); owner && owner->recognizer)
        owner->view()->removeGestureRecognizer(owner->recognizer.get());
    // Clears a follow flag that a request from an earlier showing may have left set.
    isSubscribeReq = false;
}

void OVAllSubViewController::viewDidAppear(bool animated)
{
    ui::PageContainerController::viewDidAppear(animated);
    if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
        if (auto tabs = app->getCurrentTabController())
            ui::TopMessage::setDefaultViewController(tabs);
    // From now on, pageDidAppear logs every category it shows.
    isFirstShowPage = false;
    m_appeared = true;
    // A jump left pending in viewDidLoad or requestChannelInfo runs now that the view has a
    // window.
    if (m_jumpPending)
        jumpToweMediaChannelIdPage();
    // a page that appeared before the screen was in a navigation controller
    installDragBack(currentIndex() == 0 && container()->currentPage());
}

void OVAllSubViewController::viewWillDisappear(bool animated)
{
    ui::PageContainerController::viewWillDisappear(animated);
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    // Saves the shown page's offset, as pageDidDisappear does when switching pages.
    saveCollectionViewOffset(currentPage().get());
    // Gives back the navigation controller's own recogniser that viewWillAppear removed.
    if (auto owner = std::dynamic_pointer_cast<OVNavController>(navigationController()); owner && owner->recognizer)
        owner->view()->addGestureRecognizer(owner->recognizer);
    OVLogsObject::sendPageLogForOtherPage();
}
