/*
 * Builds the search result list as a table that is its own data source and delegate. It reads
 * sections from resultData and their titles from sectionTitles, and resultType decides what
 * sections 0 and 1 hold. Account rows are OVSearchWemediaCell cells whose follow and detail
 * buttons carry tags built from the row; the tap handlers turn a tag back into an index into
 * accounts() and pass that account to searchDelegate. Video rows use OrvelNormalCell, and the
 * single no-video row of WeMediaOnly is sized to fill the rest of the screen. The page must set
 * titles, data and type together before reloadData, since the section count comes from
 * sectionTitles alone.
 */
#include "app/search/OVSearchResultTableView.h"

#include <limits>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/search/OVResultNoView.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace SearchLook;

namespace {

// Shown in the account picture until its headPic loads, and kept when the account has none.
constexpr const char* kHeadPlaceholder = "home_pgc_default";
// Taken off the screen height when the placeholder row is sized to fill what is left.
constexpr double kTableBars = 64;
// The foot of a section without a visible gap.
constexpr double kNoFootHeight = 0.1;

} // namespace

// ---- the account row -------------------------------------------------------------------------

OVSearchWemediaCell::OVSearchWemediaCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // Rows do not highlight when tapped; the clear detailButton lying over the row takes the tap
    // instead.
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // One value sets both width and height of the picture, and half of it as corner radius, with
    // clipping, makes the picture a circle.
    const double side = key("search_wemedia_imghgWidth");

    weMdeiaImgView = std::make_shared<ui::ImageView>(ui::Image::named(kHeadPlaceholder));
    weMdeiaImgView->setCornerRadius(side / 2);
    weMdeiaImgView->setClipsToBounds(true);

    weTitleLabel = std::make_shared<ui::Label>();
    weTitleLabel->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 16 : 14, false));
    weTitleLabel->setTextColor(rgb(38, 38, 38));
    weTitleLabel->setTextAlignment(ui::TextAlignment::Left);

    followLablel = std::make_shared<ui::Label>();
    followLablel->setNumberOfLines(1);
    followLablel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    followLablel->setBackgroundColor(ui::Color::clear());
    followLablel->setTextColor(rgb(153, 153, 153));
    followLablel->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 12 : 11, false));

    followButton = std::make_shared<ui::Button>(ui::Rect(), ui::ButtonType::Custom);
    followButton->setImage(ui::Image::named("search_wemida_unfollow"), ui::ControlStateNormal);
    followButton->setImage(ui::Image::named("search_wemida_follow"), ui::ControlStateSelected);

    detailButton = std::make_shared<ui::Button>(ui::Rect(), ui::ButtonType::Custom);
    detailButton->setBackgroundColor(ui::Color::clear());

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(rgb(226, 226, 226));

    // All six views go into contentView before any constraint is made, because the constraints
    // below relate them to one another and to contentView.
    auto content = contentView();
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{weMdeiaImgView, weTitleLabel, followLablel,
                                                                          followButton, detailButton, lineView})
        content->addSubview(v);

    // The name ends s above the vertical centre and the count starts s below it, so the two lines
    // sit as a centred pair beside the picture.
    const double p = key("player_view_hsp");
    const double s = key("search_wemedia_titleSpace");
    weMdeiaImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*content).offset(p);
        make.centerY.equalTo(*content);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    followButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-p);
        make.centerY.equalTo(*content);
        make.width.equalTo(key("search_wemedia_followWidth"));
        make.height.equalTo(key("search_wemedia_followHeight"));
    });
    weTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(weMdeiaImgView->rightAnchor()).offset(p);
        make.bottom.equalTo(content->centerYAnchor()).offset(-s);
        make.right.equalTo(followButton->leftAnchor()).offset(-p);
        // The height follows the font's point size, so the larger font on isPlus() devices gets a
        // taller label.
        make.height.equalTo(weTitleLabel->font().pointSize());
    });
    layCountAndDetail();
    // A hairline along the bottom, inset by p on both sides like the picture.
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*content).offset(p);
        make.right.equalTo(*content).offset(-p);
        make.bottom.equalTo(*content);
        make.height.equalTo(isPlus() ? 0.3 : 0.5);
    });
}

OVSearchWemediaCell::~OVSearchWemediaCell() = default;

