/*
 * Runs the home channel editor on top of the channel order view, which reports to it as a
 * delegate. Each add, remove or reorder it reports is written into the stored channel rows and
 * saved through OrvelDB. Take-in and take-out changes collect in two net lists, and the records
 * for them go out only when edit mode ends or the screen is left. Leaving, by the close button, a
 * channel tap or a completed swipe back, saves the order and scrolls the home pager to the channel
 * the user was on, found by id.
 */
#include "app/channels/OVOrderChViewController.h"

#include <algorithm>

#include "app/channels/ChannelEditorParts.h"
#include "app/channels/OVChannelMoreViewController.h"
#include "app/foundation/AppState.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/RSSLogInfo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"

namespace {

// These action-log event numbers are sent through OVLogsObject, one for each editor action: close,
// edit on and off, more, open, drag, take out and take in.
constexpr ActionLogEventType kActionClose = 25;
constexpr ActionLogEventType kActionEditOn = 26;
constexpr ActionLogEventType kActionEditOff = 27;
constexpr ActionLogEventType kActionMore = 28;
constexpr ActionLogEventType kActionOpenChannel = 29;
constexpr ActionLogEventType kActionDrag = 30;
constexpr ActionLogEventType kActionTakeOut = 31;
constexpr ActionLogEventType kActionTakeIn = 32;
// the recommendation engine's channel operation
constexpr uint32_t kChannelOperation = 3;

// The synchronize call writes the had-edited flag out at once. This runs when edit mode ends and
// after every take-in or take-out.
void markEdited()
{
    auto& settings = base::Settings::standard();
    settings.setBool(OVChannelInfo::kHadEditedKey, true);
    settings.synchronize();
}

// A change that undoes one still unsent leaves no trace.
void netAdd(OVChannelInfoList& into, OVChannelInfoList& opposite, const std::shared_ptr<OVChannelInfo>& channel)
{
    // A null channel is ignored, so the lists never hold a null entry from here.
    if (!channel)
        return;
    // Example: channel A is taken in and A lands in the add list; then it is taken out before any
    // send, so netAdd(reduce, add, A) finds A in the add list and erases it. Neither list holds A,
    // and no record is sent for it.
    auto it = std::find(opposite.begin(), opposite.end(), channel);
    if (it != opposite.end()) {
        opposite.erase(it);
        return;
    }
    // A channel already in the list is not added a second time.
    if (std::find(into.begin(), into.end(), channel) == into.end())
        into.push_back(channel);
}

// Each channel yields two records: one RSS log record and one recommendation-engine operation.
// takenIn is sent as "yes" or "no".
void sendChannelRecords(const OVChannelInfoList& channels, bool takenIn)
{
    for (const auto& channel : channels) {
        auto record = std::make_shared<RSSLogInfo>();
        record->initData();
        record->setLogInfoWithType("ch", takenIn, channel->channelId(), channel->channelName());
        LogStatistics::sendLogWithRSS(record);
        IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
            kChannelOperation, channel->channelName(), "", "channel", takenIn ? "yes" : "no", "");
    }
}

// Walks the app delegate, then the tab controller, then the home controller. A null at any step
// yields null, and the caller then skips the scroll.
std::shared_ptr<OVHomeViewController> homePager()
{
    auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
    auto tabs = app ? app->tabViewController : nullptr;
    return std::dynamic_pointer_cast<OVHomeViewController>(tabs ? tabs->homeViewController : nullptr);
}

} // namespace

OVOrderChViewController::OVOrderChViewController() = default;
OVOrderChViewController::~OVOrderChViewController() = default;

void OVOrderChViewController::install()
{
    // The home pager hands the channel it is showing to each new editor, and leave later looks for
    // that channel.
    OVHomeViewController::setChannelEditorMaker([](const std::shared_ptr<OVChannelInfo>& current) {
        auto editor = ui::ViewController::make<OVOrderChViewController>();
        editor->currentShowChannel = current;
        return std::static_pointer_cast<ui::ViewController>(editor);
    });
}

unsigned OVOrderChViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void OVOrderChViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    initSubViews();
}

void OVOrderChViewController::initSubViews()
{
    // The close closure holds the controller only weakly, so the bar does not keep the editor
    // alive.
    std::weak_ptr<OVOrderChViewController> weak = self<OVOrderChViewController>();
    m_closeButton = ChannelEditorParts::buildTopBar(*this, [weak] {
        if (auto self = weak.lock())
            self->buttonAction(true);
    });
}

void OVOrderChViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    // The stored lists are read again on every appearance.
    const OVChannelInfoList ordered = OVChannelInfo::getOrderedChannedls();
    const OVChannelInfoList unOrdered = OVChannelInfo::getUnOrderedChannels();
    // On the first appearance the order view is created below the bar and fills the rest of the
    // height; with bounds 375×667 and a bar of b points, its frame is (0, b, 375, 667−b). On later
    // appearances, such as coming back from the more-channels screen, both grids are rebuilt from
    // the stored rows.
    if (!channelOrderView) {
        const ui::Rect bounds = view()->bounds();
        const double bar = ChannelEditorParts::barHeight();
        channelOrderView = OVChannelOrderView::initWithFrame(ui::Rect(0, bar, bounds.width(), bounds.height() - bar),
                                                             ordered, unOrdered);
        channelOrderView->orderDelegate =
            std::static_pointer_cast<OVChannelOrderViewDelegate>(self<OVOrderChViewController>());
        view()->addSubview(channelOrderView);
    } else {
        channelOrderView->reFreshSubViewsByOrdersArray(ordered, unOrdered);
    }
}

void OVOrderChViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("home_ch_edit");
}

void OVOrderChViewController::viewWillDisappear(bool animated)
{
    // Undoes what viewWillAppear set up: the show flag, the registered notifications and the
    // hidden navigation bar.
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // Also removes any other observer this controller still has registered with the default
    // center.
    base::NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::ViewController*>(this));
    OVLogsObject::sendPageLogForOtherPage();
}

// Numbers only the own grid by tile position. A tile without a channel keeps its slot, so tiles
// [A, empty, B] give A 0 and B 2.
void OVOrderChViewController::numberOwnGrid()
{
    const auto& tiles = channelOrderView->currentordertedSortedSubViewsOfChannelOrderView();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (auto channel = tiles[i]->channelInfo()) {
            channel->setSortedIndex(int64_t(i));
            channel->setIsOrder(1);
        }
}

// With no order view, nothing is numbered and an empty list is stored and returned. Own tiles take
// their position index (a tile without a channel leaves a gap), while recommended tiles are
// counted by n only when they carry a channel.
OVChannelInfoList OVOrderChViewController::saveCurrentChannelsSoted()
{
    OVChannelInfoList list;
    if (channelOrderView) {
        const auto& own = channelOrderView->currentordertedSortedSubViewsOfChannelOrderView();
        for (size_t i = 0; i < own.size(); ++i) {
            auto channel = own[i]->channelInfo();
            if (!channel)
                continue;
            channel->setSortedIndex(int64_t(i));
            channel->setIsOrder(1);
            list.push_back(channel);
        }
        int64_t n = 0;
        for (const auto& tile : channelOrderView->currentunOrederedSortedSubViesOfChannelunOrderView())
            if (auto channel = tile->channelInfo()) {
                channel->setSortedIndex(n++);
                channel->setIsOrder(0);
            }
    }
    orderedChannerls = list;
    // One save follows all the row writes.
    OrvelDB::save();
    return list;
}

// Add records are sent before remove records. Clearing the lists means the next send holds only
// changes made after this one.
void OVOrderChViewController::sendLogForChannnelOrder()
{
    sendChannelRecords(addOrderChannels, true);
    addOrderChannels.clear();
    sendChannelRecords(reduceOrderChannels, false);
    reduceOrderChannels.clear();
}

void OVOrderChViewController::leave()
{
    saveCurrentChannelsSoted();
    // by id: a merge may have replaced the row object meanwhile
    long index = long(orderedChannerls.size()) - 1;
    // When there is no current channel or it is not found, the index stays at the last position:
    // with 5 own channels that is 4, and with none it is −1.
    for (size_t i = 0; currentShowChannel && i < orderedChannerls.size(); ++i)
        if (orderedChannerls[i]->channelId() == currentShowChannel->channelId()) {
            index = long(i);
            break;
        }
    // Without a home pager the order is still saved, but nothing scrolls.
    if (auto home = homePager())
        home->scrollToSelectChannel(index);
}

// The order and the pager's target are settled before the pop, and the batched records are sent
// after it. withSender is false for a channel tap, so the close event is not logged then.
void OVOrderChViewController::buttonAction(bool withSender)
{
    if (withSender)
        OVLogsObject::sendActionLogEventType(kActionClose);
    leave();
    ViewControllerBase::popToRootViewController(*this, true, false);
    sendLogForChannnelOrder();
}

