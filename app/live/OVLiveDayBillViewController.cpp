/*
 * Lists the programmes of one day of a live channel and keeps today's on-air programme selected.
 * Each cell works out whether its programme is over, on air or upcoming by comparing the corrected
 * current timestamp with the programme's start and end seconds, and colours its labels to match.
 * The table view is its own data source and delegate and only draws whatever `billsArray` holds.
 * The controller builds the table lazily, loads the day over the network with a one-load-at-a-time
 * flag, and fills the table. On day "1" it also starts a one-second timer whose handler, every
 * sixtieth tick, hops to the main queue and reselects the programme on air.
 */
#include "app/live/OVLiveDayBillViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/live/LivePublisherTime.h"
#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/player/PlayItemInfo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/TimerSource.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color kBillRowRed = ui::Color::rgba255(245, 67, 67);
const ui::Color kBillRowNearBlack = ui::Color::rgba255(38, 38, 38);
const ui::Color kBillRowGrey = ui::Color::rgba255(153, 153, 153);

// Large screens get bigger fonts and a thicker separator line throughout this file.
bool isBillLargeScreen()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

double billSize(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

// Frames use the short side as width and the long side as height, so they come out portrait
// whatever orientation the profile reports.
double pageShortSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

double pageLongSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

ui::Font billTextFont()
{
    return ui::Font::system(isBillLargeScreen() ? 16 : 14);
}

} // namespace

// ---- OVLivePlayBillCell ----

OVLivePlayBillCell::OVLivePlayBillCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();

    timeLabel = std::make_shared<ui::Label>();
    timeLabel->setBackgroundColor(ui::Color::white());
    timeLabel->setFont(billTextFont());
    timeLabel->setTextAlignment(ui::TextAlignment::Left);

    nameLabel = std::make_shared<ui::Label>();
    nameLabel->setBackgroundColor(ui::Color::white());
    nameLabel->setFont(billTextFont());
    nameLabel->setTextAlignment(ui::TextAlignment::Left);
    nameLabel->setTextColor(ui::Color::black());

    stateLabel = std::make_shared<ui::Label>();
    stateLabel->setBackgroundColor(ui::Color::white());
    stateLabel->setFont(ui::Font::system(isBillLargeScreen() ? 12 : 11));
    stateLabel->setTextAlignment(ui::TextAlignment::Center);
    stateLabel->setText("直播中");
    stateLabel->setTextColor(kBillRowRed);
    stateLabel->setCornerRadius(2);
    stateLabel->setBorderWidth(1);
    stateLabel->setBorderColor(kBillRowRed);
    // Stays hidden until setPlayState receives the on-air state.
    stateLabel->setHidden(true);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));

    content->addSubview(timeLabel);
    content->addSubview(nameLabel);
    content->addSubview(stateLabel);
    content->addSubview(lineView);

    // The 55-point width is only a starting value; updateConstraints replaces it with the measured
    // size of the time text.
    timeLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(billSize("LiveBillCellSpace"));
        make.centerY.equalTo(content->centerYAnchor());
        make.height.equalTo(24.0);
        make.width.equalTo(55.0);
    });
    stateLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content->rightAnchor()).offset(-billSize("LiveBillCellSpace"));
        make.centerY.equalTo(content->centerYAnchor());
        make.width.equalTo(50.0);
        make.height.equalTo(24.0);
    });
    // The name constraints anchor to both the time label and the state label, so they are built
    // after both of those have constraints.
    makeNameConstraints();
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor());
        make.right.equalTo(content->rightAnchor());
        make.bottom.equalTo(content->bottomAnchor());
        make.height.equalTo(isBillLargeScreen() ? 0.5 : 0.3);
    });
}

OVLivePlayBillCell::~OVLivePlayBillCell() = default;

void OVLivePlayBillCell::makeNameConstraints()
{
    auto content = contentView();
    const double gap = billSize("LiveBillCellTitleLeft");
    // It remakes rather than makes, so repeated calls from updateConstraints replace the old name
    // constraints instead of stacking them.
    nameLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(timeLabel->rightAnchor()).offset(gap);
        make.centerY.equalTo(content->centerYAnchor());
        make.right.equalTo(stateLabel->leftAnchor()).offset(-gap);
    });
}

void OVLivePlayBillCell::setLiveInfo(const std::shared_ptr<OVCurrentLiveScheduleInfo>& info)
{
    // The texts are rebuilt only for a different programme object; a date that does not convert to
    // hh:mm leaves the time empty.
    if (info != m_liveInfo) {
        m_liveInfo = info;
        timeLabel->setText(info ? GeneralUtils::convertDateStringTohhmmString(info->startTime).value_or("") : "");
        nameLabel->setText(info ? GeneralUtils::stringInterception(info->programTitle) : "");
    }
    // The state is recomputed even for the same programme because time moves on. A null programme
    // shows as over: grey, with no mark.
    setPlayState(info ? getBillPlayState(*info) : PlayStateOver);
    // A new time text can change its width, so this asks for a constraint pass, which measures the
    // text again.
    setNeedsUpdateConstraints();
}

