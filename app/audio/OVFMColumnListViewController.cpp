/*
 * Shows a paged list of columns for one recommended card and opens the player for a tapped row.
 * FMListCell lays out each row: a square cover, a name, a subtitle capped to the cover's height
 * and a date, plus a chevron and a hairline. The controller gets its card through setBodyModel
 * before viewDidLoad. requestFMColumnListWithDirection then fetches pages by direction: 0 for the
 * first load or a retry, 1 for a pull-down, 2 for a pull-up. afterReply merges the rows and
 * chooses between the table, the no-more-data footer and the fail view. A generation counter and
 * two task slots let a new first page, or destruction, drop replies still on their way.
 */
#include "app/audio/OVFMColumnListViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/audio/AudioSizes.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/TZLabel.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMRecommendBody.h"
#include "app/playing/OVFMPlayerViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Event types sent for the two pull gestures.
constexpr long kColumnsActionPullRefresh = 177;
constexpr long kColumnsActionPullMore = 178;

} // namespace

// ---- FMListCell ---------------------------------------------------------------------------------

double FMListCell::s(double value)
{
    // Every size in the cell passes through here to AudioSizes::m.
    return AudioSizes::m(value);
}

double FMListCell::rowHeight()
{
    // The row height is the cover's top inset, the cover itself and the same inset again: 51 + 270
    // + 51 = 372, in the units s takes.
    return s(372);
}

std::string FMListCell::dateText(const std::string& createTime)
{
    // A missing time, or one that is not a number, would read as 1970.
    const bool number = !createTime.empty()
        && std::all_of(createTime.begin(), createTime.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only all-digit text is formatted, so "", "abc" and "1.5" all give the fixed date. Digits are
    // passed to formatDate as a number and printed as year-month-day.
    if (!number)
        return "2016-1-1";
    return base::formatDate(base::doubleValue(createTime), "yyyy-MM-dd");
}

FMListCell::FMListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    audioImageView = std::make_shared<ui::ImageView>();
    titleLabel = std::make_shared<TZLabel>();
    titleLabel->setNumberOfLines(1);
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
    titleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    titleLabel->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    titleLabel->setVerticalAlignment(0);
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(ViewScreenSizes::pick(18, 17, 16)), true));
    subTitleLabel = std::make_shared<ui::Label>();
    subTitleLabel->setNumberOfLines(0);
    subTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    subTitleLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
    subTitleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    subTitleLabel->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    subTitleLabel->setFont(
        GeneralUtils::getSystemFontWith(static_cast<float>(ViewScreenSizes::pick(14, 12, 12)), false));
    timeLabel = std::make_shared<ui::Label>();
    timeLabel->setNumberOfLines(1);
    timeLabel->setTextAlignment(ui::TextAlignment::Left);
    timeLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
    timeLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    timeLabel->setBackgroundColor(ui::Color::clear());
    timeLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(ViewScreenSizes::pick(12, 11, 11)), false));
    arrowIconImageView = std::make_shared<ui::ImageView>(ui::Image::named("fm_accessIcon"));
    arrowIconImageView->setBackgroundColor(ui::Color::clear());
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    // All six views go straight into the content view; their positions come from
    // updateConstraints, which setNeedsUpdateConstraints requests.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(audioImageView), std::static_pointer_cast<ui::View>(titleLabel),
          std::static_pointer_cast<ui::View>(subTitleLabel), lineView,
          std::static_pointer_cast<ui::View>(arrowIconImageView), std::static_pointer_cast<ui::View>(timeLabel)})
        content->addSubview(view);
    setNeedsUpdateConstraints();
}

FMListCell::~FMListCell() = default;

void FMListCell::setContentWithModel(const std::shared_ptr<FMColumnList>& column, bool hideLine)
{
    // The data source hides the hairline only on the last row.
    lineView->setHidden(hideLine);
    setContentWithOrgModel(column);
}

void FMListCell::setContentWithOrgModel(const std::shared_ptr<FMColumnList>& column)
{
    // A null column clears both texts and shows the fixed date and the default cover.
    fmListInfo = column;
    titleLabel->setText(column ? column->reProgramName() : std::string());
    subTitleLabel->setText(column ? column->resourceTitle() : std::string());
    timeLabel->setText(dateText(column ? column->resourceCreateTime() : std::string()));
    ui::ImageLoader::setImage(*audioImageView, column ? column->img370_370() : std::string(),
                              ui::Image::named("home_pgc_default"));
    // The subtitle's height depends on its new text, so the layout is redone for each model.
    setNeedsUpdateConstraints();
}