// Shared by the constructor and updateConstraints. The count follows the title's left edge, and
// the detail button spans the full height from the picture to the follow button, so it lies over
// the picture, the name and the count.
void OVSearchWemediaCell::layCountAndDetail()
{
    auto content = contentView();
    const double p = key("player_view_hsp");
    const double s = key("search_wemedia_titleSpace");
    followLablel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content->centerYAnchor()).offset(s);
        make.left.equalTo(weTitleLabel->leftAnchor());
        make.right.equalTo(followButton->leftAnchor()).offset(-p);
        make.height.equalTo(followLablel->font().pointSize());
    });
    detailButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(weMdeiaImgView->leftAnchor());
        make.right.equalTo(followButton->leftAnchor());
        make.top.equalTo(*content);
        make.bottom.equalTo(*content);
    });
}

// Each constraint pass measures the title at one line height and an unbounded width. The name
// label then takes the width of its text instead of stretching to the follow button.
// setWeMediaInfo asks for this pass after every new name.
void OVSearchWemediaCell::updateConstraints()
{
    ui::TableViewCell::updateConstraints();
    auto content = contentView();
    const double p = key("player_view_hsp");
    const double s = key("search_wemedia_titleSpace");
    const double lineHeight = isPlus() ? 18 : isTwoTimesClass() ? 17 : 16;
    const ui::Size size = GeneralUtils::getTextSizeWithFont(weTitleLabel->font(), std::numeric_limits<float>::max(),
                                                            float(lineHeight), weTitleLabel->text());
    weTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(weMdeiaImgView->rightAnchor()).offset(p);
        make.bottom.equalTo(content->centerYAnchor()).offset(-s);
        make.width.equalTo(size.width);
        make.height.equalTo(size.height);
    });
    layCountAndDetail();
}

// The tags let one handler on the table find the row. With at most three rows shown, follow tags
// run 10 to 12 and detail tags 100 to 102, so the two ranges never meet.
void OVSearchWemediaCell::setRow(long row)
{
    m_row = row;
    followButton->setTag(row + kFollowTagBase);
    detailButton->setTag(row + kDetailTagBase);
}

// A null info clears the picture, name and count and leaves the button unselected. followed() is a
// number, and any non-zero value shows the followed image.
void OVSearchWemediaCell::setWeMediaInfo(const std::shared_ptr<OVWeMediaInfo>& info)
{
    m_weMediaInfo = info;
    ui::ImageLoader::setImage(*weMdeiaImgView, info ? info->headPic() : std::string(),
                              ui::Image::named(kHeadPlaceholder));
    weTitleLabel->setText(info ? info->name() : std::string());
    followButton->setSelected(info && info->followed() != 0);
    // a count that formats to nothing ("0") shows no line rather than a bare "人订阅"
    const std::string count = GeneralUtils::changeStyleWithPlayCount(info ? info->followNo() : std::string());
    followLablel->setText(count.empty() ? std::string() : count + "人订阅");
    followLablel->setHidden(count.empty());
    // A new name needs a newly measured width, which updateConstraints provides.
    setNeedsUpdateConstraints();
}

// ---- the table -------------------------------------------------------------------------------

std::shared_ptr<OVSearchResultTableView> OVSearchResultTableView::initWithFrame(
    const ui::Rect& frame, ui::TableViewStyle style, const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    // The table hands itself out as its own data source and delegate, so it must be owned by a
    // shared_ptr from the start.
    auto table = std::make_shared<OVSearchResultTableView>(frame, style);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Both refresh views report to the delegate passed in.
    table->addHeaderRefreshViewWithTableRequestDelegate(delegate);
    table->addFooterPullMoreViewWithTableRequestDelegate(delegate);
    table->setBackgroundColor(listGrey());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    // only the load-more footer: no pull-down refresh of a search
    table->setHeaderViewIsHidden(true);
    return table;
}

OVSearchResultTableView::OVSearchResultTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : OVTableView(frame, style)
{
}

OVSearchResultTableView::~OVSearchResultTableView() = default;

// Section 0 holds accounts only for types 0 and 1; for VideosOnly it holds the videos.
bool OVSearchResultTableView::isAccountSection(int section) const
{
    return section == 0 && (resultType == WeMediaAndVideos || resultType == WeMediaOnly);
}

// Only WeMediaOnly has a second section holding the one no-video entry instead of videos.
bool OVSearchResultTableView::isPlaceholderSection(int section) const
{
    return section == 1 && resultType == WeMediaOnly;
}

size_t OVSearchResultTableView::entryCount(int section) const
{
    // A section past the end of resultData counts as empty. A sectionTitles longer than resultData
    // therefore yields empty sections rather than an out-of-range read.
    if (section < 0 || size_t(section) >= resultData.size())
        return 0;
    // Counts the entries whatever the section holds: accounts, videos or strings.
    return std::visit([](const auto& list) { return list.size(); }, resultData[size_t(section)]);
}

