/*
 * A table that is its own data source and delegate and shows the topic's sections, one per
 * sub-topic, each a list of videos and ads. Each row's kind is chosen by the item's runtime type:
 * a large ad, any other ad, or otherwise a video row. The list also shows a description header, a
 * header for each titled section and one marked row, and passes taps to topicDelegate. Tables are
 * made through initWithFrame so the data source and delegate are set.
 */
#include "app/playing/OVTopicTableView.h"

#include "app/api/CommonNetwork.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/cells/RuradUdadiADCell.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/OVTopicDetailInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/playing/DetailViewParts.h"
#include "app/playing/OVTopicTableHeadView.h"
#include "app/playing/OVTopicTableSectionView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// Only these two show types count as large; any other ad uses the normal ad cell and the
// line-based height.
bool topicTableIsLargeAd(const ADNormalInfo& ad)
{
    const std::string kind = ad.showType();
    return kind == "large" || kind == "videolarge";
}

} // namespace

std::vector<std::shared_ptr<OVTopicSection>> OVTopicSection::sectionsOf(const OVTopicDetailInfo& detail)
{
    std::vector<std::shared_ptr<OVTopicSection>> sections;
    for (const auto& sub : detail.subTopicList) {
        // Null sub-topics are skipped, so section indices count only the non-null ones.
        if (!sub)
            continue;
        auto section = std::make_shared<OVTopicSection>();
        section->subId = sub->subId;
        section->subTitle = sub->subTitle;
        // The section gets its own vector holding the same item pointers.
        section->detailList.assign(sub->detailList.begin(), sub->detailList.end());
        sections.push_back(std::move(section));
    }
    return sections;
}

std::shared_ptr<OVTopicTableView> OVTopicTableView::initWithFrame(const ui::Rect& frame, ui::TableViewStyle style)
{
    // Wiring is done after make_shared because it needs a shared_ptr to the table itself.
    auto table = std::make_shared<OVTopicTableView>(frame, style);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    return table;
}

OVTopicTableView::OVTopicTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style)
{
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Video cells come from this factory, which takes each new cell's button off when the cell is
    // created.
    registerClass(kVideoCellIdentifier, [](const std::string& id) {
        auto cell = std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, id);
        // The list's rows have no menu.
        if (cell->cellButton)
            cell->cellButton->removeFromSuperview();
        return cell;
    });
    registerClass<RuradUdadiADCell>(kLargeAdCellIdentifier);
    registerClass<OrvelADNormalCell>(kAdCellIdentifier);
}

OVTopicTableView::~OVTopicTableView() = default;

// ---- header ------------------------------------------------------------------------------

std::shared_ptr<OVTopicTableHeadView> OVTopicTableView::topicHeadView()
{
    // Made on first use and reused afterwards.
    if (!m_topicHeadView)
        m_topicHeadView = std::make_shared<OVTopicTableHeadView>();
    return m_topicHeadView;
}

void OVTopicTableView::showTopicTableHeadViewWithDesc(const std::string& desc)
{
    auto head = topicHeadView();
    // An empty description gives a zero-height header.
    const double height = OVTopicTableHeadView::getTopicHeadHeightWithDesc(desc);
    head->setFrame(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), height));
    head->setDescString(desc);
    // Installed anew so that the list lays out the new height.
    setTableHeaderView(nullptr);
    setTableHeaderView(head);
}

// ---- the mark ----------------------------------------------------------------------------

const OVTopicSection* OVTopicTableView::sectionAt(int section) const
{
    // Negative or past-the-end sections give nullptr; every row lookup goes through here, so bad
    // paths yield no item and zero rows.
    if (section < 0 || static_cast<size_t>(section) >= topicListArray.size())
        return nullptr;
    return topicListArray[static_cast<size_t>(section)].get();
}

bool OVTopicTableView::exists(const ui::IndexPath& indexPath) const
{
    const OVTopicSection* section = sectionAt(indexPath.section);
    return section && indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < section->detailList.size();
}

std::shared_ptr<base::Object> OVTopicTableView::objectAt(const ui::IndexPath& indexPath) const
{
    if (!exists(indexPath))
        return nullptr;
    return sectionAt(indexPath.section)->detailList[static_cast<size_t>(indexPath.row)];
}

void OVTopicTableView::setFocusIndexPath(const ui::IndexPath& indexPath)
{
    // Setting the same path again changes nothing, lastFocusIndexPath included.
    if (indexPath == m_focusIndexPath)
        return;
    lastFocusIndexPath = m_focusIndexPath;
    m_focusIndexPath = indexPath;
    // A path the rows have since lost cannot be reloaded on its own.
    if (exists(lastFocusIndexPath) && exists(m_focusIndexPath))
        reloadRows({lastFocusIndexPath, m_focusIndexPath}, ui::TableViewRowAnimation::None);
    else
        reloadData();
}

