/*
 * Runs the news channel editor screen. install gives the news pager a maker that builds this
 * controller for the channel the pager is showing. Each appearance builds or refreshes an
 * OVNewsChannelOrderView from the stored channels and snapshots its rows. On the way out (the
 * close button, a completed swipe back, or opening a channel), the current rows are compared with
 * that snapshot; if they differ or a channel was picked, orderIds are renumbered, the database is
 * saved and the pager scrolls to the shown channel. Edit-mode switches also save, and actions are
 * sent as log events.
 */
#include "app/channels/OVNewsChannelEditViewController.h"

#include "app/channels/ChannelEditorParts.h"
#include "app/foundation/AppState.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVNewsViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"

namespace {

// The action-log event types this screen sends, one for each user action below.
constexpr ActionLogEventType kNewsActionClose = 20;
constexpr ActionLogEventType kNewsActionDrag = 21;
constexpr ActionLogEventType kNewsActionOpen = 22;
constexpr ActionLogEventType kNewsActionEditOn = 23;
constexpr ActionLogEventType kNewsActionEditOff = 24;

// Follows the app delegate, then the tab controller, then the news controller; any missing link or
// wrong type gives null, and the caller then skips the scroll.
std::shared_ptr<OVNewsViewController> newsPager()
{
    auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
    auto tabs = app ? app->tabViewController : nullptr;
    return std::dynamic_pointer_cast<OVNewsViewController>(tabs ? tabs->newsViewController : nullptr);
}

} // namespace

OVNewsChannelEditViewController::OVNewsChannelEditViewController() = default;
OVNewsChannelEditViewController::~OVNewsChannelEditViewController() = default;

void OVNewsChannelEditViewController::install()
{
    // Each call builds a fresh editor holding the channel the pager was showing, which
    // reloadSuperPageItem later looks up.
    OVNewsViewController::setChannelEditorMaker([](const std::shared_ptr<NewsChannel>& current) {
        auto editor = ui::ViewController::make<OVNewsChannelEditViewController>();
        editor->currentShowChannel = current;
        return std::static_pointer_cast<ui::ViewController>(editor);
    });
}

unsigned OVNewsChannelEditViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void OVNewsChannelEditViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    std::weak_ptr<OVNewsChannelEditViewController> weak = self<OVNewsChannelEditViewController>();
    // The weak capture keeps the top bar's button from holding the controller; once the controller
    // is gone, a tap does nothing.
    m_closeButton = ChannelEditorParts::buildTopBar(*this, [weak] {
        if (auto self = weak.lock())
            self->buttonAction();
    });
}

// The rows in the grid's current tile order, so unsaved drags are included; the list is empty
// before the order view exists.
NewsChannelList OVNewsChannelEditViewController::gridRows() const
{
    NewsChannelList rows;
    if (channelOrderView)
        for (const auto& tile : channelOrderView->currentordertedSortedSubViewsOfChannelOrderView())
            rows.push_back(tile->newsChannelInfo());
    return rows;
}

void OVNewsChannelEditViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    // The stored channels are read at every appearance; the first one builds the view under the
    // top bar, and later ones rebuild it.
    const NewsChannelList channels = NewsChannel::getChannels();
    if (!channelOrderView) {
        const ui::Rect bounds = view()->bounds();
        const double bar = ChannelEditorParts::barHeight();
        channelOrderView =
            OVNewsChannelOrderView::initWithFrame(ui::Rect(0, bar, bounds.width(), bounds.height() - bar), channels);
        channelOrderView->orderDelegate =
            std::static_pointer_cast<OVNewsChannelOrderViewDelegate>(self<OVNewsChannelEditViewController>());
        view()->addSubview(channelOrderView);
    } else {
        channelOrderView->reFreshSubViewsByOrdersArray(channels);
    }
    // Taken after the grid is built, so later changes are measured against what the user saw.
    oldChannlArray = gridRows();
}

void OVNewsChannelEditViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("news_ch_edit");
}

void OVNewsChannelEditViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // Also removes any remaining observers registered for this controller.
    base::NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::ViewController*>(this));
    OVLogsObject::sendPageLogForOtherPage();
}

NewsChannelList OVNewsChannelEditViewController::saveCurrentChannelsSoted()
{
    NewsChannelList list;
    for (const auto& channel : gridRows()) {
        if (!channel)
            continue;
        // Numbers the rows 0, 1, 2 in grid order, skipping null rows: [A, null, B] gives A 0 and B
        // 1.
        channel->setOrderId(int64_t(list.size()));
        list.push_back(channel);
    }
    orderedChannerls = list;
    OrvelDB::save();
    return list;
}

void OVNewsChannelEditViewController::reloadSuperPageItem(const std::shared_ptr<NewsChannel>& channel)
{
    // the rows place by place against those at the appearance, so no drag is lost
    const bool changed = gridRows() != oldChannlArray;
    // With no channel picked and no change in order, the store and the pager are left alone.
    if (!channel && !changed)
        return;
    saveCurrentChannelsSoted();
    // The index defaults to the last row (4 of 5 rows, or −1 when there are none). A row matches
    // by being the same object or by an equal non-empty channelId.
    long index = long(orderedChannerls.size()) - 1;
    for (size_t i = 0; currentShowChannel && i < orderedChannerls.size(); ++i)
        if (orderedChannerls[i] == currentShowChannel
            || (!currentShowChannel->channelId().empty()
                && orderedChannerls[i]->channelId() == currentShowChannel->channelId())) {
            index = long(i);
            break;
        }
    if (auto news = newsPager())
        news->scrollToSelectChannel(index);
}

void OVNewsChannelEditViewController::buttonAction()
{
    OVLogsObject::sendActionLogEventType(kNewsActionClose);
    // Saves and scrolls before the pop, while the grid is still on screen.
    reloadSuperPageItem(nullptr);
    ViewControllerBase::popToRootViewController(*this, true, false);
}

void OVNewsChannelEditViewController::swipeBackAction(bool popped)
{
    // an animated pop reports here too: only a completed pan back is a way out
    if (popped)
        return;
    reloadSuperPageItem(nullptr);
}

void OVNewsChannelEditViewController::newsChannelOrderViewChangeButtonOrderBeginOrFinish(OVNewsChannelOrderView&,
                                                                                         bool isEdit)
{
    // Saves on each switch of edit mode, even when the order is unchanged.
    saveCurrentChannelsSoted();
    OVLogsObject::sendActionLogEventType(isEdit ? kNewsActionEditOn : kNewsActionEditOff);
}

void OVNewsChannelEditViewController::newsChannelOrderViewDidSelectChannelForChannelInfo(
    OVNewsChannelOrderView&, const std::shared_ptr<NewsChannel>& channel)
{
    currentShowChannel = channel;
    OVLogsObject::sendActionLogEventType(kNewsActionOpen);
    // Passing the channel forces the save and the scroll even when the order is unchanged.
    reloadSuperPageItem(channel);
    ViewControllerBase::popToRootViewController(*this, true, false);
}

void OVNewsChannelEditViewController::longPressMoveItemViewInChannelOrderView(OVNewsChannelOrderView&)
{
    OVLogsObject::sendActionLogEventType(kNewsActionDrag);
}

void OVNewsChannelEditViewController::longPressBeginItemViewInChannelOrderView(OVNewsChannelOrderView&)
{
    // Back-swiping stays held while a tile is being dragged and is released when the press ends.
    ChannelEditorParts::holdPanBack(*this);
}

void OVNewsChannelEditViewController::longPressEndItemViewInChannelOrderView(OVNewsChannelOrderView&)
{
    ChannelEditorParts::releasePanBack(*this);
}
