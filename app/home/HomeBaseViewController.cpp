/*
 * Drives one channel page of the home feed: a table fed from body rows, carousel items and a
 * horizontal self-media strip, with placeholders, carousel, strip, search bar and a new-content
 * button around it. Views are made on first use by their accessors, which wire the page in through
 * shared_from_this, so the page must be owned by a shared_ptr before any accessor runs. Each list
 * setter replaces its list and refreshes the views showing it. Audio channels show one section per
 * card, others one section of rows. Pull and load-more requests go to pager(), guarded by
 * isLoadingData and isLoadingMore, which hiddenTableRefreshView clears.
 */
#include "app/home/HomeBaseViewController.h"

#include <cmath>

#include "app/cells/FeedCellParts.h"
#include "app/cells/OrvelBannerCell.h"
#include "app/cells/OrvelBigPicCell.h"
#include "app/cells/OrvelFlagCell.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/cells/OrvelPhotosCell.h"
#include "app/cells/RuradUdadiADCell.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/cells/OrvelADBannerCell.h"
#include "app/cells/OrvelADBigPicCell.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelADPhotosCell.h"
#include "app/foundation/DeviceInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVDisplayer.h"
#include "app/foundation/OVFocusBottomView.h"
#include "app/foundation/OVFocusTopView.h"
#include "app/foundation/OVHorizontalView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVScrollContentView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "app/home/FMHomeCell.h"
#include "app/home/FMHomeHeaderView.h"
#include "app/home/OVHomeWeMediaView.h"
#include "app/home/OVSearchEnterView.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"