// ---- rows --------------------------------------------------------------------------------

int OVTopicTableView::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(topicListArray.size());
}

int OVTopicTableView::numberOfRowsInSection(ui::TableView&, int section)
{
    const OVTopicSection* entry = sectionAt(section);
    return entry ? static_cast<int>(entry->detailList.size()) : 0;
}

void OVTopicTableView::countAdShown(const std::shared_ptr<ADNormalInfo>& ad)
{
    // isSended lets the first report go out once per ad object; the page-view report, the count
    // and the impression are recorded every time a cell is built for the ad, and that happens
    // again on each reload or scroll back into view.
    if (!ad->isSended) {
        ad->isSended = true;
        CommonNetwork::sendWirelessADwithAdobject(ad);
    }
    CommonNetwork::sendWirelessADPvurlWithAdobject(ad);
    ADCount::saveAdCount(ad->adId(), ADCount::kInfo, "", 0, false);
    ADServiceImpress::saveAdServiceImpress(ad->adId(), ad->adPositionId());
}

std::shared_ptr<ui::TableViewCell> OVTopicTableView::cellForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath& indexPath)
{
    auto item = objectAt(indexPath);
    if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item)) {
        countAdShown(ad);
        if (topicTableIsLargeAd(*ad)) {
            auto cell = std::static_pointer_cast<RuradUdadiADCell>(dequeueReusableCell(kLargeAdCellIdentifier));
            // The large ad cell is put in its non-picture mode before the ad is set.
            cell->setIsPicture(false);
            cell->setContentWithAdInfo(ad, false, 0);
            return cell;
        }
        auto cell = std::static_pointer_cast<OrvelADNormalCell>(dequeueReusableCell(kAdCellIdentifier));
        cell->setContentWithAdInfo(ad, false);
        return cell;
    }
    auto cell = std::static_pointer_cast<OrvelNormalCell>(dequeueReusableCell(kVideoCellIdentifier));
    cell->setTopicObjectModel(item);
    // Hidden on every fill, whether the cell is new or reused.
    if (cell->cellButton)
        cell->cellButton->setHidden(true);
    // Set on every fill, so a reused cell drops an old mark unless this row is the marked one.
    cell->setIsFocus(indexPath == m_focusIndexPath);
    return cell;
}

double OVTopicTableView::largeAdHeight()
{
    // One of three heights, chosen by ViewScreenSizes::pick.
    return ViewScreenSizes::pick(127, 117, 103);
}

double OVTopicTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto item = objectAt(indexPath);
    // Items of other types, or videos with no line count, stay at 0 lines and get the normal
    // height.
    long lines = 0;
    if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item)) {
        if (topicTableIsLargeAd(*ad)) {
            cellHg = largeAdHeight();
            return cellHg;
        }
        lines = ad->lines;
    } else if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item)) {
        lines = static_cast<long>(video->lines().value_or(0));
    }
    // For example, a video of 2 lines takes NormalCell_height and one of 3 takes
    // NormalCell_height_more; cellHg keeps the last height worked out.
    cellHg = DetailViewParts::key(lines < 3 ? "NormalCell_height" : "NormalCell_height_more");
    return cellHg;
}

// ---- section headers ---------------------------------------------------------------------

double OVTopicTableView::heightForHeaderInSection(ui::TableView&, int section)
{
    const OVTopicSection* entry = sectionAt(section);
    // Sections with an empty title get no header and zero height, matching viewForHeaderInSection.
    if (!entry || entry->subTitle.empty())
        return 0;
    // Read once and cached; a key that yields 0 is read again on each call.
    if (sectionhdHg == 0)
        sectionhdHg = DetailViewParts::key("player_topic_sechg");
    return sectionhdHg;
}

std::shared_ptr<ui::View> OVTopicTableView::viewForHeaderInSection(ui::TableView&, int section)
{
    const OVTopicSection* entry = sectionAt(section);
    if (!entry || entry->subTitle.empty())
        return nullptr;
    auto header = std::make_shared<OVTopicTableSectionView>(
        ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), DetailViewParts::key("player_topic_sechg")));
    header->titleLabel->setText(entry->subTitle);
    return header;
}

void OVTopicTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // The delegate is held weakly; once it is gone, taps are ignored.
    if (auto delegate = topicDelegate.lock())
        delegate->topicTableView(*this, indexPath);
}
