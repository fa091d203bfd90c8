/*
 * A two-section list under the detail player: section 0 holds the related videos and ads, section
 * 1 the comments, with the head view as the table header. numberOfRowsInSection sets the fail
 * flags, the fail-cell pointers and showVideoSum, which the cell, height and scroll handlers then
 * read, so it has to run first in each reload. The reload flags are set only around the list's own
 * reloadData calls, and while any of them is set willDisplayCell counts no ad. Taps, scrolls,
 * comment actions and load-more requests go to the page through pageDelegate.
 */
#include "app/playing/OVVodTableView.h"

#include "app/api/CommonNetwork.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/OVCommentInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodCommentFailCell.h"
#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodRelationFailCell.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr ActionLogEventType kExpandAbstract = 120;
constexpr ActionLogEventType kCollapseAbstract = 121;
constexpr ActionLogEventType kExpandRelated = 129;
constexpr ActionLogEventType kMoreComments = 178;
constexpr double kHeaderHeight = 0.1;
// These are the values given to the fail cells' state setters by the reRequest methods and
// AfterRequestCommentInfosNoInfo.
constexpr long kStateWaiting = 1;
constexpr long kStateNoComment = 0;

double sizeKey(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

double lineHeight()
{
    return ViewScreenSizes::pick(0.3, 0.5, 0.5);
}

// Gives the line count of a related item: 0 for a video with no count and for any other type.
// heightForRowAtIndexPath uses the taller cell from 3 lines on.
long linesOf(const base::Object& item)
{
    if (auto video = dynamic_cast<const OVVideoInfo*>(&item))
        return static_cast<long>(video->lines().value_or(0));
    if (auto ad = dynamic_cast<const ADNormalInfo*>(&item))
        return ad->lines;
    return 0;
}

} // namespace

// Use this instead of the bare constructor. It puts the list under a shared_ptr before vodHeadView
// calls shared_from_this, and it wires the list up as its own data source, delegate and load-more
// handler.
std::shared_ptr<OVVodTableView> OVVodTableView::initWithFrame(const ui::Rect& frame, ui::TableViewStyle style)
{
    auto table = std::make_shared<OVVodTableView>(frame, style);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    table->setTableHeaderView(table->vodHeadView());
    table->addFooterPullMoreViewWithTableRequestDelegate(std::static_pointer_cast<OVTableRequestDelegate>(table));
    return table;
}

OVVodTableView::OVVodTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : OVTableView(frame, style)
{
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setBackgroundColor(listGrey());
    auto background = std::make_shared<ui::View>();
    background->setBackgroundColor(listGrey());
    setBackgroundView(background);
    // Every reuse identifier that cellForRowAtIndexPath dequeues is registered here; the ad cell
    // needs a factory so it can be given its style.
    registerClass<OrvelNormalCell>(kVideoCellIdentifier);
    registerClass(kAdCellIdentifier, [](const std::string& id) {
        return std::make_shared<OrvelADNormalCell>(ui::TableViewCellStyle::Default, id);
    });
    registerClass<OVVodRelationFailCell>(OVVodRelationFailCell::kReuseIdentifier);
    registerClass<OVVodCommentFailCell>(OVVodCommentFailCell::kReuseIdentifier);
    registerClass<OVCommentCell>(kCommentCellIdentifier);
}

OVVodTableView::~OVVodTableView() = default;

// Returns the page only if it still exists and answersVodTable() is true; otherwise it returns
// null and the event is dropped.
std::shared_ptr<OVVodTableViewDelegate> OVVodTableView::pageDelegate() const
{
    auto delegate = vodDelegate.lock();
    return delegate && delegate->answersVodTable() ? delegate : nullptr;
}

// ---- made on first use ------------------------------------------------------------------

std::shared_ptr<OVVodTableHeadView> OVVodTableView::vodHeadView()
{
    if (m_vodHeadView)
        return m_vodHeadView;
    const double w = ViewScreenSizes::portraitWidth();
    m_vodHeadView = std::make_shared<OVVodTableHeadView>(ui::Rect(0, 0, w, sizeKey("player_vodhead_hg")));
    auto describe = m_vodHeadView->descrebeView;
    // Both the stretch button and the title toggle the abstract. The lambda holds only a weak
    // pointer, so the header's buttons do not keep the list alive.
    std::weak_ptr<OVVodTableView> weak = std::static_pointer_cast<OVVodTableView>(shared_from_this());
    auto toggle = [weak](ui::Control&) {
        if (auto self = weak.lock())
            self->strechHeadAction();
    };
    if (describe) {
        if (describe->stretchButton)
            describe->stretchButton->addTarget(toggle, ui::ControlEventTouchUpInside);
        if (describe->titleButton)
            describe->titleButton->addTarget(toggle, ui::ControlEventTouchUpInside);
    }
    return m_vodHeadView;
}