// Both bounds are exclusive. For example, with start 100 and end 200: now 150 gives on air, now 50
// gives upcoming, and now 200 gives over. Now exactly 100 is neither inside nor before, so it also
// gives over.
unsigned OVLivePlayBillCell::getBillPlayState(const OVCurrentLiveScheduleInfo& info)
{
    const double now = GeneralUtils::currentTimeStamp();
    const double start = LivePublisherTime::secondsOf(info.startTime);
    const double end = LivePublisherTime::secondsOf(info.endTime);
    if (start < now && now < end)
        return PlayStateOnAir;
    if (now < start)
        return PlayStateUpcoming;
    return PlayStateOver;
}

void OVLivePlayBillCell::setPlayState(unsigned state)
{
    m_playState = state;
    stateLabel->setHidden(state != PlayStateOnAir);
    // On air is red and upcoming is near black. Over, and any other value, is grey.
    const ui::Color color = state == PlayStateOnAir ? kBillRowRed
        : state == PlayStateUpcoming                ? kBillRowNearBlack
                                                    : kBillRowGrey;
    timeLabel->setTextColor(color);
    nameLabel->setTextColor(color);
}

void OVLivePlayBillCell::updateConstraints()
{
    ui::TableViewCell::updateConstraints();
    auto content = contentView();
    // The text is measured with the same font the label uses, so the label hugs its text and the
    // name starts right after it.
    const ui::Size size = StringFormat::sizeWithStringFont(timeLabel->text(), billTextFont());
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(billSize("LiveBillCellSpace"));
        make.centerY.equalTo(content->centerYAnchor());
        make.width.equalTo(size.width);
        make.height.equalTo(size.height);
    });
    // The name is re-anchored because the time label it hangs on was just remade.
    makeNameConstraints();
}

// ---- OVLiveBillTableView ----

std::shared_ptr<OVLiveBillTableView> OVLiveBillTableView::make(const ui::Rect& frame)
{
    // The table serves as its own data source and delegate. Registering the cell class lets
    // dequeue produce bill cells.
    auto table = std::make_shared<OVLiveBillTableView>(frame);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->registerClass<OVLivePlayBillCell>(kCellIdentifier);
    return table;
}

OVLiveBillTableView::OVLiveBillTableView(const ui::Rect& frame)
    : ui::TableView(frame, ui::TableViewStyle::Plain)
{
}

OVLiveBillTableView::~OVLiveBillTableView() = default;

int OVLiveBillTableView::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(billsArray.size());
}

std::shared_ptr<ui::TableViewCell> OVLiveBillTableView::cellForRowAtIndexPath(ui::TableView& view,
                                                                              const ui::IndexPath& indexPath)
{
    // If dequeue does not yield a bill cell, a fresh one is built.
    auto cell = std::dynamic_pointer_cast<OVLivePlayBillCell>(view.dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<OVLivePlayBillCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the end of `billsArray` gets a null programme and shows empty and grey.
    cell->setLiveInfo(row < billsArray.size() ? billsArray[row] : nullptr);
    return cell;
}

double OVLiveBillTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    // The height is read from the layout table once and then cached. If the key gives 0, it is
    // read again on every call.
    if (cellHeight == 0)
        cellHeight = billSize("LivePlay_bill_height");
    return cellHeight;
}

// ---- OVLiveDayBillViewController ----

OVLiveDayBillViewController::OVLiveDayBillViewController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVLiveDayBillViewController::~OVLiveDayBillViewController() = default;

std::shared_ptr<OVLiveBillTableView> OVLiveDayBillViewController::billTableView()
{
    // The table is built on first use. Its height is the long side minus the picture height, minus
    // 64, minus the head height. For example, 736 − 200 − 64 − 44 = 428.
    if (!m_billTableView) {
        m_billTableView = OVLiveBillTableView::make(ui::Rect(0, 0, pageShortSide(),
                                                             pageLongSide() - billSize("BigVideoPicCell_pic_height")
                                                                 - 64 - billSize("LivePlay_bill_headHeight")));
    }
    return m_billTableView;
}

void OVLiveDayBillViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    // The waiting and failure views cover the same area as the table plus the 64 points the table
    // also leaves out.
    const ui::Rect placeholder(0, 0, pageShortSide(),
                               pageLongSide() - billSize("LivePlay_bill_headHeight")
                                   - billSize("BigVideoPicCell_pic_height"));
    waitingView()->setFrame(placeholder);
    loadFailView()->setFrame(placeholder);
    auto root = view();
    root->addSubview(billTableView());
    root->addSubview(waitingView());
    root->addSubview(loadFailView());
    // The delegate pointer is built with the aliasing constructor: it shares the controller's
    // ownership and points at its delegate base. This needs the controller to be held by a
    // shared_ptr already.
    auto self = std::static_pointer_cast<OVLiveDayBillViewController>(shared_from_this());
    loadFailView()->loadFailDelegate = std::shared_ptr<OVLoadDataFailViewDelegate>(self, self.get());
}