namespace {

// Named layout sizes come from OrvelLayoutSize and are read on each call, never cached here.
double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// The shorter and the longer side of the screen, whatever the orientation.
double screenWidth()
{
    const auto p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

double screenHeight()
{
    const auto p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

// The list's height: the screen less the status bar, the menu bar and the tab bar.
double listHeight()
{
    return screenHeight() - 113;
}

// Event types sent through OVLogsObject::sendActionLogEventType for the page's taps and refreshes.
constexpr int kActionChannelCarousel = 16;
constexpr int kActionWeMediaItem = 12;
constexpr int kActionWeMediaAll = 13;
constexpr int kActionAudioColumn = 17;
constexpr int kActionPullDown = 177;
constexpr int kActionLoadMore = 178;

// Lists of more than this many rows page on; shorter ones are all there is.
constexpr size_t kPageFullCount = 7;

} // namespace

HomeBaseViewController::HomeBaseViewController() = default;
HomeBaseViewController::~HomeBaseViewController()
{
    cancelDelayFunction();
    if (m_playerView)
        m_playerView->deallocObject();
}

unsigned HomeBaseViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void HomeBaseViewController::setChannelId(const std::string& channelId)
{
    // a page reused for another channel keeps none of the last channel's ads
    if (channelId != m_channelId) {
        focusAdvertList.clear();
        bodyAdListDic.clear();
    }
    // Stored even when unchanged; it keys the saved scroll offset and the read marks of this page.
    m_channelId = channelId;
    base::logDebug("channel id : " + channelId);
}

bool HomeBaseViewController::isFMChannel() const
{
    // A null channel counts as not audio; this test switches the table between one section of rows
    // and one section per card.
    return menuInfo && menuInfo->showType() == "fm";
}

bool HomeBaseViewController::hasData() const
{
    // m_bodyList is dereferenced without a check; setBodyList and setPullBodyList store an empty
    // list in place of null.
    return !m_bodyList->empty() || !m_headerList.empty();
}

// ---- views made on first use ----------------------------------------------------------

void HomeBaseViewController::loadView()
{
    ui::ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(ui::Color::white());
    // the page's parts, in their order over each other
    root->addSubview(tableView());
    // loadFailView and waitingView take the table's frame, so they cover exactly the list area.
    root->addSubview(loadFailView());
    root->addSubview(waitingView());
    root->addSubview(newButton());
}

std::shared_ptr<OVTableView> HomeBaseViewController::tableView()
{
    if (m_tableView)
        return m_tableView;
    // The cast needs the page to be owned by a shared_ptr; the table gets only weak pointers, so
    // it does not keep the page alive.
    auto self = std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
    // The list spans the screen's shorter side and the height left under the bars.
    m_tableView = OVTableView::initWithFrame(ui::Rect(0, 0, screenWidth(), listHeight()), ui::TableViewStyle::Plain,
                                             std::weak_ptr<OVTableRequestDelegate>(self));
    m_tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    m_tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setScrollsToTop(false);
    registerCells(*m_tableView);
    return m_tableView;
}

void HomeBaseViewController::registerCells(ui::TableView& table)
{
    table.registerClass<OrvelBigPicCell>(OrvelBigPicCell::kReuseIdentifier);
    table.registerClass<OrvelNormalCell>(OrvelNormalCell::kReuseIdentifier);
    table.registerClass<OrvelBannerCell>(OrvelBannerCell::kReuseIdentifier);
    table.registerClass<OrvelPhotosCell>(OrvelPhotosCell::kReuseIdentifier);
    table.registerClass<RuradUdadiPictureCell>(RuradUdadiPictureCell::kReuseIdentifier);
    table.registerClass<OrvelFlagCell>(OrvelFlagCell::kReuseIdentifier);
    table.registerClass<FMHomeCell>(FMHomeCell::kReuseIdentifier);
    table.registerClass<OrvelADBannerCell>(OrvelADBannerCell::kReuseIdentifier);
    table.registerClass<OrvelADPhotosCell>(OrvelADPhotosCell::kReuseIdentifier);
    table.registerClass<OrvelADBigPicCell>(OrvelADBigPicCell::kReuseIdentifier);
    table.registerClass<OrvelADNormalCell>(OrvelADNormalCell::kReuseIdentifier);
    table.registerClass<RuradUdadiADCell>(RuradUdadiADCell::kReuseIdentifier);
}

std::shared_ptr<HomePageAdapter> HomeBaseViewController::homeAdapter()
{
    // Created once, but pointed at this page again on every call.
    if (!m_homeAdapter)
        m_homeAdapter = std::make_shared<HomePageAdapter>();
    m_homeAdapter->setDataSource(std::dynamic_pointer_cast<HomePageAdapterDatasource>(shared_from_this()));
    return m_homeAdapter;
}

namespace {

std::shared_ptr<OVLoadDataFailView> makeFailView(const ui::Rect& frame, HomeBaseViewController& page)
{
    // Starts hidden; the update methods show it only while a list stays empty, and its taps come
    // back through freshCurrentRequestByOVLoadDataFailView.
    auto view = std::make_shared<OVLoadDataFailView>(frame);
    view->loadFailDelegate = std::dynamic_pointer_cast<OVLoadDataFailViewDelegate>(page.shared_from_this());
    view->setHidden(true);
    return view;
}

} // namespace

std::shared_ptr<OVLoadDataFailView> HomeBaseViewController::loadFailView()
{
    if (!m_loadFailView)
        m_loadFailView = makeFailView(tableView()->frame(), *this);
    return m_loadFailView;
}

std::shared_ptr<OVWaitingView> HomeBaseViewController::waitingView()
{
    if (!m_waitingView)
        m_waitingView = std::make_shared<OVWaitingView>(tableView()->frame());
    return m_waitingView;
}

namespace {

// The strip and its placeholders sit under the search bar of channel "20".
double stripTop(const OVChannelInfo* channel)
{
    return channel && channel->showType() == "column" && channel->channelId() == "20" ? 44 : 0;
}

// The strip's frame: the screen's width, the column height, at the strip's top.
template <class V> const std::shared_ptr<V>& atStripTop(const std::shared_ptr<V>& view, const OVChannelInfo* channel)
{
    // The frame is applied on every access, so a change of channel also moves an existing view;
    // the same pointer is returned.
    view->setFrame(ui::Rect(0, stripTop(channel), screenWidth(), key("Column_height")));
    return view;
}

} // namespace

std::shared_ptr<OVHomeWeMediaView> HomeBaseViewController::weMediaView()
{
    if (!m_weMediaView) {
        auto self = std::dynamic_pointer_cast<OVHorizontalViewDelegate>(shared_from_this());
        m_weMediaView = std::make_shared<OVHomeWeMediaView>(ui::Rect(0, 0, screenWidth(), key("Column_height")), self);
    }
    return atStripTop(m_weMediaView, menuInfo.get());
}

std::shared_ptr<OVLoadDataFailView> HomeBaseViewController::weMedialoadFailView()
{
    if (!m_weMedialoadFailView)
        m_weMedialoadFailView = makeFailView(ui::Rect(0, 0, screenWidth(), key("Column_height")), *this);
    return atStripTop(m_weMedialoadFailView, menuInfo.get());
}

std::shared_ptr<OVWaitingView> HomeBaseViewController::weMediaWaitingView()
{
    if (!m_weMediaWaitingView)
        m_weMediaWaitingView = std::make_shared<OVWaitingView>(ui::Rect(0, 0, screenWidth(), key("Column_height")));
    return atStripTop(m_weMediaWaitingView, menuInfo.get());
}

std::shared_ptr<OVLoadDataFailView> HomeBaseViewController::dataloadFailView()
{
    if (!m_dataloadFailView)
        m_dataloadFailView =
            makeFailView(ui::Rect(0, key("Column_height"), screenWidth(), listHeight() - key("Column_height")), *this);
    return m_dataloadFailView;
}

std::shared_ptr<OVWaitingView> HomeBaseViewController::dataWaitingView()
{
    if (!m_dataWaitingView)
        m_dataWaitingView = std::make_shared<OVWaitingView>(
            ui::Rect(0, key("Column_height"), screenWidth(), listHeight() - key("Column_height")));
    return m_dataWaitingView;
}

std::shared_ptr<OVDisplayer> HomeBaseViewController::displayer()
{
    const bool column = homeAdapter()->isColumnChannel();
    // below the search bar in channel "20"
    const double y = (column ? key("Column_height") : 0) + (isSearchChannel() ? kSearchBarHeight : 0);
    // The frame is set on each call because the channel kind may have changed; data source and
    // delegate are set only at creation. In a column channel with a search bar, y is Column_height
    // plus kSearchBarHeight.
    const ui::Rect frame(0, y, screenWidth(), key("Home_displayer"));
    if (!m_displayer) {
        m_displayer = std::make_shared<OVDisplayer>(frame);
        auto self = shared_from_this();
        m_displayer->setDataSource(std::dynamic_pointer_cast<VTDisplayerDataSource>(self));
        m_displayer->setDelegate(std::dynamic_pointer_cast<VTDisplayerDelegate>(self));
    }
    m_displayer->setFrame(frame);
    return m_displayer;
}

std::shared_ptr<ui::Button> HomeBaseViewController::newButton()
{
    if (m_newButton)
        return m_newButton;
    const double h = key("Home_new_toast");
    // Starts one height above the page at alpha 0; showIsHaveNewsetInfoView slides it down to y 0
    // and hiddenIsHaveNewsetInfoView slides it back.
    m_newButton = std::make_shared<ui::Button>(ui::Rect(0, -h, screenWidth(), h));
    m_newButton->setBackgroundColor(ui::Color::rgba255(245, 67, 67));
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        m_newButton->setTitle(std::string("有新内容，点击刷新"), state);
        m_newButton->setTitleColor(ui::Color::white(), state);
    }
    const bool large = ScreenMode::isThreeTimes(base::DeviceProfile::current());
    m_newButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(large ? 16 : 14, false));
    m_newButton->setAlpha(0);
    // The action holds the page weakly, so the button does not keep it alive.
    std::weak_ptr<HomeBaseViewController> weak = std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
    m_newButton->addTarget(
        [weak](ui::Control&) {
            if (auto page = weak.lock())
                page->newInfoButtonClick();
        },
        ui::ControlEventTouchUpInside);
    return m_newButton;
}