std::shared_ptr<OVVodBannerADView> OVVodTableView::bannerAdView()
{
    if (!m_bannerAdView)
        m_bannerAdView = std::make_shared<OVVodBannerADView>(
            ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), sizeKey("player_banner_hg")));
    return m_bannerAdView;
}

std::shared_ptr<ui::Button> OVVodTableView::strentchMoreButton()
{
    if (m_strentchMoreButton)
        return m_strentchMoreButton;
    // The button is made once and added to each new footer view from viewForFooterInSection, which
    // sets its frame again there.
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), kMoreButtonHeight));
    button->setTitle(std::string(kMoreTitle));
    button->titleLabel()->setFont(ui::Font::system(16));
    button->setTitleColor(ui::Color::rgba255(89, 140, 203));
    button->setBackgroundColor(ui::Color::rgba255(245, 245, 245));
    std::weak_ptr<OVVodTableView> weak = std::static_pointer_cast<OVVodTableView>(shared_from_this());
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->strentchMoreAction();
        },
        ui::ControlEventTouchUpInside);
    m_strentchMoreButton = button;
    return button;
}

// ---- data from the page ---------------------------------------------------------------

double OVVodTableView::getHeadViewHeightForVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo, bool isStretch)
{
    // Worked example: an abstract of 80, counts of 50, an author top of 10 and an author row of 60
    // give 80 + 50 + 2 × 10 + 60 = 210. Without an author it stays 130.
    double height =
        OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(videoInfo, isStretch) + sizeKey("player_pcz_height");
    if (videoInfo && OVVodTableHeadView::showsWeMedia(*videoInfo))
        height += 2 * sizeKey("player_wm_top") + sizeKey("player_wm_hg");
    return height;
}

void OVVodTableView::installHeader(double height)
{
    auto head = vodHeadView();
    head->setFrame(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), height));
    // Installed anew so that the list lays out the new height.
    setTableHeaderView(nullptr);
    setTableHeaderView(head);
}

void OVVodTableView::setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo)
{
    // The check compares pointers, so the same object changed in place is neither re-shown nor
    // re-sized.
    if (videoInfo == m_videoInfo)
        return;
    m_videoInfo = videoInfo;
    auto head = vodHeadView();
    head->setVideoInfo(videoInfo);
    // The abstract is closed before sizing, so the height computed below matches its collapsed
    // state.
    if (head->descrebeView)
        head->descrebeView->setIsStretch(false);
    installHeader(getHeadViewHeightForVideoInfo(videoInfo, false));
}

void OVVodTableView::setAdInfo(const std::shared_ptr<ADNormalInfo>& adInfo)
{
    m_adInfo = adInfo;
    // Clearing the flag makes willDisplayFooterView send this ad's display report again.
    if (adInfo)
        adInfo->isSended = false;
    bannerAdView()->setAdInfo(adInfo);
    // The flag is set around the reload so that willDisplayCell counts no ad during it.
    isBannerReload = true;
    reloadData();
    isBannerReload = false;
}

bool OVVodTableView::showMoreButton() const
{
    // Example: 15 related items, not expanded, give 15 > 10, so the button shows. With 10 items,
    // or once expanded, it does not.
    return m_relateVideoArray->size() > kCollapsedRows && !isStrentch;
}

void OVVodTableView::reRequestRelationVideos()
{
    // Only a fail cell that is currently the section's row is switched.
    if (showRelationFail && videoFailCell)
        videoFailCell->setVideoFailState(kStateWaiting);
}

void OVVodTableView::reRequestCommentInfos()
{
    if (showCommentFail && commentFailCell)
        commentFailCell->setCommentFailState(kStateWaiting);
}

void OVVodTableView::AfterRequestCommentInfosNoInfo()
{
    if (showCommentFail && commentFailCell)
        commentFailCell->setCommentFailState(kStateNoComment);
}

// ---- actions ----------------------------------------------------------------------------

void OVVodTableView::strechHeadAction()
{
    auto head = vodHeadView();
    auto describe = head->descrebeView;
    if (!describe)
        return;
    // Flips the abstract and logs which way it went. It then resizes and re-installs the header so
    // the list lays out the new height.
    const bool stretched = !describe->isStretch();
    describe->setIsStretch(stretched);
    OVLogsObject::sendActionLogEventType(stretched ? kExpandAbstract : kCollapseAbstract);
    head->setFrame(
        ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), getHeadViewHeightForVideoInfo(m_videoInfo, stretched)));
    // Makes the head view remake the abstract's height constraint from the new stretch state.
    head->setNeedsUpdateConstraints();
    setTableHeaderView(nullptr);
    setTableHeaderView(head);
    isHeaderReload = true;
    reloadData();
    // Layout happens while isHeaderReload is still set, so cells shown in this pass are not
    // counted as ad impressions.
    layoutIfNeeded();
    isHeaderReload = false;
}