// This path does not pop, since the completed swipe has already removed the screen; it only saves,
// tells the pager and sends the records.
void OVOrderChViewController::swipeBackAction(bool popped)
{
    // an animated pop reports here too: only a completed pan back is a way out
    if (popped)
        return;
    leave();
    sendLogForChannnelOrder();
}

void OVOrderChViewController::channelOrderViewChangeButtonOrderBeginOrFinish(OVChannelOrderView&, bool isEdit)
{
    // Switching edit mode on is only logged. Switching it off saves the order, sets the edited
    // flag and flushes the records.
    if (isEdit) {
        OVLogsObject::sendActionLogEventType(kActionEditOn);
        return;
    }
    OVLogsObject::sendActionLogEventType(kActionEditOff);
    markEdited();
    saveCurrentChannelsSoted();
    sendLogForChannnelOrder();
}

void OVOrderChViewController::channelOrderViewDidSelectChannelForChannelInfo(
    OVChannelOrderView&, const std::shared_ptr<OVChannelInfo>& channel)
{
    // The tapped channel becomes the pager's target, and leave finds it by id in the saved order.
    currentShowChannel = channel;
    OVLogsObject::sendActionLogEventType(kActionOpenChannel);
    buttonAction(false);
}

// Only the own grid is renumbered, because the taken-in channel now sits there. The save makes the
// rows stored before the next change.
void OVOrderChViewController::channelOrderViewAddChannerInfoForOrderView(OVChannelOrderView&,
                                                                         const std::shared_ptr<OVChannelInfo>& channel)
{
    OVLogsObject::sendActionLogEventType(kActionTakeIn);
    netAdd(addOrderChannels, reduceOrderChannels, channel);
    numberOwnGrid();
    OrvelDB::save();
    markEdited();
}

void OVOrderChViewController::channelOrderViewReduceChannerInfoForOrderView(
    OVChannelOrderView& view, const std::shared_ptr<OVChannelInfo>& channel)
{
    OVLogsObject::sendActionLogEventType(kActionTakeOut);
    // Only the recommended grid is renumbered here, by tile position with isOrder 0.
    netAdd(reduceOrderChannels, addOrderChannels, channel);
    const auto& tiles = view.currentunOrederedSortedSubViesOfChannelunOrderView();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (auto row = tiles[i]->channelInfo()) {
            row->setSortedIndex(int64_t(i));
            row->setIsOrder(0);
        }
    OrvelDB::save();
    markEdited();
}

void OVOrderChViewController::moreChannelsSelectChannelOrderView(OVChannelOrderView&)
{
    // The own grid is numbered and saved before the push, and the more screen gets the current
    // own-grid count. Changes it reports go into the net lists through a weak capture. Their
    // records are not sent here but when editing ends or the editor is left.
    numberOwnGrid();
    OrvelDB::save();
    auto more = OrvelBaseViewController::initWithBackItem<OVChannelMoreViewController>();
    more->lastOrdersCount = int64_t(channelOrderView->currentordertedSortedSubViewsOfChannelOrderView().size());
    std::weak_ptr<OVOrderChViewController> weak = self<OVOrderChViewController>();
    more->moreBlock = [weak](const std::shared_ptr<OVChannelInfo>& channel, bool takenIn) {
        if (auto self = weak.lock()) {
            if (takenIn)
                netAdd(self->addOrderChannels, self->reduceOrderChannels, channel);
            else
                netAdd(self->reduceOrderChannels, self->addOrderChannels, channel);
        }
    };
    // Without a navigation controller nothing is pushed, but the action is still logged.
    if (auto nav = navigationController())
        nav->pushViewController(more, true);
    OVLogsObject::sendActionLogEventType(kActionMore);
}

void OVOrderChViewController::longPressMoveItemViewInChannelOrderView(OVChannelOrderView&)
{
    OVLogsObject::sendActionLogEventType(kActionDrag);
}

void OVOrderChViewController::longPressBeginItemViewInChannelOrderView(OVChannelOrderView&)
{
    // The pan-back hold lasts for one long press. The order view reports begin and end as a pair,
    // and end releases it.
    ChannelEditorParts::holdPanBack(*this);
}

void OVOrderChViewController::longPressEndItemViewInChannelOrderView(OVChannelOrderView&)
{
    ChannelEditorParts::releasePanBack(*this);
}
