// Playing a video inside a picture row: the row's buttons, the page's one list player,
// how it goes into a row and out again, the mobile network, play going on with the next
// row, full screen and back, the continuous-play record; and the lights-off masks that dim
// everything around the playing row.
#include <cmath>

#include "app/cells/RuradUdadiPictureCell.h"
#include "app/controls/OVBigLightControlView.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVTableView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/home/HomeBaseViewController.h"
#include "app/home/OVListFullPlayerViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/OVPlayContinueLog.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TopMessage.h"

namespace {

// These are the action-log event types that pictureCellClick sends for the share, comment and
// we-media taps.
constexpr int kActionShare = 179;
constexpr int kActionComment = 15;
constexpr int kActionWeMedia = 14;
// The delay is the number of seconds before dimming, and it is rescheduled whenever play starts, a
// drag ends or a light button is used. kScrollTime is the length of each scroll animation.
constexpr double kLightsOffDelay = 3;
constexpr double kScrollTime = 0.5;

double now()
{
    return base::Clock::current().now();
}

bool lightsOff()
{
    return BigLightControl::isCloseLightOn();
}

double homeBaseViewControllerPlayScreenWidth()
{
    // The shorter screen side, so the player keeps the portrait width whatever the current
    // orientation.
    const auto p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

ui::Rect playerFrame()
{
    // The same frame is used when the player is created and each time its view is placed in a row.
    return ui::Rect(0, 0, homeBaseViewControllerPlayScreenWidth(),
                    OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height"));
}

std::shared_ptr<AppDelegate> appDelegate()
{
    return std::dynamic_pointer_cast<AppDelegate>(AppState::current());
}

} // namespace

std::weak_ptr<HomeBaseViewController> HomeBaseViewController::weakPage()
{
    // Delayed calls and callbacks capture this weak pointer, so they do nothing once the page is
    // gone. It relies on the page being owned by a shared_ptr.
    return std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
}

bool HomeBaseViewController::isPictureChannel()
{
    return homeAdapter()->isPictureChannel();
}

// ---- delayed calls ----------------------------------------------------------------------

void HomeBaseViewController::performAfterDelay(double seconds, void (HomeBaseViewController::*method)())
{
    auto& loop = base::RunLoop::main();
    // Ids of calls that have already run or were cancelled are pruned first, so m_delayed holds
    // only pending ones for cancelDelayFunction.
    std::erase_if(m_delayed, [&](uint64_t id) { return !loop.isScheduled(id); });
    auto weak = weakPage();
    m_delayed.push_back(loop.schedule(seconds, [weak, method] {
        if (auto page = weak.lock())
            (page.get()->*method)();
    }));
}

void HomeBaseViewController::cancelDelayFunction()
{
    // This cancels every pending call, including the next-row play that playEnded pushes onto
    // m_delayed.
    for (uint64_t id : m_delayed)
        base::RunLoop::main().cancel(id);
    m_delayed.clear();
}

// ---- the picture row's buttons ------------------------------------------------------------

void HomeBaseViewController::markSeen(RuradUdadiPictureCell& cell)
{
    // Only info rows are recorded as seen for this channel and greyed at once; ad rows are left
    // untouched.
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(cell.objectModel.lock());
    if (!info)
        return;
    OVGrayList::saveGrayWithInfoId(info->infoId(), m_channelId);
    cell.titleLabel->setTextColor(ui::Color::rgba255(160, 160, 160));
}

void HomeBaseViewController::pictureCellClick(ui::Button& button, RuradUdadiPictureCell& cell)
{
    auto item = cell.objectModel.lock();
    auto p = pager();
    // comment and detail: the player goes on to the detail screen only from its own row
    auto handOver = [&] {
        // When the tapped row is the playing one, the player keeps running into the next screen
        // and the row's elements show again. Otherwise the player is released, and m_playerView is
        // null when it is passed on below.
        if (m_playerView && m_savePlayIndex && m_savePlayIndex->row == cell.indexPath.row) {
            resetPictureCellWithNoGap(&cell);
            m_isNoGapPlay = true;
        } else {
            deallocPicturePlayer();
            m_isNoGapPlay = false;
        }
    };
    switch (button.tag()) {
    case PictureCellDelegate::kShareTag: {
        auto info = std::dynamic_pointer_cast<OVHomeInfo>(item);
        // Sharing needs an mUrl of at least 5 characters; a shorter one returns with nothing
        // logged.
        if (!info || info->meb_mUrl().size() < 5)
            return;
        auto panel = shareViewController();
        panel->isFromPicture = true;
        panel->sharePictureVideo = item;
        OVLogsObject::sendActionLogEventType(kActionShare);
        OVLogsObject::sendPageLogForChannelPage();
        panel->showAnimation();
        break;
    }
    case PictureCellDelegate::kCommentTag:
        if (!p)
            return;
        handOver();
        OVLogsObject::sendActionLogEventType(kActionComment);
        p->tapBigPictureAction(item, m_playerView, true);
        break;
    case PictureCellDelegate::kUserTag:
        if (!p)
            return;
        OVLogsObject::sendActionLogEventType(kActionWeMedia);
        p->tapActionWithWeMedia(item);
        break;
    case PictureCellDelegate::kPlayTag: playVideoWithCell(cell, false); break;
    case PictureCellDelegate::kDetailTag: {
        if (!p)
            return;
        if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
            markSeen(cell);
            // VR videos open through tapActionWithObject and skip the hand-over, so the row's
            // player is left as it was.
            if (info->memberType() == "vrvideo") {
                p->tapActionWithObject(item);
                return;
            }
        }
        handOver();
        p->tapBigPictureAction(item, m_playerView, false);
        break;
    }
    default: break;
    }
}

// ---- playing in a row -----------------------------------------------------------------------

void HomeBaseViewController::playVideoWithCell(RuradUdadiPictureCell& cell, bool isFromFullScreen)
{
    auto item = cell.objectModel.lock();
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        markSeen(cell);
        if (info->memberType() == "vrvideo") {
            if (auto p = pager())
                p->tapActionWithObject(item);
            return;
        }
    }
    // The running player is flagged before resetPictureCell can release it.
    if (m_playerView && !isFromFullScreen)
        m_playerView->isManualDealloc = true;
    // Outside full screen, this drops the player when any other picture row is on screen, so a new
    // player is then built below.
    resetPictureCell(&cell, isFromFullScreen);
    if (!m_playerView) {
        initPlayerView();
        auto weak = weakPage();
        // The block holds the page weakly, so the player does not keep the page alive.
        m_playerView->playEndBlock = [weak](bool isFullScreen) {
            if (auto page = weak.lock())
                page->playEnded(isFullScreen);
        };
    }
    auto context = PlayItemInfo::shareObject();
    // Coming back from full screen, the player is already playing this item, so only its view
    // moves back into the row and the shared context is left unchanged.
    if (!isFromFullScreen) {
        if (context->playVideo)
            m_playerView->setLogStatus(PlayLogStatusLeave);
        context->playVideo = item;
        // The play queue copies the current body rows, ad rows included.
        context->videoList.assign(m_bodyList->begin(), m_bodyList->end());
        startPlayerVideo(false);
    }
    auto shown = m_playerView->view();
    shown->setFrame(playerFrame());
    cell.setPlayerView(shown);
    cell.hiddenElementView();