std::shared_ptr<ShareViewController> HomeBaseViewController::shareViewController()
{
    // The delegate and fixed settings are set once; the default controller, share type and copy
    // flag are reset on every call, undoing changes a caller made to the shared instance.
    if (!m_shareViewController) {
        m_shareViewController = ui::ViewController::make<ShareViewController>();
        m_shareViewController->forbidAutoRotating = true;
        m_shareViewController->style = 1;
        m_shareViewController->delegate = std::dynamic_pointer_cast<ShareViewControllerDelegate>(shared_from_this());
    }
    m_shareViewController->defaultViewController = std::dynamic_pointer_cast<ui::ViewController>(shared_from_this());
    m_shareViewController->shareType = 0;
    m_shareViewController->isNoCopy = false;
    return m_shareViewController;
}

// ---- lists -------------------------------------------------------------------------------

void HomeBaseViewController::computeLastId()
{
    // Walks back to the last news or topic item; other kinds are skipped, and a list with neither
    // leaves the id empty. refreshMoreloadData sends this id as its cursor.
    m_lastId.clear();
    for (auto it = m_bodyList->rbegin(); it != m_bodyList->rend(); ++it) {
        if (auto* info = dynamic_cast<const OVHomeInfo*>(it->get())) {
            m_lastId = info->itemId();
            return;
        }
        if (auto* topic = dynamic_cast<const OVHomeTopicInfo*>(it->get())) {
            m_lastId = topic->itemId();
            return;
        }
    }
}

void HomeBaseViewController::updateFooterForCount()
{
    auto table = tableView();
    table->setFooterViewIsHidden(false);
    // The footer is unhidden first; a table without a footer stops there.
    if (!table->footerView)
        return;
    // Example: eight rows re-arm loading more; seven or fewer mark the end.
    if (m_bodyList->size() > kPageFullCount)
        table->footerView->resetNoMoreData();
    else
        table->footerView->endRefreshingWithNoMoreData();
}

void HomeBaseViewController::setBodyList(std::shared_ptr<const HomeList> list)
{
    if (isPictureChannel())
        hiddenAllMaskView();
    // Replaces the whole list and reloads the table, so no row positions of the old list are kept.
    m_bodyList = list ? std::move(list) : std::make_shared<HomeList>();
    computeLastId();
    // Called for its effect: the adapter exists and points at this page before the table asks for
    // cells.
    homeAdapter();
    tableView()->reloadData();
    updateDataLoadFailedView();
    updateFooterForCount();
}

void HomeBaseViewController::setPullBodyList(std::shared_ptr<const HomeList> list)
{
    // Read from the table before the list is replaced, so it is the count the table still shows.
    const size_t oldCount = size_t(tableView()->numberOfRowsInSection(0));
    const std::string oldLastId = m_lastId;
    m_bodyList = list ? std::move(list) : std::make_shared<HomeList>();
    computeLastId();
    insertBodyAd();
    updateDataLoadFailedView();
    updateFooterForCount();
    const size_t newCount = m_bodyList->size();
    // Only appended rows are inserted: the last id must have moved, the list grown and the channel
    // not be audio, whose cards are sections. Example: 10 shown rows and 15 new ones with a new
    // last id insert rows 10 to 14 without animation.
    if (m_lastId != oldLastId && newCount > oldCount && !isFMChannel()) {
        std::vector<ui::IndexPath> rows;
        for (size_t row = oldCount; row < newCount; ++row)
            rows.push_back(ui::IndexPath(0, int(row)));
        auto table = tableView();
        ui::View::performWithoutAnimation([&] {
            table->beginUpdates();
            table->insertRows(rows, ui::TableViewRowAnimation::None);
            table->endUpdates();
        });
    } else if (newCount != oldCount || m_lastId != oldLastId) {
        // not the shown rows with more after them: the table must still match the list
        tableView()->reloadData();
    }
}

void HomeBaseViewController::setHeaderList(const HomeList& list)
{
    // Mix channels never keep carousel items, so reloadDisplayer removes their carousel.
    m_headerList = homeAdapter()->isMixChannel() ? HomeList() : list;
    insertFocusAdvert();
    reloadDisplayer();
    updateDataLoadFailedView();
}