void FMListCell::updateConstraints()
{
    ui::TableViewCell::updateConstraints();
    auto content = contentView();
    const double w = AudioSizes::screenWidth();
    const double pt = titleLabel->font().pointSize();
    const double pd = timeLabel->font().pointSize();
    // The text column is the screen width less the left inset, the cover, the gap after it, a gap
    // before the chevron, the chevron and its right inset: w - 3 * s(30) - s(270) - s(24) - s(57).
    const double column = w - 3 * s(30) - s(270) - s(24) - s(57);
    // remakeConstraints replaces the previous set, so repeated updates do not pile up conflicting
    // constraints.
    audioImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(s(30));
        make.top.equalTo(content->topAnchor()).offset(s(51));
        make.width.equalTo(s(270));
        make.height.equalTo(s(270));
    });
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(audioImageView->topAnchor());
        make.left.equalTo(audioImageView->rightAnchor()).offset(s(30));
        make.width.equalTo(column);
        make.height.equalTo(pt);
    });
    const ui::Size measured = GeneralUtils::getTextSizeWithFont(subTitleLabel->font(), static_cast<float>(column), 1e7f,
                                                                subTitleLabel->text());
    // The subtitle may use only what is left of the cover's height after the title, the two s(18)
    // gaps and the date line. That keeps it from reaching the date, which is pinned to the cover's
    // bottom.
    const double room = s(270) - pt - 2 * s(18) - pd;
    subTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel->leftAnchor());
        make.top.equalTo(titleLabel->bottomAnchor()).offset(s(18));
        make.width.equalTo(measured.width);
        make.height.equalTo(std::min(measured.height, room));
    });
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(audioImageView->rightAnchor()).offset(s(30));
        make.bottom.equalTo(audioImageView->bottomAnchor());
        make.width.equalTo(column);
        make.height.equalTo(pd);
    });
    arrowIconImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(s(24));
        make.height.equalTo(s(42));
        make.centerY.equalTo(content->centerYAnchor());
        make.right.equalTo(content->rightAnchor()).offset(-s(57));
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(*this);
        make.left.equalTo(content->leftAnchor()).offset(s(30));
        make.right.equalTo(content->rightAnchor()).offset(-s(30));
        make.height.equalTo(AudioSizes::hairline());
    });
}

// ---- OVFMColumnListViewController ---------------------------------------------------------------

OVFMColumnListViewController::OVFMColumnListViewController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setHidesBottomBarWhenPushed(true);
}

OVFMColumnListViewController::~OVFMColumnListViewController()
{
    // Tasks still pending are cancelled together with the controller.
    cancelRequests();
}

void OVFMColumnListViewController::setBodyModel(const std::shared_ptr<base::Object>& body)
{
    // Anything other than an FMRecommendBody leaves bodyModel null. The title is then empty and no
    // request is sent, because the cid is empty.
    bodyModel = std::dynamic_pointer_cast<FMRecommendBody>(body);
}

void OVFMColumnListViewController::sendActionLogEventType(long event)
{
    OVLogsObject::sendActionLogEventType(static_cast<ActionLogEventType>(event));
}

void OVFMColumnListViewController::noNetworkNotice()
{
    ui::TopMessage::show(kNoNetworkNotice, ui::TopMessageType::Message);
}

void OVFMColumnListViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    initElementView();
}