    // When the table does not know the cell, the cell's own stored indexPath is used instead.
    const auto path = tableView()->indexPathForCell(cell).value_or(cell.indexPath);
    m_savePlayIndex = path;
    m_saveTableIndex = path.row;
    context->playIndex = path.row;
    m_videoCell = std::static_pointer_cast<RuradUdadiPictureCell>(cell.shared_from_this());

    // Any pending dimming is cancelled and scheduled again after the delay, while the player-mask
    // auto-hide is posted right away.
    cancelDelayFunction();
    performAfterDelay(kLightsOffDelay, &HomeBaseViewController::sendShowMaskViewNotification);
    sendShowPlayerMaskViewNotification();
}

void HomeBaseViewController::initPlayerView()
{
    // Audio playback stops, and the shared context is cleared and put in list mode, before the
    // list player exists.
    OVAudioPlayerManager::shareObject()->stop();
    auto context = PlayItemInfo::shareObject();
    context->playVideo.reset();
    context->setModelType(PlayModelType::List);
    m_playerView = OVPlayerView::initWithFrame(playerFrame(), 0, true);
    m_playerView->delegate = std::dynamic_pointer_cast<playerViewDelegate>(shared_from_this());
}

void HomeBaseViewController::startPlayerVideo(bool isNetChange)
{
    auto state = AppState::current();
    if (state)
        state->onlinePlayDate = now();
    // With network status 1 and the prompt flag set, the player waits in its failed state. With
    // status 1 and no prompt, a top message shows and play starts, except on a network change.
    // With any other status, a fresh start plays, and a network change resumes only when the
    // prompt flag is set.
    if (state && state->networkStatus == 1) {
        if (state->isNeedShow3GView) {
            // the player waits with its mobile-network prompt
            if (m_playerView)
                m_playerView->setPlayState(PlayerPlayStateFailed);
            return;
        }
        ui::TopMessage::show("您正在使用运营商网络", ui::TopMessageType::Message);
        if (!isNetChange)
            startPlayMediaForDemand();
        return;
    }
    // With no AppState, every check above is skipped, and only a fresh start plays.
    if (!isNetChange)
        startPlayMediaForDemand();
    else if (state && state->isNeedShow3GView)
        resumePlayForDemand();
}