void HomeBaseViewController::setWeMediaList(const std::vector<std::shared_ptr<OVWeMediaInfo>>& list)
{
    // Only column channels keep strip items; others store an empty list, which makes
    // reloadHorizontalView free the strip.
    m_weMediaList = homeAdapter()->isColumnChannel() ? list : std::vector<std::shared_ptr<OVWeMediaInfo>>();
    reloadHorizontalView();
    updateWeMediaWaitingView();
}

// ---- the area above the rows ----------------------------------------------------------------

void HomeBaseViewController::removeDisplayer()
{
    // Detaches without destroying, so displayer() can reuse the same carousel.
    if (m_displayer)
        m_displayer->removeFromSuperview();
}

std::shared_ptr<ui::View> HomeBaseViewController::resetHeaderView()
{
    removeDisplayer();
    // channel "20" keeps room for its search bar above the strip
    const double column = key("Column_height") + (isSearchChannel() ? kSearchBarHeight : 0);
    // Without carousel items the header is only the strip's height plus any search bar; with them
    // the carousel's height is added and displayer() places it below the strip.
    if (m_headerList.empty())
        return std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), column));
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), key("Home_displayer") + column));
    header->addSubview(displayer());
    return header;
}

void HomeBaseViewController::addWeMediaHeaderView()
{
    auto header = tableView()->tableHeaderView();
    auto strip = weMediaView();
    strip->removeFromSuperview();
    // Without a table header the strip is only detached. Otherwise an empty strip list puts the
    // fail view in first so the strip lies above it, and the carousel moves from the table into
    // this header.
    if (header) {
        if (m_weMediaList.empty()) {
            header->addSubview(weMedialoadFailView());
            weMediaWaitingView()->removeFromSuperview();
        }
        header->addSubview(strip);
        if (m_displayer && !m_headerList.empty()) {
            if (m_displayer->superview().get() == tableView().get())
                m_displayer->removeFromSuperview();
            header->addSubview(m_displayer);
        }
    }
}

void HomeBaseViewController::updateTableViewFrame()
{
    auto table = tableView();
    const bool column = homeAdapter()->isColumnChannel();
    // A search channel always gets a header holding the search view, a column one built by
    // resetHeaderView with the strip; other channels leave the header as it is.
    if (isSearchChannel()) {
        auto header =
            column ? resetHeaderView() : std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), kSearchBarHeight));
        header->addSubview(makeSearchView());
        table->setTableHeaderView(header);
        if (column)
            addWeMediaHeaderView();
        return;
    }
    if (column) {
        table->setTableHeaderView(resetHeaderView());
        addWeMediaHeaderView();
    }
}

void HomeBaseViewController::reloadDisplayer()
{
    auto adapter = homeAdapter();
    auto table = tableView();
    const bool carousel = !m_headerList.empty();
    // Four layouts: a column channel rebuilds or shrinks its strip header; a search channel keeps
    // its bar header and grows it for a carousel; a mix channel or an empty carousel has no header
    // and drops the carousel; otherwise the carousel itself is the header.
    if (adapter->isColumnChannel()) {
        if (carousel) {
            table->setTableHeaderView(resetHeaderView());
            addWeMediaHeaderView();
            displayer()->reloadImages();
        } else {
            removeDisplayer();
            if (auto header = table->tableHeaderView()) {
                const double bar = isSearchChannel() ? kSearchBarHeight : 0;
                header->setFrame(ui::Rect(0, 0, screenWidth(), key("Column_height") + bar));
                // Set again after the frame change so the table takes the header's new height.
                table->setTableHeaderView(header);
            }
        }
        return;
    }
    if (isSearchChannel()) {
        // the search bar stays the header; a carousel goes below it
        removeDisplayer();
        auto header = table->tableHeaderView();
        if (!header)
            return;
        if (carousel && !adapter->isMixChannel()) {
            auto shown = displayer();
            header->setFrame(ui::Rect(0, 0, screenWidth(), kSearchBarHeight + shown->frame().height()));
            header->addSubview(shown);
            shown->reloadImages();
        } else {
            header->setFrame(ui::Rect(0, 0, screenWidth(), kSearchBarHeight));
        }
        table->setTableHeaderView(header);
        return;
    }
    if (adapter->isMixChannel() || !carousel) {
        table->setTableHeaderView(nullptr);
        removeDisplayer();
        // Dropped, not only detached, so a later displayer() call builds and wires a new one.
        m_displayer.reset();
        return;
    }
    auto shown = displayer();
    table->setTableHeaderView(shown);
    shown->reloadImages();
}

void HomeBaseViewController::reloadHorizontalView()
{
    // The strip is kept only with items in a column channel; otherwise it is freed and weMediaView
    // builds a new one when next asked.
    if (homeAdapter()->isColumnChannel() && !m_weMediaList.empty()) {
        weMediaView()->horizontalView->reloadHorizontalView();
        return;
    }
    if (m_weMediaView) {
        m_weMediaView->removeFromSuperview();
        m_weMediaView.reset();
    }
}

// ---- placeholders ---------------------------------------------------------------------------

namespace {

long failStyle()
{
    // The style handed to every fail view: 1 with a network, 0 without.
    return DeviceInfo::isNetWorkAvaliable() ? 1 : 0;
}

} // namespace

void HomeBaseViewController::updateWaitingView()
{
    // Waiting and fail views of one area are toggled as a pair: showing one state hides the other.
    waitingView()->setHidden(hasData());
    loadFailView()->setHidden(true);
}

void HomeBaseViewController::updateLoadFaildView()
{
    auto fail = loadFailView();
    // Shown only while both lists are empty, in the style chosen by the network's state.
    fail->setHidden(hasData());
    if (!hasData())
        fail->setFailStyle(failStyle());
    waitingView()->setHidden(true);
}

