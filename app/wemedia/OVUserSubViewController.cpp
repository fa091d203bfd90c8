/*
 * Shows one table of rows gathered from every account id held in userWeMediaIds, and reloads the
 * whole list each time the screen appears. viewDidLoad builds the navigation bar, the table and
 * the waiting and fail overlays. viewDidAppear and a tap on the fail overlay both call
 * requestUserSubWeMediaInfo, whose reply passes through handleReply into setUserWeMediaArray and
 * then the table's data source methods. updateWaitingView and updateLoadFaildView switch the two
 * overlays by whether userWeMediaArray holds rows, so rows already shown stay visible during a
 * reload. Callbacks hold the controller only weakly, so a reply or tap that arrives after it is
 * gone does nothing.
 */
#include "app/wemedia/OVUserSubViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {

// Page id given to OVLogsObject::beginShowPage in viewWillAppear.
constexpr const char* kAllSubscriptionsPageId = "sub_all";
// Request type sent with every load of this list.
constexpr const char* kAllSubscriptionsType = "subscribeAll";

// True when the system version compares equal to or above version, so "8.0" on an 8.0 system
// counts; viewDidLoad uses it to pick layout values.
bool allSubscriptionsSystemFrom(const char* version)
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, version) >= 0;
}

} // namespace

OVUserSubViewController::OVUserSubViewController() = default;
OVUserSubViewController::~OVUserSubViewController() = default;

// The ids are kept exactly as given; if they are empty, every load goes straight to the fail view.
void OVUserSubViewController::initWithWeMediaIds(const std::string& weMediaIds)
{
    userWeMediaIds = weMediaIds;
}

void OVUserSubViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    PageNo = 1;
    // The button, gesture and reply closures capture only weak, so they never keep the controller
    // alive; each one locks it and skips its work if it is gone.
    auto self = std::static_pointer_cast<OVUserSubViewController>(shared_from_this());
    std::weak_ptr<OVUserSubViewController> weak = self;

    auto title = titleLabel();
    title->setText(kTitle);
    navigationItem()->setTitleView(title);

    backButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    backButton->setFrame(ui::Rect(0, 1, 38, 38));
    backButton->setImage(ui::Image::named("back_leftback"), ui::ControlStateNormal);
    backButton->setImageEdgeInsets(ui::EdgeInsets{10, 14, 10, 14});
    backButton->addTarget(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->backAction();
        },
        ui::ControlEventTouchUpInside);
    navigationItem()->setHidesBackButton(true);
    // The system back button is hidden and replaced by backButton, preceded by a fixed space of
    // -20 on systems from 7.0 and 0 before.
    navigationItem()->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(allSubscriptionsSystemFrom("7.0") ? -20 : 0),
                                             ui::BarButtonItem::withCustomView(backButton)});

    const ui::Rect bounds = view()->bounds();
    // From 8.0 the table is the screen height less 44 and 20, so a 667-point screen gives 603; on
    // older systems it is the view's own height.
    const double height = allSubscriptionsSystemFrom("8.0") ? screenHeight() - 44 - 20 : bounds.height();
    tableView = OVTableView::initWithFrame(ui::Rect(bounds.x(), bounds.y(), bounds.width(), height),
                                           ui::TableViewStyle::Plain, std::weak_ptr<OVTableRequestDelegate>(self));
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView->setScrollsToTop(true);
    // Both refresh views start hidden, and setUserWeMediaArray hides the footer again after each
    // reload.
    tableView->setHeaderViewIsHidden(true);
    tableView->setFooterViewIsHidden(true);
    tableView->registerClass<OrvelNormalCell>(OrvelNormalCell::kReuseIdentifier);
    view()->addSubview(tableView);

    // The fail view covers the table. Its own tap gesture is swapped for one that reloads through
    // responseFailViewTap.
    auto fail = loadFailView();
    fail->setFrame(tableView->bounds());
    fail->removeFailViewTapGesture();
    fail->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
            screen->responseFailViewTap();
    }));
    view()->addSubview(fail);
    // The waiting view is added last, so it sits above the fail view in the same frame.
    auto waiting = waitingView();
    waiting->setFrame(tableView->bounds());
    view()->addSubview(waiting);
}

// ---- loading ---------------------------------------------------------------------------------

void OVUserSubViewController::updateFailViewLater()
{
    // Shows the fail view after a delay of 1 through methodAfterDelayRunWithTime, so the waiting
    // view shown just before stays up for that time.
    std::weak_ptr<OVUserSubViewController> weak = std::static_pointer_cast<OVUserSubViewController>(shared_from_this());
    GeneralUtils::methodAfterDelayRunWithTime(1, [weak] {
        if (auto screen = weak.lock())
            screen->updateLoadFaildView();
    });
}