void OVVodTableView::strentchMoreAction()
{
    // Once this is set, numberOfRowsInSection returns every related item and showMoreButton turns
    // false.
    isStrentch = true;
    isHeaderReload = true;
    reloadData();
    isHeaderReload = false;
    OVLogsObject::sendActionLogEventType(kExpandRelated);
}

// ---- data source ------------------------------------------------------------------------

int OVVodTableView::numberOfRowsInSection(ui::TableView&, int section)
{
    if (section == 1) {
        // An empty section still gets one row, the fail cell. Otherwise the fail-cell pointer is
        // dropped so the state setters stop reaching it.
        if (m_commentArray->empty()) {
            showCommentFail = true;
            return 1;
        }
        commentFailCell.reset();
        showCommentFail = false;
        return static_cast<int>(m_commentArray->size());
    }
    const size_t n = m_relateVideoArray->size();
    if (n == 0) {
        showRelationFail = true;
        return 1;
    }
    videoFailCell.reset();
    showRelationFail = false;
    // Example: 15 items not expanded give 10 rows and showVideoSum 10; once expanded they give 15
    // and 15.
    const size_t rows = !isStrentch && n > kCollapsedRows ? kCollapsedRows : n;
    showVideoSum = static_cast<long>(rows);
    return static_cast<int>(rows);
}

std::shared_ptr<ui::TableViewCell> OVVodTableView::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    if (indexPath.section == 0) {
        // The row bound also covers the array shrinking after the row count was taken.
        if (showRelationFail || row >= m_relateVideoArray->size()) {
            // The cell is kept so reRequestRelationVideos can change the state of the visible fail
            // cell.
            videoFailCell = std::static_pointer_cast<OVVodRelationFailCell>(
                dequeueReusableCell(OVVodRelationFailCell::kReuseIdentifier));
            return videoFailCell;
        }
        const auto& item = (*m_relateVideoArray)[row];
        // Any related item that is not an OVVideoInfo is drawn with the ad cell.
        if (std::dynamic_pointer_cast<OVVideoInfo>(item)) {
            auto cell = std::static_pointer_cast<OrvelNormalCell>(dequeueReusableCell(kVideoCellIdentifier));
            // A reused cell may still hold cellButton in its hierarchy; this list removes it and
            // keeps it hidden.
            if (cell->cellButton && cell->cellButton->superview())
                cell->cellButton->removeFromSuperview();
            cell->setCellObjectModel(item, nullptr, false);
            if (cell->cellButton)
                cell->cellButton->setHidden(true);
            // Only the last shown row draws its line; with showVideoSum 10 that is row 9.
            cell->showLineIsOrNot(static_cast<long>(row) + 1 == showVideoSum);
            cell->setIsFocus(static_cast<long>(row) == focusIndex);
            return cell;
        }
        auto cell = std::static_pointer_cast<OrvelADNormalCell>(dequeueReusableCell(kAdCellIdentifier));
        cell->setContentWithAdInfo(std::dynamic_pointer_cast<ADNormalInfo>(item), false);
        return cell;
    }
    if (showCommentFail || row >= m_commentArray->size()) {
        commentFailCell =
            std::static_pointer_cast<OVVodCommentFailCell>(dequeueReusableCell(OVVodCommentFailCell::kReuseIdentifier));
        // The stored state is applied again because a dequeued fail cell may carry an older one.
        commentFailCell->setCommentFailState(commentFailState);
        return commentFailCell;
    }
    auto cell = std::static_pointer_cast<OVCommentCell>(dequeueReusableCell(kCommentCellIdentifier));
    cell->setCommentCellContent(std::dynamic_pointer_cast<OVCommentInfo>((*m_commentArray)[row]), indexPath);
    // Makes this list the cell's delegate, so commentCell below receives the cell's actions.
    cell->commetnCelldelegate =
        std::static_pointer_cast<OVCommentCellDelegate>(std::static_pointer_cast<OVVodTableView>(shared_from_this()));
    return cell;
}

// ---- sizes ------------------------------------------------------------------------------

double OVVodTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    if (indexPath.section == 0) {
        // The height is cached on first use; while it is still 0 it is looked up again.
        if (relationCellHeight == 0)
            relationCellHeight = sizeKey("NormalCell_height");
        if (showRelationFail || row >= m_relateVideoArray->size())
            return 4 * relationCellHeight + 40;
        const auto& item = (*m_relateVideoArray)[row];
        // Items with 3 or more lines get the taller height; a null item gets the normal one.
        return item && linesOf(*item) >= 3 ? sizeKey("NormalCell_height_more") : sizeKey("NormalCell_height");
    }
    if (showCommentFail || row >= m_commentArray->size())
        return sizeKey("player_noComment_CellHg");
    auto comment = std::dynamic_pointer_cast<OVCommentInfo>((*m_commentArray)[row]);
    // A row that is not an OVCommentInfo gets height 0.
    return comment ? OVCommentCell::heightForComment(*comment) : 0;
}