void HomeBaseViewController::startPlayMediaForDemand()
{
    if (!m_playerView)
        return;
    // continueNum counts the videos started since the last continue log; sendContinueLog sends the
    // record only at 2 or more.
    ++continueNum;
    m_playerView->playVideoWithObject(PlayItemInfo::shareObject()->playVideo, false);
}

void HomeBaseViewController::resumePlayForDemand()
{
    if (!m_playerView)
        return;
    auto context = PlayItemInfo::shareObject();
    if (!DeviceInfo::isNetWorkAvaliable() || !context->playVideo) {
        m_playerView->setPlayState(PlayerPlayStateFailed);
        return;
    }
    // The current position is saved as the start time unless an ad is playing, so the resume picks
    // up where the video stopped.
    if (!m_playerView->isADPlaying())
        context->start = m_playerView->currentTime;
    m_playerView->playVideoWithObject(context->playVideo, true);
}

// Only status 1, or status 2 while the player shows its failed view, restarts anything. Both go
// through startPlayerVideo(true), which never begins a fresh play.
void HomeBaseViewController::showNetworkChangeAlert(const base::Notification&)
{
    // nothing plays, nothing to start again
    if (!isPictureChannel() || !m_playerView)
        return;
    const int status = DeviceInfo::checkNetworkStatus();
    if (status == 1 || (status == 2 && m_playerView->isShowFailedView))
        startPlayerVideo(true);
}

void HomeBaseViewController::deallocPicturePlayer()
{
    // Masks are hidden and pending dimming is cancelled first, then the row's elements come back.
    hiddenAllMaskView();
    if (auto cell = m_videoCell.lock())
        cell->showElementView();
    m_savePlayIndex.reset();
    // The player is moved out of m_playerView, so the member is already null when deallocObject
    // runs.
    if (auto player = std::move(m_playerView)) {
        player->view()->removeFromSuperview();
        player->isManualDealloc = true;
        player->deallocObject();
    }
}

void HomeBaseViewController::stopTableCellPlayer()
{
    // Play goes on while its row is among the visible cells; once the row scrolls off, the player
    // is torn down through resetPictureCell with no row.
    if (!m_savePlayIndex)
        return;
    auto table = tableView();
    for (const auto& visible : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(visible);
        if (row && table->indexPathForCell(*row).value_or(row->indexPath).row == m_savePlayIndex->row)
            return;
    }
    if (m_playerView)
        m_playerView->isManualDealloc = true;
    resetPictureCell(nullptr, false);
}