void OVLiveDayBillViewController::requestBillDataBlock(DayBlock block)
{
    // The block is only stored here.
    dayBlock = std::move(block);
    requestLivingChannelBillOfDay();
}

void OVLiveDayBillViewController::requestLivingChannelBillOfDay()
{
    // Every scroll step of the panel reports the day again: one load at a time.
    if (m_loading)
        return;
    // Loading the view first makes sure the waiting and failure views exist and are placed before
    // they are shown.
    loadViewIfNeeded();
    // When offline, the default failure view is shown and the loading flag is never set, so a
    // later call can try again.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showLoadFailViewForDefault();
        return;
    }
    hiddenLoadFailView();
    showWaitingView();
    // The flag is cleared only when the result comes back.
    m_loading = true;
    std::weak_ptr<OVLiveDayBillViewController> weak =
        std::static_pointer_cast<OVLiveDayBillViewController>(shared_from_this());
    const std::string asked = day;
    CommonNetwork::requestOVLiveChannelInfoListOfChannelId(
        channelId, day, [weak, asked](std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>> list) {
            // A weak pointer lets a closed page go away; its result is then dropped.
            if (auto page = weak.lock())
                page->afterRequestLiveChannelBillsOfday(asked, list);
        });
}

void OVLiveDayBillViewController::afterRequestLiveChannelBillsOfday(
    const std::string&, const std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>& list)
{
    // The flag is cleared first, so a retry from the failure view can start a new load.
    m_loading = false;
    hiddenWaitingView();
    // An empty list shows the retry failure view and leaves `liveBills` and the table holding
    // whatever they had before.
    if (list.empty()) {
        showLoadFailViewForRetry();
        return;
    }
    liveBills = list;
    auto table = billTableView();
    table->billsArray = list;
    table->reloadData();
    // Only today's page starts the refocus timer and jumps to the programme on air.
    if (day == "1") {
        startTime();
        autoFocusBillTableViewToCurrentBill();
    }
}

void OVLiveDayBillViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // When offline, the waiting view flashes for 0.3 seconds and no request is made.
    if (DeviceInfo::isNetWorkAvaliable()) {
        requestLivingChannelBillOfDay();
        return;
    }
    showWaitingView();
    std::weak_ptr<OVLiveDayBillViewController> weak =
        std::static_pointer_cast<OVLiveDayBillViewController>(shared_from_this());
    base::dispatch::after(0.3, [weak] {
        if (auto page = weak.lock())
            page->hiddenWaitingView();
    });
}

void OVLiveDayBillViewController::startTime()
{
    // The old timer is dropped first, so repeated loads on today's page keep only one timer.
    m_timer.reset();
    std::weak_ptr<OVLiveDayBillViewController> weak =
        std::static_pointer_cast<OVLiveDayBillViewController>(shared_from_this());
    // The count lives in the handler, which the source never runs twice at once.
    m_timer = std::make_unique<base::TimerSource>(0, kTickSeconds, [weak, count = 0]() mutable {
        ++count;
        if (count % kTicksPerRefocus != 0)
            return;
        // The handler may run off the main thread, so the table work is posted to the main queue.
        base::dispatch::main([weak] {
            if (auto page = weak.lock())
                page->autoFocusBillTableViewToCurrentBill();
        });
    });
    m_timer->start();
}

void OVLiveDayBillViewController::autoFocusBillTableViewToCurrentBill()
{
    // `liveBills` stays empty until a load succeeds, so before that there is nothing to focus.
    if (day != "1" || !liveBills)
        return;
    const double now = GeneralUtils::currentTimeStamp();
    const auto& bills = *liveBills;
    for (size_t i = 0; i < bills.size(); ++i) {
        const auto& bill = bills[i];
        if (!bill)
            continue;
        const double start = LivePublisherTime::secondsOf(bill->startTime);
        const double end = LivePublisherTime::secondsOf(bill->endTime);
        // The first programme on air wins. Its title is published to the shared play item.
        // Reloading makes every cell recompute its colours, and the programme's row is then
        // selected and scrolled to the top. When no programme is on air, the table and selection
        // are left unchanged.
        if (start < now && now < end) {
            PlayItemInfo::shareObject()->liveTitle = bill->programTitle;
            auto table = billTableView();
            table->reloadData();
            table->selectRowAtIndexPath(ui::IndexPath(0, static_cast<int>(i)), true, ui::TableViewScrollPosition::Top);
            return;
        }
    }
}