void OVFMColumnListViewController::initElementView()
{
    auto root = view();
    root->setBackgroundColor(ui::Color::rgba255(246, 246, 246));
    // setBodyModel must have run by now, because both the title and the first request read
    // bodyModel.
    titleLabel()->setText(bodyModel ? bodyModel->cardTitle() : std::string());
    navigationItem()->setTitleView(titleLabel());
    const double w = AudioSizes::screenWidth();
    const double h = AudioSizes::screenHeight();
    auto self = std::static_pointer_cast<OVFMColumnListViewController>(shared_from_this());
    // The table is 64 shorter than the screen and stays hidden until a reply with rows arrives.
    tableView =
        OVTableView::initWithFrame(ui::Rect(0, 0, w, h - 64), std::static_pointer_cast<OVTableRequestDelegate>(self));
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setHidden(true);
    tableView->registerClass<FMListCell>(FMListCell::kIdentifier);
    tableView->setHeaderViewIsHidden(false);
    tableView->setFooterViewIsHidden(false);
    root->addSubview(tableView);
    const ui::Rect placeholder(0, 0, root->frame().width(), root->frame().height() - 64);
    waitingView()->setFrame(placeholder);
    loadFailView()->setFrame(placeholder);
    root->addSubview(waitingView());
    root->addSubview(loadFailView());
    // The first load uses direction 0, which is what shows the waiting view.
    requestFMColumnListWithDirection(0);
}

void OVFMColumnListViewController::requestFMColumnListWithDirection(unsigned direction)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // Without a network, nothing is sent and the default fail view is shown.
        showLoadFailViewForDefault();
        return;
    }
    hiddenLoadFailView();
    const std::string cid = bodyModel ? bodyModel->nodeId() : std::string();
    // With no cid, nothing is requested and the waiting view is never shown.
    if (cid.empty())
        return;
    // Directions 0 and 1 restart at page 1. The footer stops, the generation rises so replies to
    // older requests are dropped, and both pending tasks are cancelled. Direction 2 asks for the
    // next page.
    if (direction == 0 || direction == 1) {
        currentPage = 1;
        if (tableView->footerView)
            tableView->footerView->endRefreshing();
        // A first page replaces whatever is on its way.
        ++m_generation;
        if (auto task = std::move(m_firstTask))
            task->cancel();
        if (auto task = std::move(m_moreTask))
            task->cancel();
    } else {
        currentPage += 1;
    }
    // Only the first load shows the waiting view; pulls keep the table on screen.
    if (direction == 0 && currentPage == 1)
        showWaitingView();
    base::Value parameters = base::Value::object();
    parameters["cid"] = cid;
    // Every parameter is sent as a string. pagenum is the 1-based page, so after two pages a
    // pull-up sends "3".
    parameters["pagenum"] = std::to_string(currentPage);
    parameters["listtype"] = "1";
    std::weak_ptr<OVFMColumnListViewController> weak =
        std::static_pointer_cast<OVFMColumnListViewController>(shared_from_this());
    const unsigned generation = m_generation;
    auto task = CommonNetwork::requestFMColumnList(
        parameters, [weak, generation, direction](CommonNetwork::FMColumnListResult result, int64_t) {
            auto self = weak.lock();
            // A reply from before the latest restart or cancel carries an older generation and is
            // ignored, as is any reply after the controller is gone.
            if (!self || generation != self->m_generation)
                return;
            (direction == 2 ? self->m_moreTask : self->m_firstTask).reset();
            self->afterReply(direction, result);
        });
    (direction == 2 ? m_moreTask : m_firstTask) = std::move(task);
}

void OVFMColumnListViewController::afterReply(
    unsigned direction, const std::variant<std::vector<std::shared_ptr<FMColumnList>>, std::string>& result)
{
    // The waiting view is always hidden first. The header ends for a pull-down reply, and the
    // footer for every other direction.
    hiddenWaitingView();
    if (direction == 1) {
        if (tableView->headerView)
            tableView->headerView->endRefreshing();
    } else if (tableView->footerView) {
        tableView->footerView->endRefreshing();
    }
    if (const auto* rows = std::get_if<std::vector<std::shared_ptr<FMColumnList>>>(&result)) {
        if (!rows->empty()) {
            // Pull-up rows are appended; rows from a first page or a pull-down replace the list.
            if (direction == 2)
                fmColumnArray.insert(fmColumnArray.end(), rows->begin(), rows->end());
            else
                fmColumnArray = *rows;
            tableView->reloadData();
            tableView->setHidden(false);
            return;
        }
        // An empty page means there was nothing more, so the page number steps back. With page 2
        // shown, a pull-up asks for 3, an empty reply returns to 2, and the next pull-up asks for
        // 3 again.
        currentPage = direction == 2 ? currentPage - 1 : 1;
        // If rows are already shown, the footer reports there is no more. An empty first page
        // shows the retry fail view instead.
        if (!fmColumnArray.empty()) {
            tableView->setHidden(false);
            if (tableView->footerView)
                tableView->footerView->endRefreshingWithNoMoreData();
        } else {
            showLoadFailViewForRetry();
            tableView->setHidden(true);
        }
        return;
    }
    const std::string& failure = std::get<std::string>(result);
    currentPage = direction == 2 ? currentPage - 1 : 1;
    // Only NullError and RequestError change the views. Any other failure leaves them as they are,
    // with the page already stepped back.
    if (failure != NetFailure::NullError && failure != NetFailure::RequestError)
        return;
    // A failure keeps any rows already on screen; the fail view shows only when nothing is loaded.
    if (fmColumnArray.empty()) {
        showLoadFailViewForRetry();
        tableView->setHidden(true);
    }
}