void HomeBaseViewController::resetPictureCell(RuradUdadiPictureCell* cell, bool isFullScreen)
{
    if (!isPictureChannel())
        return;
    auto table = tableView();
    std::optional<int> keep;
    if (cell)
        keep = table->indexPathForCell(*cell).value_or(cell->indexPath).row;
    // tearDown moves the player out, so later calls in the loop find it null and do nothing.
    auto tearDown = [&] {
        m_savePlayIndex.reset();
        if (auto player = std::move(m_playerView)) {
            player->view()->removeFromSuperview();
            player->deallocObject();
        }
    };
    // Every visible picture row except the kept one shows its elements again. Outside full screen,
    // the player is also torn down and the row's player view is removed; in full screen, only the
    // elements are restored.
    for (const auto& visible : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(visible);
        if (!row || (keep && table->indexPathForCell(*row).value_or(row->indexPath).row == *keep))
            continue;
        row->showElementView();
        if (!isFullScreen) {
            tearDown();
            row->removePlayerView();
        }
    }
    // with no row given the player stops even when no picture row is on screen: its row
    // went away and the view would come back in whatever row reuses it
    if (!cell && !isFullScreen)
        tearDown();
}

void HomeBaseViewController::resetPictureCellWithNoGap(RuradUdadiPictureCell* cell)
{
    if (isPictureChannel() && cell)
        cell->showElementView();
}

float HomeBaseViewController::getCellAllHeight(int32_t count)
{
    // The result is the content offset that brings the given row to the top. Example: a header of
    // 180 and rows of 300 give 780 for a count of 2. An empty list gives 0, and a count past the
    // end adds up all the rows.
    if (m_bodyList->empty())
        return 0;
    // rows start below the carousel: the first row too is brought to the top past it
    double sum = 0;
    if (auto header = tableView()->tableHeaderView())
        sum += header->frame().height();
    auto adapter = homeAdapter();
    for (int32_t row = 0; row < count && size_t(row) < m_bodyList->size(); ++row)
        sum += adapter->getHomePageAdapterCellHeight(ui::IndexPath(0, row));
    return float(sum);
}

void HomeBaseViewController::tableViewContentAnimalWithOffset(double offset, std::function<void()> block)
{
    auto table = tableView();
    auto weak = weakPage();
    ui::View::animate(
        kScrollTime, 0, ui::AnimationOptionNone, [&] { table->setContentOffset(ui::Point(0, offset), false); },
        [weak, block = std::move(block)](bool) {
            if (weak.lock() && block)
                block();
        });
}

void HomeBaseViewController::autoPlayNext(int32_t row)
{
    auto table = tableView();
    // The row is played only if it is visible once scrolling ends. If it is not, the masks are
    // lifted and nothing plays.
    for (const auto& visible : table->visibleCells()) {
        auto cell = std::dynamic_pointer_cast<RuradUdadiPictureCell>(visible);
        if (cell && table->indexPathForCell(*cell).value_or(cell->indexPath).row == row) {
            playVideoWithCell(*cell, false);
            return;
        }
    }
    hiddenAllMaskView();
}