void HomeBaseViewController::updateWeMediaWaitingView()
{
    // The strip and list placeholders belong to column channels; other channels return before
    // making them.
    if (!homeAdapter()->isColumnChannel())
        return;
    weMediaWaitingView()->setHidden(!m_weMediaList.empty());
    weMedialoadFailView()->setHidden(true);
}

void HomeBaseViewController::updateWeMediaLoadFailedView()
{
    if (!homeAdapter()->isColumnChannel())
        return;
    auto fail = weMedialoadFailView();
    fail->setHidden(!m_weMediaList.empty());
    if (m_weMediaList.empty())
        fail->setFailStyle(failStyle());
    weMediaWaitingView()->setHidden(true);
}

void HomeBaseViewController::updateDataWaitingView()
{
    if (!homeAdapter()->isColumnChannel())
        return;
    dataWaitingView()->setHidden(hasData());
    dataloadFailView()->setHidden(true);
}

void HomeBaseViewController::updateDataLoadFailedView()
{
    if (!homeAdapter()->isColumnChannel())
        return;
    auto fail = dataloadFailView();
    fail->setHidden(hasData());
    if (!hasData())
        fail->setFailStyle(failStyle());
    dataWaitingView()->setHidden(true);
}

void HomeBaseViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    responseFailViewTap();
}

void HomeBaseViewController::responseFailViewTap()
{
    // Without a network the waiting view shows briefly: half a second later
    // hiddenTableRefreshView(0, 1) ends the pull and updateLoadFaildView turns it back into the
    // fail view. The lambda holds the page until then.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        updateWaitingView();
        auto self = std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
        GeneralUtils::methodAfterDelayRunWithTime(0.5, [self] { self->hiddenTableRefreshView(0, 1); });
        return;
    }
    // With a network, column channels wait in the strip and list areas instead of page-wide; the
    // request uses kind 0.
    if (homeAdapter()->isColumnChannel()) {
        waitingView()->setHidden(true);
        weMediaWaitingView()->setHidden(!m_weMediaList.empty());
        dataWaitingView()->setHidden(hasData());
    } else {
        waitingView()->setHidden(false);
    }
    if (auto p = pager())
        p->requestDataPullOrNormal(0);
}

// ---- refreshing ------------------------------------------------------------------------------

void HomeBaseViewController::refreshPullingloadData()
{
    // Logged before the guard, so a pull ignored while another runs is still counted. A pull ends
    // any load-more state.
    OVLogsObject::sendActionLogEventType(kActionPullDown);
    auto p = pager();
    if (!p || isLoadingData)
        return;
    isLoadingMore = false;
    isLoadingData = true;
    if (isPictureChannel())
        deallocPicturePlayer();
    // Kind 0 when tableAutoRefresh started this pull from the tab bar, 1 otherwise; the flag is
    // consumed here.
    const unsigned kind = m_isTabBarRefresh ? 0 : 1;
    m_isTabBarRefresh = false;
    p->requestDataPullOrNormal(kind);
}

void HomeBaseViewController::refreshMoreloadData()
{
    OVLogsObject::sendActionLogEventType(kActionLoadMore);
    auto p = pager();
    if (!p || isLoadingMore)
        return;
    isLoadingMore = true;
    isLoadingData = false;
    // The last news or topic id marks where the next page starts.
    p->requestMoreData(m_lastId);
}

void HomeBaseViewController::hiddenTableRefreshView(unsigned refreshType, unsigned dataState)
{
    auto table = tableView();
    // Types 0 and 1 end a pull; any other ends a load more. State 2 marks no more data in both; in
    // a load more, states 0 and 1 end the footer normally and any other state leaves it as it is.
    if (refreshType <= 1) {
        isLoadingData = false;
        if (table->headerView)
            table->headerView->endRefreshing();
        if (dataState == 2 && table->footerView)
            table->footerView->endRefreshingWithNoMoreData();
    } else {
        isLoadingMore = false;
        if (table->footerView) {
            if (dataState == 0 || dataState == 1)
                table->footerView->endRefreshing();
            else if (dataState == 2)
                table->footerView->endRefreshingWithNoMoreData();
        }
    }
    // Both fail views are re-evaluated from the lists now stored.
    updateDataLoadFailedView();
    updateLoadFaildView();
}

void HomeBaseViewController::tableAutoRefresh(bool tab)
{
    // An empty page neither scrolls nor refreshes.
    if (!hasData())
        return;
    hiddenIsHaveNewsetInfoView();
    auto table = tableView();
    table->setContentOffset(ui::Point(0, 0), false);
    m_isTabBarRefresh = tab;
    auto header = table->headerView;
    // A header already refreshing is left alone; an idle one is started through a zero-second
    // delayed call, held weakly in case the table goes first.
    if (header && header->state() == ui::RefreshState::Idle) {
        std::weak_ptr<ui::RefreshHeader> weak = header;
        GeneralUtils::methodAfterDelayRunWithTime(0, [weak] {
            if (auto h = weak.lock())
                h->beginRefreshing();
        });
    }
}

void HomeBaseViewController::newInfoButtonClick()
{
    tableAutoRefresh(false);
}