double OVVodTableView::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

double OVVodTableView::heightForFooterInSection(ui::TableView&, int section)
{
    if (section == 0) {
        // The section 0 footer is 40 when showMoreButton is true, plus the banner when an ad is
        // set; a banner of 100 with the button gives 140. With neither, it falls through to the
        // thin line.
        const double banner = m_adInfo ? sizeKey("player_banner_hg") : 0;
        if (showMoreButton())
            return kMoreButtonHeight + banner;
        if (m_adInfo)
            return banner;
    }
    return lineHeight();
}

std::shared_ptr<ui::View> OVVodTableView::lineView() const
{
    auto line = std::make_shared<ui::View>(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), lineHeight()));
    line->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    return line;
}

std::shared_ptr<ui::View> OVVodTableView::viewForFooterInSection(ui::TableView&, int section)
{
    // Mirrors heightForFooterInSection so the view matches the height reported for it.
    if (section != 0 || (!showMoreButton() && !m_adInfo))
        return lineView();
    const double w = ViewScreenSizes::portraitWidth();
    const double bannerHeight = sizeKey("player_banner_hg");
    const double top = showMoreButton() ? kMoreButtonHeight : 0;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, w, top + (m_adInfo ? bannerHeight : 0)));
    if (showMoreButton()) {
        auto button = strentchMoreButton();
        button->setFrame(ui::Rect(0, 0, w, kMoreButtonHeight));
        footer->addSubview(button);
    }
    if (m_adInfo) {
        auto banner = bannerAdView();
        // When both are shown, the banner sits under the button, at y 40.
        banner->setFrame(ui::Rect(0, top, w, bannerHeight));
        footer->addSubview(banner);
    }
    return footer;
}

// ---- ads seen ---------------------------------------------------------------------------

void OVVodTableView::countAdShown(ADNormalInfo& ad, const std::shared_ptr<base::Object>& object)
{
    CommonNetwork::sendWirelessADPvurlWithAdobject(object);
    ADCount::saveAdCount(ad.adId(), ADCount::kInfo, "", 0, false);
    ADServiceImpress::saveAdServiceImpress(ad.adId(), ad.adPositionId());
}

void OVVodTableView::willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath& indexPath)
{
    // No ad is counted during the list's own reloads, and only section 0 holds ads.
    if (anyReloadFlag() || indexPath.section != 0)
        return;
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= m_relateVideoArray->size())
        return;
    const auto& item = (*m_relateVideoArray)[row];
    auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item);
    if (!ad)
        return;
    // The display report goes out only while isSended is clear; countAdShown runs on every
    // display.
    if (!ad->isSended) {
        ad->isSended = true;
        CommonNetwork::sendWirelessADwithAdobject(item);
    }
    countAdShown(*ad, item);
}

void OVVodTableView::willDisplayFooterView(ui::TableView&, ui::View&, int section)
{
    if (section != 0 || !m_adInfo)
        return;
    auto ad = m_adInfo;
    if (!ad->isSended) {
        CommonNetwork::sendWirelessADwithAdobject(ad);
        ad->isSended = true;
    }
    countAdShown(*ad, ad);
}

// ---- events passed to the page ----------------------------------------------------------

void OVVodTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (auto page = pageDelegate())
        page->vodTableViewDidSelectdRowAtIndexPath(*this, indexPath);
}

void OVVodTableView::scrollViewDidScroll(ui::ScrollView&)
{
    // The stored fail state is applied again on each scroll.
    if (showCommentFail && commentFailCell)
        commentFailCell->setCommentFailState(commentFailState);
    if (auto page = pageDelegate())
        page->vodTableViewDidScroll(*this);
}

void OVVodTableView::refreshMoreloadData()
{
    // The event is logged even when no page answers.
    OVLogsObject::sendActionLogEventType(kMoreComments);
    if (auto page = pageDelegate())
        page->requestMoreCommentsForVodTableView(*this);
}

void OVVodTableView::commentCell(OVCommentCell& cell, long actionEventTag)
{
    const ui::IndexPath index = cell.index;
    // A cell whose index falls outside the current comments is ignored, as after the array
    // shrinks.
    if (index.row < 0 || static_cast<size_t>(index.row) >= m_commentArray->size())
        return;
    if (auto page = pageDelegate())
        page->vodTableViewCommentCellAtIndexPath(*this, index, actionEventTag);
}