void OVFMColumnListViewController::refreshPullingloadData()
{
    // The event is logged whether or not a request follows.
    sendActionLogEventType(kColumnsActionPullRefresh);
    if (DeviceInfo::isNetWorkAvaliable()) {
        requestFMColumnListWithDirection(1);
        return;
    }
    if (tableView->headerView)
        tableView->headerView->endRefreshing();
    // Without a network, the header is ended so the pull-down control stops, and a notice is
    // shown.
    noNetworkNotice();
}

void OVFMColumnListViewController::refreshMoreloadData()
{
    sendActionLogEventType(kColumnsActionPullMore);
    if (DeviceInfo::isNetWorkAvaliable()) {
        requestFMColumnListWithDirection(2);
        return;
    }
    if (tableView->footerView)
        tableView->footerView->endRefreshing();
    noNetworkNotice();
}

void OVFMColumnListViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // A retry reloads from page 1 with the waiting view. Without a network, only the notice shows
    // and the fail view stays.
    if (DeviceInfo::isNetWorkAvaliable())
        requestFMColumnListWithDirection(0);
    else
        noNetworkNotice();
}

int OVFMColumnListViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(fmColumnArray.size());
}

std::shared_ptr<ui::TableViewCell> OVFMColumnListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<FMListCell>(table.dequeueReusableCell(FMListCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<FMListCell>(ui::TableViewCellStyle::Default, FMListCell::kIdentifier);
    const auto row = static_cast<size_t>(indexPath.row);
    // Rows past the end of the array get a null model; the last row hides its hairline.
    cell->setContentWithModel(row < fmColumnArray.size() ? fmColumnArray[row] : nullptr,
                              row + 1 == fmColumnArray.size());
    return cell;
}

double OVFMColumnListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return FMListCell::rowHeight();
}

void OVFMColumnListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    // A row index beyond the array does nothing.
    if (row >= fmColumnArray.size())
        return;
    // The player page gets the row's column, and the card title as its column type.
    auto page = ui::ViewController::make<OVFMPlayerViewController>();
    page->setFromType(1);
    page->setModel(fmColumnArray[row]);
    page->setFmColumnType(bodyModel ? bodyModel->cardTitle() : std::string());
    ViewControllerBase::pushViewController(*this, page, false);
}

void OVFMColumnListViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        if (auto bar = nav->navigationBar()) {
            // Buttons and labels on the navigation bar are raised above its other subviews; then
            // the bar is shown with the same animation flag.
            for (const auto& sub : bar->subviews())
                if (std::dynamic_pointer_cast<ui::Button>(sub) || std::dynamic_pointer_cast<ui::Label>(sub))
                    bar->bringSubviewToFront(sub);
        }
        nav->setNavigationBarHidden(false, animated);
    }
    // The status bar style is set only when the view is in a window.
    if (ui::Window* window = view()->window())
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // isViewShow follows visibility: it is true here and false again in viewWillDisappear.
    isViewShow = true;
}

void OVFMColumnListViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    // The page log starts under the name "fm_more" and is sent in viewWillDisappear.
    OVLogsObject::beginShowPage("fm_more");
}

void OVFMColumnListViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    isViewShow = false;
    OVLogsObject::sendPageLogForOtherPage();
}

void OVFMColumnListViewController::cancelRequests()
{
    // Raising the generation first drops any reply already queued, even for a task that can no
    // longer be cancelled. Moving each task out empties its slot before cancel runs.
    ++m_generation;
    if (auto task = std::move(m_firstTask))
        task->cancel();
    if (auto task = std::move(m_moreTask))
        task->cancel();
}
