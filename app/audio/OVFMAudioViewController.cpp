/*
 * Runs the two-tab pager below the audio player. setUp stores the titles and builds the tab
 * buttons, a paging scroll view and, for each page, a waiting view and a load-fail view; it then
 * builds the list table at x 0 and the details table one screen width to the right. The player
 * page feeds data in through setAudioList, setColumnInfo and setPlayingIndex, and reports load
 * results through resetNetworkStateViewWith. User retries and pulls go back to the delegate as
 * requests. Tab taps and pager scrolls both go through setCurrentIndex, which keeps the selected
 * button and the logged event in step.
 */
#include "app/audio/OVFMAudioViewController.h"

#include <cmath>

#include "app/audio/AudioSizes.h"
#include "app/audio/ColumnInfoCell.h"
#include "app/audio/ColumnVideoCell.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMResourceInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"

namespace {

// Event types passed to OVLogsObject for the tab changes and the list's two pull gestures.
constexpr ActionLogEventType kTabsActionEpisode = 159;
constexpr ActionLogEventType kTabsActionDetail = 160;
constexpr ActionLogEventType kTabsActionPullRefresh = 177;
constexpr ActionLogEventType kTabsActionPullMore = 178;

void tabsNoNetworkNotice()
{
    ui::TopMessage::show(OVFMAudioViewController::kNoNetworkNotice, ui::TopMessageType::Message);
}

// The list's height under the player, the tool bar and the tabs.
double tabsTableHeight()
{
    return AudioSizes::screenHeight() - OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height")
        - OrvelLayoutSize::sizeForKey("player_tool_hg") - OVFMAudioViewController::kTabHeight;
}

} // namespace

OVFMAudioViewController::OVFMAudioViewController() = default;

OVFMAudioViewController::~OVFMAudioViewController() = default;

std::weak_ptr<OVFMAudioViewController> OVFMAudioViewController::weakSelf()
{
    // shared_from_this works only once the controller is owned by a shared_ptr, which
    // initWithFrame provides through make. build uses the weak form so that the tab buttons'
    // handlers never keep the controller alive.
    return std::static_pointer_cast<OVFMAudioViewController>(shared_from_this());
}

void OVFMAudioViewController::setUp(const ui::Rect& frame, const std::vector<std::string>& titles,
                                    const std::weak_ptr<FMAudioTabsDelegate>& owner)
{
    // The titles must be stored before build, which makes one tab and one page per title. The
    // delegate is set only afterwards, which build tolerates because it sends no requests.
    titleArray = titles;
    view()->setFrame(frame);
    sendActionLogEventType(kTabsActionEpisode);
    build(frame);
    delegate = owner;
}

void OVFMAudioViewController::sendActionLogEventType(long event)
{
    OVLogsObject::sendActionLogEventType(static_cast<ActionLogEventType>(event));
}

std::shared_ptr<ui::ViewController> OVFMAudioViewController::viewController()
{
    return std::static_pointer_cast<ui::ViewController>(shared_from_this());
}