void HomeBaseViewController::playEnded(bool isFullScreen)
{
    auto context = PlayItemInfo::shareObject();
    const size_t count = m_bodyList->size();
    // Example: with 20 rows, a playIndex of 15 or more loads more rows. Lists of fewer than 5 rows
    // never load more here.
    if (isFullScreen) {
        // the full-screen player goes on by itself; rows are fetched ahead of it
        if (count >= 5 && context->playIndex >= int64_t(count) - 5)
            refreshMoreloadData();
        return;
    }
    resetPictureCell(nullptr, false);
    auto table = tableView();
    if (int64_t(m_saveTableIndex) + 1 != int64_t(count)) {
        // Example: with the saved row 3 and row 4 an ad, play moves to row 5. Only one ad row is
        // stepped over.
        int32_t next = m_saveTableIndex + 1;
        // one ad row is stepped over
        if (size_t(next) < count && dynamic_cast<const ADNormalInfo*>((*m_bodyList)[size_t(next)].get()))
            ++next;
        m_saveTableIndex = next;
        auto weak = weakPage();
        tableViewContentAnimalWithOffset(getCellAllHeight(next), [weak, next] {
            auto page = weak.lock();
            if (!page)
                return;
            auto& loop = base::RunLoop::main();
            // The next row plays on the following run-loop turn, after the scroll has laid its
            // cells out. The id goes into m_delayed, so cancelDelayFunction can stop it.
            page->m_delayed.push_back(loop.schedule(0, [weak, next] {
                if (auto p = weak.lock())
                    p->autoPlayNext(next);
            }));
        });
        return;
    }
    // the last row ended: the list shows its end
    table->setScrollsToTop(true);
    hiddenAllMaskView();
    resetPictureCell(nullptr, false);
    table->layoutIfNeeded();
    // The offset is the last one that can be scrolled to, clamped to 0 when the content is shorter
    // than the table.
    table->setContentOffset(ui::Point(0, std::max(0.0, table->contentSize().height - table->bounds().height())), false);
}

// ---- full screen ------------------------------------------------------------------------

void HomeBaseViewController::showListFullScreen()
{
    if (!m_playerView)
        return;
    // willListFullOffLight tells showListMinScreen to restart the page log on return. The masks
    // are lifted before the full-screen page covers the list.
    auto player = m_playerView;
    m_fullVC = ui::ViewController::make<OVListFullPlayerViewController>();
    m_fullVC->setPlayerView(player);
    auto app = appDelegate();
    if (app)
        app->willListFullOffLight = true;
    hiddenAllMaskView();
    // presented over the tab root, or over the page when there is none
    std::shared_ptr<ui::ViewController> presenter;
    if (app && app->tabViewController)
        presenter = app->tabViewController->tabBarController();
    if (!presenter)
        presenter = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    auto weak = weakPage();
    std::weak_ptr<OVPlayerView> weakPlayer = player;
    presenter->presentViewController(m_fullVC, false, [weak, weakPlayer] {
        auto page = weak.lock();
        auto shown = weakPlayer.lock();
        if (!page || !shown)
            return;
        auto state = AppState::current();
        // The player view starts rotated by the angle for the saved device orientation and half
        // transparent, then over 0.3 seconds turns upright, becomes opaque and fills its new
        // parent.
        const double angle = OVListFullPlayerViewController::entryTurnAngle(state ? state->saveDeviceOrientation : 0);
        auto view = shown->view();
        view->setTransform(ui::AffineTransform::rotation(angle));
        view->setAlpha(0.5);
        view->setHidden(false);
        ui::View::animate(0.3, [view] {
            view->setAlpha(1);
            view->setTransform(ui::AffineTransform());
            if (auto parent = view->superview())
                view->setFrame(parent->bounds());
        });
        page->viewDidLayoutSubviews();
    });
}