// When no user is logged in, it returns before touching any overlay. Otherwise it shows the
// waiting view (hidden if rows exist) and then checks the network, the ids and the user id in that
// order. Each missing one ends in a delayed fail view, and only the network case also shows a top
// message. refreshType is passed on unchanged.
void OVUserSubViewController::requestUserSubWeMediaInfo(unsigned long refreshType)
{
    if (!OVLoginUserInfo::isLogin())
        return;
    updateWaitingView();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(ViewControllerBase::kSubscribeNoNetworkMessage, ui::TopMessageType::Message);
        updateFailViewLater();
        return;
    }
    if (userWeMediaIds.empty()) {
        updateFailViewLater();
        return;
    }
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    const std::string userId = user ? user->userId() : std::string();
    if (userId.empty()) {
        updateFailViewLater();
        return;
    }
    updateWaitingView();
    // Every load replaces the whole list and there is no next page: always the first.
    PageNo = 1;
    std::weak_ptr<OVUserSubViewController> weak = std::static_pointer_cast<OVUserSubViewController>(shared_from_this());
    // An empty last id is sent because every load starts from the list's beginning.
    CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
        userWeMediaIds, PageNo, userId, kAllSubscriptionsType, "", unsigned(refreshType),
        [weak](std::optional<OVHomeWeMediaInfoList> pages, std::optional<std::string> error) {
            if (auto screen = weak.lock())
                screen->handleReply(pages, error);
        });
}

// Only a reply with no error and at least one page replaces the list; any other reply keeps the
// rows already shown. The rows of every non-null page are joined in order and null rows are
// skipped, so pages of 3 and 2 rows give 5. If all the pages are empty, the array becomes nullopt
// and the table empties.
void OVUserSubViewController::handleReply(const std::optional<OVHomeWeMediaInfoList>& pages,
                                          const std::optional<std::string>& error)
{
    if (!error && pages && !pages->empty()) {
        // The increment has no lasting effect, because the next request sets PageNo back to 1.
        ++PageNo;
        Rows rows;
        for (const auto& page : *pages)
            if (page)
                for (const auto& row : page->bodyList())
                    if (row)
                        rows.push_back(row);
        setUserWeMediaArray(rows.empty() ? std::nullopt : std::optional<Rows>(std::move(rows)));
    }
    // updateLoadFaildView runs last and decides the result: it always hides the waiting view and
    // shows the fail view only when there are no rows.
    updateWaitingView();
    updateLoadFaildView();
}

void OVUserSubViewController::setUserWeMediaArray(std::optional<Rows> rows)
{
    // Before viewDidLoad there is no table yet, so the rows are stored and shown by the first
    // reload.
    userWeMediaArray = std::move(rows);
    if (!tableView)
        return;
    tableView->reloadData();
    tableView->setFooterViewIsHidden(true);
}

// The spinner shows only while there are no rows; the fail view is always hidden here.
void OVUserSubViewController::updateWaitingView()
{
    const bool rows = userWeMediaArray && !userWeMediaArray->empty();
    waitingView()->setHidden(rows);
    loadFailView()->setHidden(true);
}

void OVUserSubViewController::updateLoadFaildView()
{
    const bool rows = userWeMediaArray && !userWeMediaArray->empty();
    auto fail = loadFailView();
    // The style is set only when the fail view will show: 1 with a network, 0 without.
    if (!rows)
        fail->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
    fail->setHidden(rows);
    waitingView()->setHidden(true);
}

// ---- taps ------------------------------------------------------------------------------------

void OVUserSubViewController::responseFailViewTap()
{
    // A retry uses the same kind 0 as a load on appearance.
    requestUserSubWeMediaInfo(0);
}

void OVUserSubViewController::backAction()
{
    ViewControllerBase::popToRootViewController(*this, true, false);
}

// A null model is ignored; any other model goes to ViewControllerBase, which acts on what it
// describes.
void OVUserSubViewController::showVodPlayerViewController(const std::shared_ptr<base::Object>& model)
{
    if (model)
        ViewControllerBase::parseAndResponseActionWith(*this, model);
}

// ---- the list --------------------------------------------------------------------------------

int OVUserSubViewController::numberOfRowsInSection(ui::TableView&, int)
{
    // Zero rows until the first reply with data.
    return userWeMediaArray ? int(userWeMediaArray->size()) : 0;
}

// It dequeues a registered cell, or builds one if the cast fails. Only a row index inside the
// array gets bound, has its button shown and gets this controller as its delegate; an index out of
// range returns the cell unbound.
std::shared_ptr<ui::TableViewCell> OVUserSubViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OrvelNormalCell>(
        table.dequeueReusableCell(OrvelNormalCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, OrvelNormalCell::kReuseIdentifier);
    if (userWeMediaArray && indexPath.row >= 0 && size_t(indexPath.row) < userWeMediaArray->size()) {
        cell->setCellObjectModel((*userWeMediaArray)[size_t(indexPath.row)], nullptr, false);
        cell->cellButton->setHidden(false);
        cell->delegate = std::static_pointer_cast<OVUserSubViewController>(shared_from_this());
    }
    return cell;
}

// An index out of range takes the normal height. A row with lines() of 3 or more is taller, so 2
// lines give NormalCell_height and 3 give NormalCell_height_more; a null row stays normal.
double OVUserSubViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (!userWeMediaArray || indexPath.row < 0 || size_t(indexPath.row) >= userWeMediaArray->size())
        return key("NormalCell_height");
    const auto& row = (*userWeMediaArray)[size_t(indexPath.row)];
    return row && row->lines() >= 3 ? key("NormalCell_height_more") : key("NormalCell_height");
}

// ---- life cycle ------------------------------------------------------------------------------

void OVUserSubViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // Paired with sendPageLogForOtherPage in viewWillDisappear.
    OVLogsObject::beginShowPage(kAllSubscriptionsPageId);
}

void OVUserSubViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    // The request runs on every appearance, including a return from a screen pushed over this one.
    requestUserSubWeMediaInfo(0);
}

void OVUserSubViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}