void OVFMAudioViewController::build(const ui::Rect& frame)
{
    auto root = view();
    const double w = AudioSizes::screenWidth();
    const size_t count = titleArray.size();
    // With no titles the tab width falls back to the whole screen, so there is no division by
    // zero. With two titles on a 375-wide screen, each tab is 187.5 wide.
    const double tabWidth = count ? w / static_cast<double>(count) : w;
    const double pageHeight = frame.height();

    buttonView = std::make_shared<ui::View>(ui::Rect(0, 0, w, kTabHeight));
    buttonView->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    root->addSubview(buttonView);
    // Inside the 44-high tab bar, the grey separator fills row 43 and the red underline rows 42
    // and 43, so the underline covers the separator under the current tab.
    auto separator = std::make_shared<ui::View>(ui::Rect(0, 43, w, 1));
    separator->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    buttonView->addSubview(separator);
    lineView = std::make_shared<ui::View>(ui::Rect(0, 42, tabWidth, 2));
    lineView->setBackgroundColor(ui::Color::rgba255(245, 67, 67));
    buttonView->addSubview(lineView);
    auto weak = weakSelf();
    const ui::Font tabFont = ui::Font::system(ViewScreenSizes::pick(18, 17, 16));
    for (size_t i = 0; i < count; ++i) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setFrame(ui::Rect(static_cast<double>(i) * tabWidth, 0, tabWidth, kTabHeight));
        // The tag is the tab's page index; selectChannelButton reads it back as the index to show.
        button->setTag(static_cast<long>(i));
        button->setTitle(titleArray[i], ui::ControlStateNormal);
        button->titleLabel()->setFont(tabFont);
        button->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
        button->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
        button->addTarget(
            [weak](ui::Control& sender) {
                auto self = weak.lock();
                auto tapped = dynamic_cast<ui::Button*>(&sender);
                if (self && tapped)
                    self->selectChannelButton(*tapped);
            },
            ui::ControlEventTouchUpInside);
        // Only the first tab starts selected, which matches m_currentIndex's start value of 0.
        button->setSelected(i == 0);
        buttonView->addSubview(button);
        buttonArray.push_back(button);
    }

    tableScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, kTabHeight, w, pageHeight));
    tableScrollView->setBounces(false);
    tableScrollView->setPagingEnabled(true);
    tableScrollView->setShowsHorizontalScrollIndicator(false);
    tableScrollView->setBackgroundColor(OVTableView::listGrey());
    tableScrollView->setContentSize(ui::Size(w * static_cast<double>(count), pageHeight));
    auto self = std::static_pointer_cast<OVFMAudioViewController>(shared_from_this());
    // The pager's delegate is this controller, so scrollViewDidScroll receives its scrolls; that
    // method checks which scroll view called it.
    tableScrollView->setDelegate(
        std::static_pointer_cast<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::TableViewDelegate>(self)));
    root->addSubview(tableScrollView);

    // Each page gets a hidden fail view and a visible waiting view stacked at that page's x. The
    // tables, added later, sit above them and stay hidden until state 1.
    const double placeholderHeight = pageHeight - ViewScreenSizes::pick(51, 49, 49);
    for (size_t i = 0; i < count; ++i) {
        const ui::Rect page(static_cast<double>(i) * w, 0, w, placeholderHeight);
        auto fail = std::make_shared<OVLoadDataFailView>(page);
        fail->setHidden(true);
        // freshCurrentRequestByOVLoadDataFailView reads this tag to know which page's request to
        // retry.
        fail->setTag(static_cast<long>(i));
        fail->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(self);
        fail->setFailStyle(1);
        tableScrollView->addSubview(fail);
        loadFailViewArray.push_back(fail);
        auto waiting = std::make_shared<OVWaitingView>(page);
        tableScrollView->addSubview(waiting);
        waitViewArray.push_back(waiting);
    }

    const double height = tabsTableHeight();
    auto requests = std::static_pointer_cast<OVTableRequestDelegate>(self);
    // The list table sits on page 0 and the details table on page 1. resetNetworkStateViewWith
    // pairs each with the waiting and fail views of the same index.
    tableViewRelate = OVTableView::initWithFrame(ui::Rect(0, 0, w, height), requests);
    tableViewDetail = OVTableView::initWithFrame(ui::Rect(w, 0, w, height), requests);
    const std::pair<std::shared_ptr<OVTableView>, ui::Color> tables[] = {
        {tableViewRelate, OVTableView::listGrey()}, {tableViewDetail, ui::Color::rgba255(255, 255, 255)}};
    for (const auto& [table, colour] : tables) {
        table->setHidden(true);
        table->setBackgroundColor(colour);
        auto background = std::make_shared<ui::View>();
        background->setBackgroundColor(colour);
        table->setBackgroundView(background);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        table->registerClass<ColumnVideoCell>(ColumnVideoCell::kIdentifier);
        table->registerClass<ColumnInfoCell>(ColumnInfoCell::kIdentifier);
        tableScrollView->addSubview(table);
    }
    // Only the list table shows a footer, which serves for loading more; both headers stay hidden.
    tableViewRelate->setHeaderViewIsHidden(true);
    tableViewRelate->setFooterViewIsHidden(false);
    tableViewDetail->setHeaderViewIsHidden(true);
    tableViewDetail->setFooterViewIsHidden(true);
}

// ---- what the player page hands over ----------------------------------------------------------

void OVFMAudioViewController::setAudioList(const AudioList& list)
{
    audioList = list;
    // Every new list reloads the list table at once, so build must already have run.
    tableViewRelate->reloadData();
}

void OVFMAudioViewController::setColumnInfo(const std::shared_ptr<FMColumnInfo>& info)
{
    columnInfo = info;
    tableViewDetail->reloadData();
}

// setPlayingIndex only stores the index. This reload is what recolours the rows, so callers run it
// after changing the index.
void OVFMAudioViewController::focusFMPlayingInfoInTable()
{
    tableViewRelate->reloadData();
}