void HomeBaseViewController::showListMinScreen(bool isFullScreen, bool isEnd)
{
    if (isFullScreen)
        OVLogsObject::sendPageLogForVideoPlayerPage();
    if (auto app = appDelegate(); app && app->willListFullOffLight) {
        OVLogsObject::beginShowPage(OVLogsObject::shareObject()->recordPageId);
        app->willListFullOffLight = false;
    }
    auto context = PlayItemInfo::shareObject();
    auto table = tableView();
    // When isEnd is set, the player is dropped and the table scrolls to the row that played.
    // Otherwise the table scrolls there, lays out so the cell exists, and plays in it, keeping the
    // running player when isFullScreen is set.
    if (isEnd) {
        // The row is read before m_savePlayIndex is cleared, then restored to m_saveTableIndex
        // after the reset.
        const int32_t row = m_savePlayIndex ? m_savePlayIndex->row : m_saveTableIndex;
        m_savePlayIndex.reset();
        resetPictureCell(nullptr, false);
        m_saveTableIndex = row;
        // The scroll happens only when playIndex is a valid row of the table.
        if (context->playIndex >= 0 && context->playIndex < table->numberOfRowsInSection(0))
            table->scrollToRowAtIndexPath(ui::IndexPath(0, int(context->playIndex)), ui::TableViewScrollPosition::None,
                                          false);
    } else {
        table->setContentOffset(ui::Point(0, getCellAllHeight(int32_t(context->playIndex))), false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<RuradUdadiPictureCell>(
            table->cellForRowAtIndexPath(ui::IndexPath(0, int(context->playIndex))));
        if (cell) {
            m_videoCell = cell;
            playVideoWithCell(*cell, isFullScreen);
        } else {
            // no row to go back into: the player stops rather than play nowhere
            deallocPicturePlayer();
        }
    }
    // The full-screen page is closed last, after the player has its place in the list again.
    if (auto holder = std::move(m_fullVC))
        holder->backAction();
}

void HomeBaseViewController::sendContinueLog()
{
    // Without a start time, no log is made.
    if (!continueDate)
        return;
    // durTime keeps adding up across calls and is never reset here. Example: a start of 100, a now
    // of 130 and a durTime of 0 give "30".
    durTime += now() - *continueDate;
    auto record = std::make_shared<OVPlayContinueLog>();
    record->setContinueInfoWithWithVideo(LogItem(PlayItemInfo::shareObject()->playVideo), "picPlayer",
                                         std::to_string(int(durTime)), std::to_string(continueNum));
    if (continueNum >= 2)
        LogStatistics::sendLogWithContinueInfo(record);
    // The count resets and timing restarts on every call, even when nothing was sent.
    continueNum = 0;
    continueDate = now();
}

// ---- scrolling while a row plays --------------------------------------------------------------

void HomeBaseViewController::scrollViewDidScroll(ui::ScrollView&)
{
    // Each scroll event checks whether the playing row is still on screen.
    if (isPictureChannel() && ViewControllerBase::isViewShow(*this) && menuInfo)
        stopTableCellPlayer();
}

void HomeBaseViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    // The offset is saved at drag start, and the dimming is lifted while a player exists.
    m_saveTableOffset = scrollView.contentOffset().y;
    if (m_playerView && isPictureChannel()) {
        tableView()->setScrollsToTop(true);
        hiddenAllMaskView();
    }
}

void HomeBaseViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool)
{
    settleSearchBar(scrollView);
    // After a drag, a playing row that is not loading data gets its dimming scheduled again
    // through the Delay variant.
    if (isPictureChannel() && m_playerView && !isLoadingData && m_playerView->isPlayingInfo()) {
        cancelDelayFunction();
        performAfterDelay(kLightsOffDelay, &HomeBaseViewController::sendShowMaskViewNotificationDelay);
    }
}

// ---- lights-off masks ---------------------------------------------------------------------

bool HomeBaseViewController::canDimNow()
{
    return isPictureChannel() && m_playerView && ViewControllerBase::isViewShow(*this) && m_playerView->isPlayingInfo();
}

// With the row flag, the posted value is m_saveTableIndex, so cells can tell the playing row from
// the others.
void HomeBaseViewController::postMask(const char* name, bool withRow)
{
    auto& center = base::NotificationCenter::defaultCenter();
    if (withRow)
        center.post(name, nullptr, base::Value(m_saveTableIndex));
    else
        center.post(name);
}

