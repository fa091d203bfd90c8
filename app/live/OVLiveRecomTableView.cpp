/*
 * Shows the recommended live programmes as a list. Each row holds a "channel | title" heading
 * above a large picture, and a band under the picture with a status tag and the start time. Sizes
 * come from design values on a 1242-pixel canvas, scaled to points. When the list is empty, the
 * table shows one kept placeholder cell with a waiting view or a failure view instead.
 * numberOfRowsInSection records whether the list is empty, and the cell, height, tap and retry
 * methods all read that flag, so their answers depend on the last row count the table asked for.
 * Taps and retries go to `recomLiveDelegate`, which decides what loads or plays.
 */
#include "app/live/OVLiveRecomTableView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringVQValid.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace {

// s(v, o): a design value of the 1242-pixel canvas in points, not rounded.
double recomS(double value, double offset = 0)
{
    return GeneralUtils::autoSaleUIWithValue(value, offset, false);
}

// S(v): the same, rounded up to a whole point.
double recomSR(double value)
{
    return GeneralUtils::autoSaleUIWithValue(value, 0, true);
}

double recomPicBottomSpace()
{
    return OrvelLayoutSize::sizeForKey("LiveRecommendCell_picBottomSpace");
}

double recomTagHeight()
{
    return ViewScreenSizes::pick(12, 11.5, 11.5);
}

double recomTimeHeight()
{
    // The time band is 36 design units plus a per-screen offset.
    return recomS(36, ViewScreenSizes::pick(0, 5, 6));
}

} // namespace

// ---- OVLiveRecommendCell ----

OVLiveRecommendCell::OVLiveRecommendCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(ViewScreenSizes::pick(18, 17, 16)), true));
    titleLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    // The heading can wrap to two lines; the table picks a taller row for programmes whose
    // `lines()` is 2 or more.
    titleLabel->setNumberOfLines(2);
    titleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);

    imgView = std::make_shared<ui::ImageView>();

    statusLabel = std::make_shared<TZLabel>();
    statusLabel->setVerticalAlignment(TZLabel::VerticalAlignmentMiddle);
    statusLabel->setFont(ui::Font::system(9));
    statusLabel->setTextAlignment(ui::TextAlignment::Center);
    statusLabel->setCornerRadius(2);
    statusLabel->setClipsToBounds(true);
    // Stays hidden until showRecommendLiveInfoStatus receives a valid status.
    statusLabel->setHidden(true);

    timeLabel = std::make_shared<TZLabel>();
    timeLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    timeLabel->setFont(ui::Font::system(ViewScreenSizes::pick(12, 11, 11)));
    timeLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
    timeLabel->setTextAlignment(ui::TextAlignment::Left);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));

    auto content = contentView();
    content->addSubview(titleLabel);
    content->addSubview(imgView);
    content->addSubview(statusLabel);
    content->addSubview(timeLabel);
    content->addSubview(lineView);
    // The constraints anchor views to each other, so every view is added to the content before
    // they are built.
    addContraints();
}

OVLiveRecommendCell::~OVLiveRecommendCell() = default;

void OVLiveRecommendCell::addContraints()
{
    auto content = contentView();
    // The picture is pinned to the content bottom with a band of height B left under it for the
    // tag and the time; the heading fills the space above.
    const double B = recomPicBottomSpace();
    imgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(recomS(30));
        make.bottom.equalTo(content->bottomAnchor()).offset(-B);
        // Starting 30 units in, a 1182-unit width ends at 1212 on the 1242 canvas, which leaves
        // the same 30-unit margin on the right.
        make.width.equalTo(recomS(1182));
        make.height.equalTo(recomS(525));
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(recomS(30));
        make.right.equalTo(content->rightAnchor()).offset(-recomS(30));
        make.top.equalTo(content->topAnchor());
        make.bottom.equalTo(imgView->topAnchor());
    });
    // The first layout assumes the tag is shown; updateConstraints corrects this once the status
    // is known.
    layTagAndTime(true);
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(recomS(30));
        make.right.equalTo(content->rightAnchor()).offset(-recomS(30));
        make.bottom.equalTo(content->bottomAnchor());
        make.height.equalTo(ViewScreenSizes::pick(0.3, 0.5, 0.5));
    });
}

// The tag and the time share one centre line in the band under the picture; a hidden tag
// shrinks to a sliver so the time starts at the picture's left edge.
void OVLiveRecommendCell::layTagAndTime(bool tagShown)
{
    const double B = recomPicBottomSpace();
    // Whatever h is, the tag's centre lands B/2 below the picture, so the tag sits mid-band. For
    // example, with B = 20 and h = 12, the top offset is 4 and the centre is at 4 + 6 = 10.
    const double h = tagShown ? recomTagHeight() : recomS(57);
    const double width = tagShown ? OrvelLayoutSize::sizeForKey("LiveTag_width") : 0.1;
    statusLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(imgView->leftAnchor());
        make.top.equalTo(imgView->bottomAnchor()).offset((B - h) / 2);
        make.width.equalTo(width);
        make.height.equalTo(h);
    });
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The time centres on the tag, so both share the band's middle line.
        make.left.equalTo(statusLabel->rightAnchor()).offset(recomS(30));
        make.height.equalTo(recomTimeHeight());
        make.centerY.equalTo(statusLabel->centerYAnchor());
    });
}