void HomeBaseViewController::showIsHaveNewsetInfoView()
{
    auto button = newButton();
    if (auto root = viewIfLoaded())
        root->bringSubviewToFront(button);
    // The button is brought to front even when it will not show. It appears only in mix channels
    // with rows, and not while already showing, that is with alpha other than 0.
    if (!homeAdapter()->isMixChannel() || m_bodyList->empty() || button->alpha() != 0)
        return;
    std::weak_ptr<HomeBaseViewController> weak = std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
    ui::View::animate(
        0.3,
        [button] {
            button->setAlpha(1);
            ui::Rect f = button->frame();
            f.origin.y = 0;
            button->setFrame(f);
        },
        [weak](bool) {
            // Three seconds after sliding in it hides itself, unless the page is gone.
            GeneralUtils::methodAfterDelayRunWithTime(3, [weak] {
                if (auto page = weak.lock())
                    page->hiddenIsHaveNewsetInfoView();
            });
        });
}

void HomeBaseViewController::hiddenIsHaveNewsetInfoView()
{
    auto button = newButton();
    ui::View::animate(
        0.3,
        [button] {
            ui::Rect f = button->frame();
            f.origin.y = -f.height();
            button->setFrame(f);
        },
        [button](bool) { button->setAlpha(0); });
}

void HomeBaseViewController::resetTableViewContentOffset(int64_t offset)
{
    auto table = tableView();
    // Layout first, so contentSize matches the current rows.
    table->layoutIfNeeded();
    // never past the last screenful (an offset kept from a longer list would show nothing)
    const double last = std::max(0.0, std::floor(table->contentSize().height - table->bounds().height()));
    // Example: content 2000 high in bounds 600 gives last 1400; a saved 1800 becomes 1400 and a
    // negative offset 0.
    double y = std::min(double(std::max<int64_t>(offset, 0)), last);
    if (isSearchChannel()) {
        // the search bar starts tucked away, unless the page comes back from the search
        if (y == 0 && !isFromSearch)
            y = std::min(kSearchBarHeight, last);
        isFromSearch = false;
    }
    table->setContentOffset(ui::Point(0, y), false);
}

// ---- the table ------------------------------------------------------------------------------

int HomeBaseViewController::numberOfSectionsInTableView(ui::TableView&)
{
    // Audio channels: one section per body item, each expected to be a card.
    return isFMChannel() ? int(m_bodyList->size()) : 1;
}

int HomeBaseViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    if (!isFMChannel())
        return int(m_bodyList->size());
    if (section < 0 || size_t(section) >= m_bodyList->size())
        return 0;
    auto card = std::dynamic_pointer_cast<FMRecommendBody>((*m_bodyList)[size_t(section)]);
    // A body item that is not a card gives an empty section.
    return card ? int(card->bodyResourceList().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> HomeBaseViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath)
{
    // The adapter is told whether the page is showing.
    auto cell = homeAdapter()->getHomePageAdapterTableCell(false, indexPath, ViewControllerBase::isViewShow(*this));
    if (!cell) // the table never takes an empty row
        return table.dequeueReusableCell("HomeEmptyCell", indexPath);
    if (auto flag = std::dynamic_pointer_cast<OrvelFlagCell>(cell)) {
        std::weak_ptr<HomeBaseViewController> weak =
            std::dynamic_pointer_cast<HomeBaseViewController>(shared_from_this());
        // Targets are cleared first, or a reused flag cell would gain one more action on every
        // binding.
        flag->cellButton->removeAllTargets();
        flag->cellButton->addTarget(
            [weak](ui::Control&) {
                if (auto page = weak.lock())
                    page->newInfoButtonClick();
            },
            ui::ControlEventTouchUpInside);
    } else if (auto picture = std::dynamic_pointer_cast<RuradUdadiPictureCell>(cell)) {
        picture->delegate = std::dynamic_pointer_cast<PictureCellDelegate>(shared_from_this());
        // a reload may hand the playing row another cell: the player follows its row, and a
        // cell reused for another row gives the player up and shows its picture again
        auto shown = m_playerView ? m_playerView->view() : nullptr;
        if (shown && m_savePlayIndex && indexPath.row == m_savePlayIndex->row) {
            if (shown->superview() != picture->playBlackView)
                picture->setPlayerView(shown);
            picture->hiddenElementView();
            m_videoCell = picture;
        } else {
            if (shown && shown->superview() == picture->playBlackView)
                picture->removePlayerView();
            picture->showElementView();
        }
    }
    return cell;
}

double HomeBaseViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return homeAdapter()->getHomePageAdapterCellHeight(indexPath);
}

double HomeBaseViewController::estimatedHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Same value as heightForRowAtIndexPath, so estimated and real heights agree.
    return homeAdapter()->getHomePageAdapterCellHeight(indexPath);
}

double HomeBaseViewController::heightForHeaderInSection(ui::TableView&, int)
{
    // 180 design units through the same scaling as FMHomeCell::s, matching the frame
    // viewForHeaderInSection gives; 0.01 keeps other channels' headers at almost no height.
    return isFMChannel() ? GeneralUtils::autoSaleUIWithValue(180, 0, true) : 0.01;
}

double HomeBaseViewController::heightForFooterInSection(ui::TableView&, int section)
{
    // Every card but the last is followed by a 24-unit gap. With three cards, sections 0 and 1 get
    // it and section 2 gets 0.01.
    if (!isFMChannel() || size_t(section) + 1 >= m_bodyList->size())
        return 0.01;
    return GeneralUtils::autoSaleUIWithValue(24, 0, true);
}