void OVFMAudioViewController::resetNetworkStateViewWith(long state, long index, bool isLastPage, long direction)
{
    // Index 1 is the details page and only switches its views. Index 0 also ends the list's
    // refresh controls, and any other index is ignored.
    if (index == 1) {
        resetNetworkStateViewWith(state, *tableViewDetail);
        return;
    }
    if (index != 0)
        return;
    // Only directions 0 and 1 end the header. The footer is ended in every case and, on the last
    // page, also switched to its no-more-data state.
    if ((direction == 0 || direction == 1) && tableViewRelate->headerView)
        tableViewRelate->headerView->endRefreshing();
    if (auto footer = tableViewRelate->footerView) {
        footer->endRefreshing();
        if (isLastPage)
            footer->endRefreshingWithNoMoreData();
    }
    resetNetworkStateViewWith(state, *tableViewRelate);
}

void OVFMAudioViewController::resetNetworkStateViewWith(long state, ui::TableView& table)
{
    // The page is found by comparing the table's address with the list table; any other table
    // counts as page 1.
    const size_t page = &table == tableViewRelate.get() ? 0 : 1;
    if (page >= waitViewArray.size() || page >= loadFailViewArray.size())
        return;
    auto& waiting = *waitViewArray[page];
    auto& fail = *loadFailViewArray[page];
    // State 0 shows the waiting view, 1 shows and reloads the table, and 2 shows the fail view;
    // any other value changes nothing.
    switch (state) {
    case 0:
        waiting.setHidden(false);
        fail.setHidden(true);
        table.setHidden(true);
        break;
    case 1:
        waiting.setHidden(true);
        fail.setHidden(true);
        table.setHidden(false);
        table.reloadData();
        break;
    case 2:
        waiting.setHidden(true);
        // The fail style is chosen at the moment of failure: 1 while a network is available, 0
        // when not.
        fail.setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
        fail.setHidden(false);
        table.setHidden(true);
        break;
    default: break;
    }
}

// ---- the user -----------------------------------------------------------------------------------

void OVFMAudioViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view)
{
    // The tag set in build tells which page's retry was tapped; tags other than 0 and 1 are
    // ignored.
    const long page = view.tag();
    if (page != 0 && page != 1)
        return;
    ui::TableView& table = page == 0 ? *tableViewRelate : *tableViewDetail;
    // The waiting view shows at once, whether or not a request can be sent.
    resetNetworkStateViewWith(0, table);
    if (DeviceInfo::isNetWorkAvaliable()) {
        if (auto owner = delegate.lock()) {
            // The list page asks for a first page with direction 0; the details page asks for the
            // column info again.
            if (page == 0)
                owner->requestVideoRelateListWithDirection(0);
            else
                owner->requestAudioFMColumnInfo();
        }
        return;
    }
    tabsNoNetworkNotice();
    // The waiting view shows for a moment before the page says there is no network; the
    // page stays alive for it.
    auto self = std::static_pointer_cast<OVFMAudioViewController>(shared_from_this());
    GeneralUtils::methodAfterDelayRunWithTime(kOfflineRetryDelay, [self, page] {
        self->resetNetworkStateViewWith(2, page == 0 ? *self->tableViewRelate : *self->tableViewDetail);
    });
}

void OVFMAudioViewController::refreshMoreloadData()
{
    // The event is logged before the checks, so it is sent even when nothing is requested.
    sendActionLogEventType(kTabsActionPullMore);
    if (!DeviceInfo::isNetWorkAvaliable()) {
        tabsNoNetworkNotice();
        if (tableViewRelate->footerView)
            tableViewRelate->footerView->endRefreshing();
        return;
    }
    // Nothing in this class clears isLoadingMore; only setIsLoadingMore does, so every further
    // pull-up is dropped until the owner resets it. The no-network path above returns before the
    // flag is touched.
    if (isLoadingMore)
        return;
    isLoadingMore = true;
    if (auto owner = delegate.lock())
        owner->requestVideoRelateListWithDirection(2);
}

void OVFMAudioViewController::refreshPullingloadData()
{
    sendActionLogEventType(kTabsActionPullRefresh);
    if (!DeviceInfo::isNetWorkAvaliable()) {
        tabsNoNetworkNotice();
        if (tableViewRelate->headerView)
            tableViewRelate->headerView->endRefreshing();
        return;
    }
    // Like isLoadingMore, isRefreshing stays set until the owner calls setIsRefreshing. Direction
    // 1 asks the delegate for a fresh first page.
    if (isRefreshing)
        return;
    isRefreshing = true;
    if (auto owner = delegate.lock())
        owner->requestVideoRelateListWithDirection(1);
}