void HomeBaseViewController::sendShowMaskViewNotification()
{
    cancelDelayFunction();
    // Dimming needs lights-off to be on and canDimNow to hold. The masks are posted only after the
    // scroll, and only if canDimNow still holds then.
    if (!lightsOff() || !canDimNow())
        return;
    if (auto controls = m_playerView->controlView())
        controls->hideControlView();
    auto table = tableView();
    table->setScrollsToTop(false);
    auto weak = weakPage();
    tableViewContentAnimalWithOffset(getCellAllHeight(m_saveTableIndex), [weak] {
        auto page = weak.lock();
        if (!page)
            return;
        if (page->canDimNow()) {
            page->postMask(RuradUdadiPictureCell::kShowMaskNotification, false);
            page->postMask(RuradUdadiPictureCell::kPlayerMaskNotification, true);
        }
        if (auto cell = page->m_videoCell.lock())
            cell->hiddenElementView();
    });
    if (!appDelegate())
        return;
    auto button = BigLightControl::bigControlView()->closeLightButton;
    // The target is added only when the close-light button is a different instance from the one
    // already hooked, so repeated dimming does not stack handlers.
    if (button && button.get() != m_lightButton.lock().get()) {
        m_lightButton = button;
        button->addTarget(
            [weak](ui::Control&) {
                if (auto page = weak.lock())
                    page->closeLightAction();
            },
            ui::ControlEventTouchUpInside);
    }
}

void HomeBaseViewController::sendShowMaskViewNotificationDelay()
{
    cancelDelayFunction();
    if (!canDimNow())
        return;
    // The playing row is scrolled to the top even without lights-off. With lights-off on, the full
    // dimming runs too, so the scroll is requested twice.
    if (lightsOff())
        sendShowMaskViewNotification();
    auto weak = weakPage();
    tableViewContentAnimalWithOffset(getCellAllHeight(m_saveTableIndex), [weak] {
        if (auto page = weak.lock())
            if (auto cell = page->m_videoCell.lock())
                cell->hiddenElementView();
    });
}

void HomeBaseViewController::sendShowPlayerMaskViewNotification()
{
    // This is posted only when lights-off is on, with the playing row as its value.
    if (lightsOff())
        postMask(RuradUdadiPictureCell::kHidePlayerMaskAutoNotification, true);
}

void HomeBaseViewController::hiddenAllMaskView()
{
    // Pending dimming is cancelled even when the method returns early below.
    cancelDelayFunction();
    if (!isPictureChannel() || !lightsOff())
        return;
    // the lights-off bar lives on the application's window
    if (appDelegate())
        BigLightControl::hiddenBigControlView(false);
    postMask(RuradUdadiPictureCell::kHideMaskNotification, false);
    postMask(RuradUdadiPictureCell::kHidePlayerMaskNotification, false);
    postMask(RuradUdadiPictureCell::kHidePlayerMaskAutoNotification, true);
}

void HomeBaseViewController::closeLightAction()
{
    auto table = tableView();
    // The last scrollable offset; a larger offset is pulled back to it before the masks are lifted
    // and dimming is rescheduled.
    const double last = std::fabs(table->contentSize().height - table->bounds().height());
    if (table->contentOffset().y > last)
        table->setContentOffset(ui::Point(0, last), false);
    hiddenAllMaskView();
    performAfterDelay(kLightsOffDelay, &HomeBaseViewController::sendShowMaskViewNotification);
}

void HomeBaseViewController::playerCloseLightAction()
{
    // Pending calls are cancelled and the Delay variant is scheduled, which scrolls the row up
    // even when lights-off is not on.
    cancelDelayFunction();
    performAfterDelay(kLightsOffDelay, &HomeBaseViewController::sendShowMaskViewNotificationDelay);
}

void HomeBaseViewController::showPlayerControlView()
{
    if (!m_playerView || !isPictureChannel())
        return;
    if (auto controls = std::dynamic_pointer_cast<OVPlayerControlView>(m_playerView->controlView()))
        controls->showOrHiddenControlView();
}

void HomeBaseViewController::showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& ad)
{
    auto page = RouterScreens::make(RouterScreens::Kind::WebPage);
    auto web = dynamic_cast<WebPageScreen*>(page.get());
    // When there is no ad, or the routed screen is not a WebPageScreen, nothing is pushed.
    if (!ad || !web)
        return;
    // The list lets its player go when it is covered, so there is nothing to play on when
    // the page closes: no leave callback.
    web->setContentModel(std::shared_ptr<base::Object>(ad));
    ViewControllerBase::pushViewController(*this, page, false);
}