std::shared_ptr<ui::View> HomeBaseViewController::viewForHeaderInSection(ui::TableView& table, int section)
{
    if (!isFMChannel() || m_bodyList->empty() || size_t(section) >= m_bodyList->size())
        return nullptr;
    // A new header per call, made at the table's width because FMHomeHeaderView lays itself out
    // from its initial frame.
    auto header = std::make_shared<FMHomeHeaderView>(
        ui::Rect(0, 0, table.bounds().width(), GeneralUtils::autoSaleUIWithValue(180, 0, true)));
    header->delegate = std::dynamic_pointer_cast<FMHomeHeaderViewDelegate>(shared_from_this());
    header->setContentWithfmRecommendBody(std::dynamic_pointer_cast<FMRecommendBody>((*m_bodyList)[size_t(section)]));
    return header;
}

std::shared_ptr<ui::View> HomeBaseViewController::viewForFooterInSection(ui::TableView&, int)
{
    if (!isFMChannel())
        return nullptr;
    auto gap =
        std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), GeneralUtils::autoSaleUIWithValue(24, 0, true)));
    gap->setBackgroundColor(ui::Color::clear());
    return gap;
}

void HomeBaseViewController::willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath& indexPath)
{
    // picture channels ask for more a few rows before the end
    if (homeAdapter()->isPictureChannel() && m_bodyList->size() >= 5 && size_t(indexPath.row) == m_bodyList->size() - 5)
        refreshMoreloadData();
}

void HomeBaseViewController::didEndDisplayingCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    // Animated pictures stop once their row leaves the screen; other cell kinds are left as they
    // are.
    if (auto* row = dynamic_cast<OrvelBigPicCell*>(&cell))
        row->setGifStop();
    else if (auto* normal = dynamic_cast<OrvelNormalCell*>(&cell))
        normal->setGifStop();
    else if (auto* banner = dynamic_cast<OrvelBannerCell*>(&cell))
        banner->setGifStop();
    else if (auto* photos = dynamic_cast<OrvelPhotosCell*>(&cell))
        photos->setGifStop();
}

std::shared_ptr<base::Object> HomeBaseViewController::itemAt(const ui::IndexPath& indexPath) const
{
    // Audio: the section picks the card and the row its programme; an index out of range or a
    // non-card item gives null.
    if (isFMChannel()) {
        if (indexPath.section < 0 || size_t(indexPath.section) >= m_bodyList->size())
            return nullptr;
        auto card = std::dynamic_pointer_cast<FMRecommendBody>((*m_bodyList)[size_t(indexPath.section)]);
        if (!card)
            return nullptr;
        const auto resources = card->bodyResourceList();
        return indexPath.row >= 0 && size_t(indexPath.row) < resources.size() ? resources[size_t(indexPath.row)]
                                                                              : nullptr;
    }
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_bodyList->size())
        return nullptr;
    return (*m_bodyList)[size_t(indexPath.row)];
}

void HomeBaseViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // Nothing happens on an empty list or for picture rows.
    if (m_bodyList->empty())
        return;
    if (std::dynamic_pointer_cast<RuradUdadiPictureCell>(table.cellForRowAtIndexPath(indexPath)))
        return; // its buttons act
    auto item = itemAt(indexPath);
    auto p = pager();
    // the marker row's body goes to the pager as well (its button refreshes); it opens nothing
    if (!p || !item)
        return;
    // The read mark uses the id of the item's kind: news id, topic id or programme source id; for
    // other kinds seenId stays empty.
    std::string seenId;
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item))
        seenId = info->infoId();
    else if (auto topic = std::dynamic_pointer_cast<OVHomeTopicInfo>(item))
        seenId = topic->topicId();
    else if (auto programme = std::dynamic_pointer_cast<FMResourceInfo>(item))
        seenId = programme->source_id();
    OVGrayList::saveGrayWithInfoId(seenId, m_channelId);
    // Ad rows are not reloaded; other rows are redrawn with the new mark before the tap goes to
    // the pager.
    if (!std::dynamic_pointer_cast<ADNormalInfo>(item))
        table.reloadRows({indexPath}, ui::TableViewRowAnimation::None);
    p->tapActionWithObject(item);
}

// ---- carousel ---------------------------------------------------------------------------------

int64_t HomeBaseViewController::numberOfImagesInDisplayer(VTDisplayer&)
{
    return int64_t(m_headerList.size());
}

void HomeBaseViewController::displayerLoadImage(VTDisplayer&, std::shared_ptr<ui::ImageView>& imageView, int64_t index)
{
    if (m_headerList.empty() || !imageView)
        return;
    // The carousel may pass an index beyond the list; it wraps, so with 3 items index 4 shows item
    // 1.
    const auto& item = m_headerList[size_t(index % int64_t(m_headerList.size()))];
    std::string url;
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        // For news, the first entry of the image list string is the picture.
        auto parts = GeneralUtils::stringChangeToArray(info->imageList());
        if (parts && !parts->empty())
            url = parts->front();
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item)) {
        url = ad->imageURL();
    } else if (auto topic = std::dynamic_pointer_cast<OVHomeTopicInfo>(item)) {
        url = topic->image();
    } else if (auto banner = std::dynamic_pointer_cast<FMRecommendHeader>(item)) {
        url = banner->image();
    }
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    FeedCellParts::loadPicture(*imageView, url, "home_pic_default");
}

void HomeBaseViewController::displayerDidSelectedImageAtIndex(VTDisplayer&, int64_t index)
{
    auto p = pager();
    if (!p || m_headerList.empty())
        return;
    const size_t at = size_t(index % int64_t(m_headerList.size()));
    // The log carries the wrapped position.
    OVLogsObject::sendActionLogEventType(kActionChannelCarousel, int64_t(at));
    p->tapActionWithObject(m_headerList[at]);
}