std::vector<std::shared_ptr<OVWeMediaInfo>> OVSearchResultTableView::accounts() const
{
    if (resultData.empty())
        return {};
    // Empty when section 0 holds videos, as in VideosOnly; the tag handlers then find nothing to
    // act on.
    if (auto list = std::get_if<std::vector<std::shared_ptr<OVWeMediaInfo>>>(&resultData[0]))
        return *list;
    return {};
}

std::shared_ptr<OVSearchVideo> OVSearchResultTableView::videoAt(int section, int row) const
{
    if (section < 0 || size_t(section) >= resultData.size() || row < 0)
        return nullptr;
    // Null for a section holding accounts or the no-video text, and for a row beyond the list.
    auto list = std::get_if<std::vector<std::shared_ptr<OVSearchVideo>>>(&resultData[size_t(section)]);
    if (!list || size_t(row) >= list->size())
        return nullptr;
    return (*list)[size_t(row)];
}

int OVSearchResultTableView::numberOfSectionsInTableView(ui::TableView&)
{
    // The section count comes from the titles alone; resultData is read per section and may be
    // shorter.
    return int(sectionTitles.size());
}

int OVSearchResultTableView::numberOfRowsInSection(ui::TableView&, int section)
{
    // The no-video section always shows one row, whatever its list holds.
    if (isPlaceholderSection(section))
        return 1;
    const size_t n = entryCount(section);
    if (isAccountSection(section)) {
        // viewForHeaderInSection reads this flag: the "全部" button shows from three accounts on,
        // while at most three rows are listed. With 2 accounts the flag is false and 2 rows show;
        // with 7 it is true and 3 rows show.
        showAllWemediaButton = n >= kShownAccounts;
        return int(std::min(n, kShownAccounts));
    }
    return int(n);
}

std::shared_ptr<ui::TableViewCell> OVSearchResultTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath)
{
    const int section = indexPath.section;
    const int row = indexPath.row;
    if (isAccountSection(section)) {
        auto cell = std::dynamic_pointer_cast<OVSearchWemediaCell>(
            tableView.dequeueReusableCell(OVSearchWemediaCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<OVSearchWemediaCell>();
        auto list = accounts();
        // A row past the account list gets null, which blanks the cell.
        cell->setWeMediaInfo(row >= 0 && size_t(row) < list.size() ? list[size_t(row)] : nullptr);
        cell->setRow(row);
        // The button targets hold only a weak reference, so the cells do not keep the table alive,
        // and a tap after the table is gone does nothing.
        std::weak_ptr<base::Object> weak = weak_from_this();
        // set again on reuse: one target each
        cell->detailButton->removeAllTargets();
        cell->detailButton->addTarget(
            [weak](ui::Control& sender) {
                // The target receives its sender as a Control; only a Button is passed on, because
                // the handlers read its tag.
                auto table = std::dynamic_pointer_cast<OVSearchResultTableView>(weak.lock());
                if (auto* button = dynamic_cast<ui::Button*>(&sender); table && button)
                    table->showSearchWemediaDetailInfo(*button);
            },
            ui::ControlEventTouchUpInside);
        cell->followButton->removeAllTargets();
        cell->followButton->addTarget(
            [weak](ui::Control& sender) {
                auto table = std::dynamic_pointer_cast<OVSearchResultTableView>(weak.lock());
                if (auto* button = dynamic_cast<ui::Button*>(&sender); table && button)
                    table->subscribeWemediasAction(*button);
            },
            ui::ControlEventTouchUpInside);
        return cell;
    }
    if (isPlaceholderSection(section)) {
        auto cell = tableView.dequeueReusableCell(OVSearchNoResultCell::kReuseIdentifier);
        // The no-video row is a plain OVSearchNoResultCell with no data to set.
        if (!cell)
            cell = std::make_shared<OVSearchNoResultCell>();
        return cell;
    }
    // Every other section is a video section. A dequeued cell of another class casts to null, and
    // a new one is made.
    auto cell = std::dynamic_pointer_cast<OrvelNormalCell>(tableView.dequeueReusableCell(kVideoCellIdentifier));
    if (!cell) {
        cell = std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, kVideoCellIdentifier);
        // the row itself takes the tap
        if (cell->cellButton)
            cell->cellButton->removeFromSuperview();
    }
    // A null video from videoAt is handed to the cell as it is.
    cell->setSearchVideoModel(videoAt(section, row));
    return cell;
}

double OVSearchResultTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Any type above VideosOnly gives every row zero height.
    if (resultType > VideosOnly)
        return 0;
    if (isAccountSection(indexPath.section))
        return key("search_wemedia_cellhegiht");
    // Fills the screen left below the bars, both section heads, the account foot and the shown
    // account rows. With 5 accounts, shown is 3, so three account row heights are taken off.
    if (isPlaceholderSection(indexPath.section)) {
        const double shown = double(std::min(entryCount(0), kShownAccounts));
        return screenH() - kTableBars - 2 * key("search_result_headHeight") - key("search_result_footHeight")
            - key("search_wemedia_cellhegiht") * shown;
    }
    auto video = videoAt(indexPath.section, indexPath.row);
    // A video without lines counts as 0 and gets the normal height; three lines or more get the
    // taller one.
    const int64_t lines = video && video->lines ? *video->lines : 0;
    return key(lines < 3 ? "NormalCell_height" : "NormalCell_height_more");
}