void OVLiveRecommendCell::updateConstraints()
{
    // Each pass lays out the tag and time again from the tag's current visibility, which
    // setRecommendInfo may have changed.
    ui::TableViewCell::updateConstraints();
    auto content = contentView();
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(recomS(30));
        make.right.equalTo(content->rightAnchor()).offset(-recomS(30));
        make.top.equalTo(content->topAnchor());
        make.bottom.equalTo(imgView->topAnchor());
    });
    layTagAndTime(!statusLabel->isHidden());
}

void OVLiveRecommendCell::setRecommendInfo(const std::shared_ptr<OVLiveRecommendInfo>& info)
{
    // The same info object returns early, so nothing in the row is refreshed, not even the "今天"
    // time.
    if (info == m_recommendInfo)
        return;
    m_recommendInfo = info;
    const std::string channelName = info ? info->channelName() : std::string();
    const std::string title = info ? info->title() : std::string();
    const bool hasName = StringVQValid::isValid(channelName);
    const bool hasTitle = StringVQValid::isValid(title);
    // The pieces are joined only when both are valid. For example, name "A" with title "B" gives
    // "A | B"; with only one of them, that one is shown alone.
    if (hasName && hasTitle)
        titleLabel->setText(channelName + " | " + title);
    else if (hasTitle)
        titleLabel->setText(title);
    else if (hasName)
        titleLabel->setText(channelName);
    else
        titleLabel->setText("");

    const std::string date = info ? info->channelDate() : std::string();
    // An empty date, or one that cannot be parsed, hides the time label.
    const auto shown = date.empty() ? std::nullopt : getShowTime(date);
    timeLabel->setHidden(!shown);
    timeLabel->setText(shown.value_or(""));

    showRecommendLiveInfoStatus(info ? info->status() : std::string());
    ui::ImageLoader::setImage(*imgView, info ? info->image() : std::string(), ui::Image::named("live_pic_default"));
    // The tag may have appeared or gone, so the band layout is redone in the next constraint pass.
    setNeedsUpdateConstraints();
}

std::optional<std::string> OVLiveRecommendCell::getShowTime(const std::optional<std::string>& date)
{
    if (!date)
        return std::nullopt;
    const std::string& text = *date;
    // The publisher's today: the corrected clock at UTC+8.
    const std::string today = base::formatDate(GeneralUtils::currentTimeStamp() + 28800, "yyyy-MM-dd", "UTC");
    const bool dashes = text.find('-') != std::string::npos;
    // Dates with dashes and dates with slashes are both parsed; any other form fails and gives no
    // time.
    const auto moment = base::parseDate(text, dashes ? "yyyy-MM-dd HH:mm:ss" : "yyyy/MM/dd HH:mm:ss");
    if (!moment)
        return std::nullopt;
    // The first ten characters are compared with today's yyyy-MM-dd, so a slash-form date never
    // matches and always takes the month-and-day format.
    if (text.size() >= 10 && text.compare(0, 10, today) == 0)
        return "今天 " + base::formatDate(*moment, "HH:mm");
    return base::formatDate(*moment, "MM月dd日 HH:mm");
}

void OVLiveRecommendCell::showRecommendLiveInfoStatus(const std::string& status)
{
    if (StringVQValid::isValid(status)) {
        statusLabel->setHidden(false);
        // The tag's text and look come from the shared live-tag helper.
        GeneralUtils::commonSetLiveTagLabel(statusLabel, status);
    } else {
        statusLabel->setHidden(true);
    }
}

// ---- OVLiveNoRecommendCell ----

OVLiveNoRecommendCell::OVLiveNoRecommendCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());
    loadFailView = std::make_shared<OVLoadDataFailView>();
    loadFailView->setTag(1002);
    loadFailView->setFailStyle(1);
    watiView = std::make_shared<OVWaitingView>();
    watiView->setHidden(true);
    for (const std::shared_ptr<ui::View>& face :
         {std::static_pointer_cast<ui::View>(loadFailView), std::static_pointer_cast<ui::View>(watiView)}) {
        content->addSubview(face);
        face->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*content); });
    }
}

OVLiveNoRecommendCell::~OVLiveNoRecommendCell() = default;

void OVLiveNoRecommendCell::setRequestState(unsigned state)
{
    m_requestState = state;
    watiView->setHidden(true);
    loadFailView->setHidden(true);
    // States 0 and 1 show the waiting view and 2 shows the failure view. Any other value leaves
    // both hidden.
    if (state == 0 || state == 1)
        watiView->setHidden(false);
    else if (state == 2)
        loadFailView->setHidden(false);
}

// ---- OVLiveRecomTableView ----