// ---- self-media strip and audio headers -----------------------------------------------------

uint64_t HomeBaseViewController::numberOfHorizontalScroll()
{
    return m_weMediaList.size();
}

ui::Size HomeBaseViewController::horizontalContentViewSizeWitIndex(int)
{
    // Every strip item has the same size: Home_weMediaItem_hegith wide and the strip's full
    // height.
    return ui::Size(key("Home_weMediaItem_hegith"), key("Column_height"));
}

void HomeBaseViewController::horizontalContentView(OVScrollContentView& view, int index)
{
    if (index < 0 || size_t(index) >= m_weMediaList.size())
        return;
    view.setContent(m_weMediaList[size_t(index)]->headPic(), m_weMediaList[size_t(index)]->name());
}

void HomeBaseViewController::horizontalViewDidSelect(OVHorizontalView&, int index)
{
    auto p = pager();
    if (!p || index < 0 || size_t(index) >= m_weMediaList.size())
        return;
    OVLogsObject::sendActionLogEventType(kActionWeMediaItem);
    p->tapActionWithObject(m_weMediaList[size_t(index)]);
}

void HomeBaseViewController::horizontalViewButtonSelect(OVHorizontalView&)
{
    auto p = pager();
    if (!p)
        return;
    OVLogsObject::sendActionLogEventType(kActionWeMediaAll);
    // The strip's whole-list button sends a text entry instead of a self-media item.
    p->tapActionWithObject(std::make_shared<HomeTextEntry>("全部"));
}

void HomeBaseViewController::recommendColumnClick(const std::shared_ptr<FMRecommendBody>& card)
{
    auto p = pager();
    if (!p)
        return;
    OVLogsObject::sendActionLogEventType(kActionAudioColumn);
    // The card comes as the header stored it, possibly null.
    p->tapActionWithObject(card);
}

// ---- appearance ----------------------------------------------------------------------------

void HomeBaseViewController::viewWillAppear(bool animated)
{
    ViewControllerBase::registerNetStatusNotification(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    // A picture channel without a live player restores the offset saved for this channel id in
    // viewWillDisappear.
    if (isPictureChannel() && !m_playerView)
        resetTableViewContentOffset(GeneralUtils::getPageContentOffsetY(0, m_channelId));
    updateTableViewFrame();
    auto root = view();
    if (homeAdapter()->isColumnChannel()) {
        auto header = tableView()->tableHeaderView();
        // Column channels re-add the strip placeholders to the current header, since
        // updateTableViewFrame may have replaced it.
        if (m_weMediaList.empty() && header) {
            weMedialoadFailView()->removeFromSuperview();
            weMediaWaitingView()->removeFromSuperview();
            header->addSubview(weMedialoadFailView());
            header->addSubview(weMediaWaitingView());
        }
        // The list placeholders go on the root view when either list is empty; with the strip
        // empty too, the page-wide ones are brought above them.
        if (m_headerList.empty() || m_bodyList->empty()) {
            root->addSubview(dataloadFailView());
            root->addSubview(dataWaitingView());
            if (m_weMediaList.empty()) {
                root->bringSubviewToFront(waitingView());
                root->bringSubviewToFront(loadFailView());
            }
        }
    } else {
        // Other channels detach any column placeholders left from an earlier channel kind.
        for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
                 m_weMedialoadFailView, m_weMediaWaitingView, m_dataloadFailView, m_dataWaitingView})
            if (v)
                v->removeFromSuperview();
    }
    // back from a detail screen that took the player over: the list's player stops
    if (m_isNoGapPlay)
        resetPictureCell(nullptr, false);
    // These flags last for one appearance.
    m_isNoGapPlay = false;
    m_saveTableOffset = 0;
    m_isTabBarRefresh = false;
    // continueDate and continueNum start afresh each time the page appears.
    continueDate = base::Clock::current().now();
    continueNum = 0;
}

void HomeBaseViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::setIsViewShow(*this, false);
    hiddenIsHaveNewsetInfoView();
    cancelDelayFunction();
    if (isPictureChannel()) {
        hiddenAllMaskView();
        sendContinueLog();
        // full screen and a detail screen keep the player
        if (!m_fullVC && !m_isNoGapPlay) {
            deallocPicturePlayer();
            tableView()->reloadData();
        }
    }
    // The offset is saved per channel id and read back in viewWillAppear; without a channel
    // nothing is saved.
    if (menuInfo)
        GeneralUtils::savePageContentOffsetY(0, m_channelId, int64_t(tableView()->contentOffset().y));
}

void HomeBaseViewController::viewDidDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ui::ViewController::viewDidDisappear(animated);
    // full screen still hears of network changes
    if (!m_fullVC)
        ViewControllerBase::removeNetStatusNotification(*this);
}

void OVRecomViewController::viewWillAppear(bool animated)
{
    HomeBaseViewController::viewWillAppear(animated);
    // displayerIfMade does not create a carousel; auto scrolling is stopped both when the page
    // appears and when it disappears.
    if (auto carousel = displayerIfMade())
        carousel->stopAutoMode();
}

void OVRecomViewController::viewWillDisappear(bool animated)
{
    HomeBaseViewController::viewWillDisappear(animated);
    if (auto carousel = displayerIfMade())
        carousel->stopAutoMode();
}