double OVSearchResultTableView::heightForHeaderInSection(ui::TableView&, int)
{
    return key("search_result_headHeight");
}

double OVSearchResultTableView::heightForFooterInSection(ui::TableView&, int section)
{
    // Only the account section has a visible foot; every other section gets kNoFootHeight.
    return isAccountSection(section) ? key("search_result_footHeight") : kNoFootHeight;
}

std::shared_ptr<ui::View> OVSearchResultTableView::viewForHeaderInSection(ui::TableView&, int section)
{
    // A new head is made on every call, so the "全部" target goes onto a fresh button each time and
    // targets never pile up.
    auto head = std::make_shared<OVSectionHeadView>(ui::Rect());
    head->setSectionTitle(section >= 0 && size_t(section) < sectionTitles.size() ? sectionTitles[size_t(section)]
                                                                                 : std::string());
    head->setShowSeparterLine(true);
    head->setHeadVertical(OVSectionHeadView::Centre);
    if (isAccountSection(section)) {
        head->setRightText(std::string("全部"));
        std::weak_ptr<base::Object> weak = weak_from_this();
        head->rightButton()->addTarget(
            [weak](ui::Control&) {
                if (auto table = std::dynamic_pointer_cast<OVSearchResultTableView>(weak.lock()))
                    table->showAllSearchSubsribeAction();
            },
            ui::ControlEventTouchUpInside);
        // Relies on the showAllWemediaButton value set by the last numberOfRowsInSection call.
        head->setSectionType(showAllWemediaButton ? OVSectionHeadView::TextButton : OVSectionHeadView::Nothing);
    } else {
        head->setSectionType(OVSectionHeadView::Nothing);
    }
    return head;
}

std::shared_ptr<ui::View> OVSearchResultTableView::viewForFooterInSection(ui::TableView&, int)
{
    // Every section gets the same grey foot; its height comes from heightForFooterInSection.
    auto foot = std::make_shared<ui::View>();
    foot->setBackgroundColor(rgb(238, 238, 238));
    return foot;
}

void OVSearchResultTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    std::shared_ptr<OVSearchVideo> video;
    // Only video rows select: section 1 in WeMediaAndVideos, or any section in VideosOnly. Account
    // rows act through their buttons, and the no-video row is ignored.
    if (resultType == VideosOnly || (resultType == WeMediaAndVideos && indexPath.section == 1))
        video = videoAt(indexPath.section, indexPath.row);
    if (!video)
        return;
    if (auto delegate = searchDelegate.lock())
        delegate->searchResultTableViewDidselectCellForOVSearchVideo(*this, video);
}

void OVSearchResultTableView::showAllSearchSubsribeAction()
{
    if (auto delegate = searchDelegate.lock())
        delegate->showAllSearchWeMediaInfosBySearchResultTableView(*this);
}

void OVSearchResultTableView::showSearchWemediaDetailInfo(ui::Button& button)
{
    auto list = accounts();
    // Recovers the row from the tag setRow gave it. An index outside the current accounts, as
    // after the data has changed, is dropped.
    const long index = button.tag() - OVSearchWemediaCell::kDetailTagBase;
    if (index < 0 || size_t(index) >= list.size())
        return;
    if (auto delegate = searchDelegate.lock())
        delegate->searchResultTableViewShowSearchWemediaDetailInfo(*this, list[size_t(index)]);
}

void OVSearchResultTableView::subscribeWemediasAction(ui::Button& button)
{
    auto list = accounts();
    // Same recovery as the detail button, using the follow tag base.
    const long index = button.tag() - OVSearchWemediaCell::kFollowTagBase;
    if (index < 0 || size_t(index) >= list.size())
        return;
    if (auto delegate = searchDelegate.lock())
        delegate->searchResultTableViewSubscribeSearchWemediaInfo(*this, list[size_t(index)]);
}