std::shared_ptr<OVLiveRecomTableView> OVLiveRecomTableView::initWithFrame(
    const ui::Rect& frame, ui::TableViewStyle style, const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto table = std::make_shared<OVLiveRecomTableView>(frame, style);
    // Both the pull-to-refresh header and the pull-for-more footer report to the same request
    // delegate.
    table->addHeaderRefreshViewWithTableRequestDelegate(delegate);
    table->addFooterPullMoreViewWithTableRequestDelegate(delegate);
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The background view may be absent, so the table's own colour is set as well.
    if (auto background = table->backgroundView())
        background->setBackgroundColor(listGrey());
    table->setBackgroundColor(listGrey());
    table->setHeaderViewIsHidden(true);
    table->registerClass<OVLiveRecommendCell>(kCellIdentifier);
    return table;
}

OVLiveRecomTableView::OVLiveRecomTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : OVTableView(frame, style)
{
}

OVLiveRecomTableView::~OVLiveRecomTableView() = default;

double OVLiveRecomTableView::oneLineHeight()
{
    // Row heights are 731 and 808 design units, rounded up to whole points; the second line of the
    // heading gets 77 units more.
    return recomSR(731);
}

double OVLiveRecomTableView::twoLineHeight()
{
    return recomSR(808);
}

std::shared_ptr<OVLiveNoRecommendCell> OVLiveRecomTableView::noRecommendCell()
{
    // The placeholder is built once and never dequeued, so the same object is returned on every
    // reload. Its retry button reports to this table, which requires the table to be held by a
    // shared_ptr.
    if (!m_noRecommendCell) {
        m_noRecommendCell =
            std::make_shared<OVLiveNoRecommendCell>(ui::TableViewCellStyle::Default, kNoRecommendIdentifier);
        m_noRecommendCell->loadFailView->loadFailDelegate =
            std::dynamic_pointer_cast<OVLoadDataFailViewDelegate>(shared_from_this());
    }
    return m_noRecommendCell;
}

void OVLiveRecomTableView::showNoRecommendCellWaitingView()
{
    noRecommendCell()->setRequestState(1);
}

void OVLiveRecomTableView::showNoRecommendCellFailDefaultView()
{
    auto cell = noRecommendCell();
    cell->setRequestState(2);
    // Style 0 is the default failure look and style 1 the retry look; the cell itself starts with
    // style 1.
    cell->loadFailView->setFailStyle(0);
}

void OVLiveRecomTableView::showNoRecommendCellFailRetryView()
{
    auto cell = noRecommendCell();
    cell->setRequestState(2);
    cell->loadFailView->setFailStyle(1);
}

void OVLiveRecomTableView::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // A retry counts only while the placeholder is what the table shows.
    if (!m_noRecommendInfo)
        return;
    if (auto delegate = recomLiveDelegate.lock())
        delegate->refreshRecommendLiveInfoForOVLiveRecomTableView(*this);
}

int OVLiveRecomTableView::numberOfRowsInSection(ui::TableView&, int)
{
    // The empty-list flag is refreshed here on every row count and read by the other table
    // methods. If `m_infos` changes without a reload, the flag is stale until the next reload.
    m_noRecommendInfo = m_infos.empty();
    return m_noRecommendInfo ? 1 : static_cast<int>(m_infos.size());
}

std::shared_ptr<ui::TableViewCell> OVLiveRecomTableView::cellForRowAtIndexPath(ui::TableView& view,
                                                                               const ui::IndexPath& indexPath)
{
    // The placeholder is returned for any row while the list is empty.
    if (m_noRecommendInfo)
        return noRecommendCell();
    auto cell = std::dynamic_pointer_cast<OVLiveRecommendCell>(view.dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<OVLiveRecommendCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->setRecommendInfo(row < m_infos.size() ? m_infos[row] : nullptr);
    return cell;
}

double OVLiveRecomTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (m_noRecommendInfo)
        return oneLineHeight();
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the end, or a null entry, gets the one-line height.
    if (row >= m_infos.size() || !m_infos[row])
        return oneLineHeight();
    return m_infos[row]->lines() >= 2 ? twoLineHeight() : oneLineHeight();
}

std::shared_ptr<ui::View> OVLiveRecomTableView::viewForHeaderInSection(ui::TableView&, int)
{
    return std::make_shared<ui::View>(
        ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), OrvelLayoutSize::sizeForKey("Live_channel_line_height")));
}

double OVLiveRecomTableView::heightForHeaderInSection(ui::TableView&, int)
{
    return OrvelLayoutSize::sizeForKey("Live_channel_line_height");
}

double OVLiveRecomTableView::heightForFooterInSection(ui::TableView&, int)
{
    return 0.01;
}

void OVLiveRecomTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Without a delegate, taps are ignored. A tap on the placeholder asks for a refresh, the same
    // as its retry button; any other tap reports the row.
    auto delegate = recomLiveDelegate.lock();
    if (!delegate)
        return;
    if (m_noRecommendInfo)
        delegate->refreshRecommendLiveInfoForOVLiveRecomTableView(*this);
    else
        delegate->liveRecomTableView(*this, indexPath);
}