void OVFMAudioViewController::selectChannelButton(ui::Button& button)
{
    // Tapping the tab that is already current does nothing.
    if (button.tag() == m_currentIndex)
        return;
    setCurrentIndex(button.tag());
    // The pager jumps to the tab's page without animation; the underline is moved only in
    // scrollViewDidScroll.
    tableScrollView->setContentOffset(ui::Point(static_cast<double>(button.tag()) * AudioSizes::screenWidth(), 0),
                                      false);
}

void OVFMAudioViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (&scrollView != tableScrollView.get())
        return;
    const double w = AudioSizes::screenWidth();
    const double x = scrollView.contentOffset().x;
    const double contentWidth = scrollView.contentSize().width;
    // Offsets before the first page or past the last, and an empty pager, are skipped. This also
    // keeps the division by contentWidth below away from zero.
    if (x < 0 || x > contentWidth - w || contentWidth <= 0)
        return;
    // The index changes only when the next page is fully reached: with w at 375, x at 374 gives 0
    // and x at 375 gives 1.
    setCurrentIndex(static_cast<long>(std::trunc(x / w)));
    ui::Rect frame = lineView->frame();
    // The underline moves by the pager's offset divided by the number of pages. With two pages on
    // a 375-wide screen, x at 375 gives 375 * 375 / 750 = 187.5, the second tab's left edge.
    frame.origin.x = x * w / contentWidth;
    lineView->setFrame(frame);
}

void OVFMAudioViewController::setCurrentIndex(long index)
{
    if (index == m_currentIndex)
        return;
    // Buttons are toggled only for an index that has a button, but the stored index and the logged
    // event change for any value.
    if (index >= 0 && static_cast<size_t>(index) < buttonArray.size()) {
        if (m_currentIndex >= 0 && static_cast<size_t>(m_currentIndex) < buttonArray.size())
            buttonArray[static_cast<size_t>(m_currentIndex)]->setSelected(false);
        buttonArray[static_cast<size_t>(index)]->setSelected(true);
    }
    m_currentIndex = index;
    // Index 0 logs the list tab's event, and every other index logs the details event.
    sendActionLogEventType(index != 0 ? kTabsActionDetail : kTabsActionEpisode);
}

// ---- the tables ---------------------------------------------------------------------------------

int OVFMAudioViewController::numberOfRowsInSection(ui::TableView& tableView, int)
{
    if (&tableView == tableViewRelate.get())
        return static_cast<int>(audioList.size());
    // The details table has one row once column info is set, and none before that.
    return columnInfo ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> OVFMAudioViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath)
{
    if (&tableView == tableViewRelate.get()) {
        auto cell =
            std::dynamic_pointer_cast<ColumnVideoCell>(tableView.dequeueReusableCell(ColumnVideoCell::kIdentifier));
        if (!cell)
            cell = std::make_shared<ColumnVideoCell>(ui::TableViewCellStyle::Default, ColumnVideoCell::kIdentifier);
        const auto row = static_cast<size_t>(indexPath.row);
        // A row past the end of the list gets a null item and so an empty title.
        cell->SetAudioInfo(row < audioList.size() ? audioList[row] : nullptr);
        // playingIndex is compared each time a cell is handed out, so a reused cell loses its old
        // red.
        cell->setIsPlaying(indexPath.row == playingIndex);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ColumnInfoCell>(tableView.dequeueReusableCell(ColumnInfoCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<ColumnInfoCell>(ui::TableViewCellStyle::Default, ColumnInfoCell::kIdentifier);
    cell->setFMColumnInfo(columnInfo);
    return cell;
}

double OVFMAudioViewController::columnRowHeight(const std::shared_ptr<FMColumnInfo>& info)
{
    // Without an introduction, the row fills the screen height less 295. With one, it is a fixed
    // m(558) plus the measured height of the full introText at the screen width less m(66) on each
    // side.
    const std::string details = info ? info->programDetails() : std::string();
    if (details.empty())
        return AudioSizes::screenHeight() - 295;
    using AudioSizes::m;
    const ui::Font font = GeneralUtils::getSystemFontWith(static_cast<float>(ViewScreenSizes::pick(18, 17, 16)), true);
    const double width = AudioSizes::screenWidth() - 2 * m(66);
    return m(558)
        + GeneralUtils::getTextSizeWithFont(font, static_cast<float>(width), 1e7f, ColumnInfoCell::introText(details))
              .height;
}

double OVFMAudioViewController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    if (&tableView == tableViewRelate.get())
        return AudioSizes::m(162);
    return columnRowHeight(columnInfo);
}

void OVFMAudioViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // The row is deselected in both tables. Only list rows reach fmSelectBlock, with the row
    // index, and only when a block is set.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (&tableView == tableViewRelate.get() && fmSelectBlock)
        fmSelectBlock(indexPath.row);
}
