/*
 * A list cell for offline cache items that creates its extra subviews lazily, shows or hides them
 * by cell type, and rebuilds their constraints by type and by FM kind. The constructor adds the
 * subviews and then applies the current type, and setCellType and updateConstraints repeat those
 * two steps. configureCellInfo binds either one video info or a list of them, holding each only
 * weakly. updateCachingCell, updateProgressView and setNetSpeed refresh a bound cell while a
 * download runs. The text shown depends on the network status, the allowNetCache setting and the
 * download manager's state.
 */
#include "app/offline/OVCacheCell.h"

#include <cstdio>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/offline/OVProgressRingView.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color kCacheGrey = ui::Color::rgba255(153, 153, 153);
const ui::Color kCacheWarn = ui::Color::rgba255(245, 67, 67);

// A shorthand for a lookup in the layout-metrics table, used for every spacing and size below.
double cacheKey(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

// Downloads wait for Wi-Fi: the mobile network without the user's permission.
bool heldForWiFi()
{
    // Both conditions must hold: the device is on the mobile network and the allowNetCache setting
    // is false.
    return AppDelegate::shared()->networkStatus == net::Reachability::ReachableViaWWAN
        && !base::Settings::standard().getBool("allowNetCache");
}

// Reads only the leading decimal digits and stops at the first other character, so "125.7" gives
// 125 and both "abc" and "" give 0.
int64_t wholeSeconds(const std::string& text)
{
    int64_t value = 0;
    for (char c : text) {
        // Stopping once value exceeds (INT64_MAX - 9) / 10 keeps value * 10 + 9 within int64_t.
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

OVCacheCell::OVCacheCell(const std::string& reuseIdentifier)
    : OVSccBaseCell(reuseIdentifier)
{
    // Every subview is added before the visibility and constraint passes, which refer to all of
    // them; the accessors create them on first call.
    auto content = contentView();
    content->addSubview(subLabel());
    content->addSubview(progressLabel());
    content->addSubview(progressView());
    // bgView is added after the ring and labels, so it lies above them until the Downloading type
    // raises the ring and state icon again.
    content->addSubview(bgView());
    content->addSubview(stateImgView());
    showOrHiddenSubViewsForCellType(m_cellType);
    remakeContraientsSubViewForCellType(m_cellType);
}

OVCacheCell::~OVCacheCell() = default;

std::shared_ptr<TZLabel> OVCacheCell::subLabel()
{
    // Each accessor builds its view once on first use and returns the same object afterwards.
    if (!m_subLabel) {
        m_subLabel = std::make_shared<TZLabel>();
        m_subLabel->setFont(ui::Font::system(ViewScreenSizes::pick(18, 17, 16)));
        m_subLabel->setTextColor(kCacheGrey);
        m_subLabel->setNumberOfLines(2);
        m_subLabel->setTextAlignment(ui::TextAlignment::Left);
        m_subLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
        m_subLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    }
    return m_subLabel;
}

std::shared_ptr<ui::Label> OVCacheCell::progressLabel()
{
    if (!m_progressLabel) {
        m_progressLabel = std::make_shared<ui::Label>();
        m_progressLabel->setFont(ui::Font::system(ViewScreenSizes::pick(12, 11, 11)));
        m_progressLabel->setTextColor(kCacheGrey);
        m_progressLabel->setTextAlignment(ui::TextAlignment::Right);
    }
    return m_progressLabel;
}

std::shared_ptr<OVProgressRingView> OVCacheCell::progressView()
{
    if (!m_progressView) {
        m_progressView = std::make_shared<OVProgressRingView>();
        m_progressView->overlayColor = ui::Color::white();
        m_progressView->outerRadiusRatio = 0.95;
        m_progressView->innerRadiusRatio = 0.85;
        m_progressView->setProgress(0.0001);
        // Half the ring size as the corner radius, together with the ring-by-ring square
        // constraints set below, makes the clipped view round.
        m_progressView->setCornerRadius(cacheKey("Mine_scc_progresswh") / 2);
        m_progressView->setClipsToBounds(true);
    }
    return m_progressView;
}

std::shared_ptr<ui::ImageView> OVCacheCell::stateImgView()
{
    if (!m_stateImgView)
        m_stateImgView = std::make_shared<ui::ImageView>();
    return m_stateImgView;
}

std::shared_ptr<ui::View> OVCacheCell::bgView()
{
    if (!m_bgView) {
        m_bgView = std::make_shared<ui::View>();
        m_bgView->setBackgroundColor(ui::Color{0, 0, 0, 0.7});
    }
    return m_bgView;
}

std::string OVCacheCell::getDownLoadInfolengthString(int64_t bytes)
{
    char text[64];
    // Always divides by 1048576 and prints one decimal, so 5242880 bytes gives "5.0M" and 1572864
    // gives "1.5M".
    std::snprintf(text, sizeof text, "%.1fM", double(float(bytes) / 1048576.0f));
    return text;
}

std::string OVCacheCell::sizesText(const OVSccVideoInfo& row)
{
    // Downloaded size over total size, for example "1.5M/5.0M".
    return getDownLoadInfolengthString(row.downLoadLength()) + "/" + getDownLoadInfolengthString(row.totalLength());
}

void OVCacheCell::setCellType(unsigned long type)
{
    m_cellType = type;
    showOrHiddenSubViewsForCellType(type);
    remakeContraientsSubViewForCellType(type);
}

void OVCacheCell::showOrHiddenSubViewsForCellType(unsigned long type)
{
    // Every view is first reset to one default set, and the switch then changes only what its type
    // needs, so the result depends on the new type alone and not on the previous one.
    videoTimeLabel()->setHidden(true);
    subLabel()->setHidden(true);
    bgView()->setHidden(true);
    stateImgView()->setHidden(true);
    descLabel()->setHidden(false);
    progressLabel()->setHidden(false);
    progressView()->setHidden(false);
    switch (type) {
    case Finished:
        videoTimeLabel()->setHidden(false);
        progressLabel()->setHidden(true);
        break;
    case Downloading: {
        // The dim overlay and state icon appear over the thumbnail; the ring and icon are then
        // raised above the overlay so they stay visible.
        bgView()->setHidden(false);
        stateImgView()->setHidden(false);
        auto content = contentView();
        content->bringSubviewToFront(progressView());
        content->bringSubviewToFront(stateImgView());
        progressLabel()->setTextAlignment(ui::TextAlignment::Left);
        break;
    }
    case Folder:
        subLabel()->setHidden(false);
        descLabel()->setHidden(true);
        progressLabel()->setTextAlignment(ui::TextAlignment::Right);
        break;
    // Unknown types keep the default set.
    default: break;
    }
}

void OVCacheCell::setStateIcon(const char* name)
{
    stateImgView()->setImage(ui::Image::named(name));
    // Setting an icon also shows the icon view, which the Downloading branch below hides again
    // when the ring replaces it.
    stateImgView()->setHidden(false);
}

void OVCacheCell::configureCellInfo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // Binding a single row drops any bound folder list, so at most one of the two binds is held at
    // a time.
    m_row = row;
    m_rows.reset();
    // A null row clears both references and leaves the labels as they were.
    if (!row)
        return;
    const std::string sizes = sizesText(*row);
    sscTitleLabel()->setText(row->title());
    FeedCellParts::loadPicture(*videoImgView(), row->videoImg(), placeholderName());
    videoTimeLabel()->setText(GeneralUtils::convertCurmentSecondFormatter(wholeSeconds(row->duration())));
    // The ring stays hidden unless the active-download branch below shows it.
    progressView()->setHidden(true);
    auto state = descLabel();
    state->setTextColor(kCacheGrey);
    // The branches are checked in order: finished, waiting for Wi-Fi, engine stopped, then the
    // row's own state; so a waiting row on the mobile network without permission shows the Wi-Fi
    // text, not "waiting".
    if (row->downloadState() == OVSccVideoInfo::kFinished) {
        state->setText(getDownLoadInfolengthString(row->totalLength()));
    } else if (heldForWiFi()) {
        state->setText("将在WiFi下缓存");
        state->setTextColor(kCacheWarn);
        progressLabel()->setText(sizes);
        setStateIcon("mine_cache_pause");
    } else if (!QDDownloadManager::isDownloading()) {
        state->setText("暂停缓存");
        progressLabel()->setText(sizes);
        setStateIcon("mine_cache_pause");
    } else {
        switch (row->downloadState()) {
        case OVSccVideoInfo::kWaiting:
            state->setText("等待缓存");
            progressLabel()->setText(sizes);
            setStateIcon("mine_cache_waiting");
            break;
        case OVSccVideoInfo::kDownloading: {
            progressLabel()->setText(sizes);
            state->setText("正在缓存");
            // For example, 2 MB of 8 MB gives a ring at 0.25; an unknown size of 0 gives 0.
            const float total = float(row->totalLength());
            // an unknown size shows an empty ring
            progressView()->setProgress(total > 0 ? double(float(row->downLoadLength()) / total) : 0.0);
            progressView()->setHidden(false);
            stateImgView()->setHidden(true);
            break;
        }
        case OVSccVideoInfo::kPaused:
            state->setText("暂停缓存");
            progressLabel()->setText(sizes);
            setStateIcon("mine_cache_pause");
            break;
        // Other states set no state text, sizes or icon here.
        default: break;
        }
    }
    // Layout is rebuilt on the next constraint pass through updateConstraints.
    setNeedsUpdateConstraints();
}

void OVCacheCell::configureCellInfo(const std::shared_ptr<OVSccVideoInfoList>& rows)
{
    // Binding a list drops any bound single row, mirroring the single-row bind.
    m_rows = rows;
    m_row.reset();
    if (!rows)
        return;
    showInfoForFloderTypeCell(*rows);
    setNeedsUpdateConstraints();
}

void OVCacheCell::showInfoForFloderTypeCell(const OVSccVideoInfoList& rows)
{
    // The title carries the number of unfinished rows in the folder.
    sscTitleLabel()->setText("正在缓存(" + std::to_string(rows.size()) + ")");
    auto state = descLabel();
    std::shared_ptr<OVSccVideoInfo> shown;
    if (QDDownloadManager::isDownloading()) {
        state->setHidden(true);
        progressLabel()->setHidden(false);
        subLabel()->setHidden(false);
        auto current = QDDownloadManager::sharedQDDownloadManager()->currentDownload();
        // The engine's current item is shown only when it is of the same kind as this cell.
        if (current && current->isFM() == isFM()) {
            shown = current;
            state->setText("");
        } else {
            state->setHidden(false);
            progressLabel()->setHidden(true);
            subLabel()->setHidden(true);
            // Otherwise the folder shows the first waiting item of its kind, then the first
            // unfinished one, and only as a last resort the current item, which may be null or of
            // the other kind.
            auto waiting = OVSccVideoInfo::getDownLoadVideoInfoIsFM(OVSccVideoInfo::kWaiting, isFM());
            if (!waiting.empty()) {
                shown = waiting.front();
                state->setText("等待缓存");
            } else {
                auto unfinished = OVSccVideoInfo::getAllCacheUnFinishVideoInfos(isFM());
                if (!unfinished.empty()) {
                    shown = unfinished.front();
                    state->setText("暂停缓存");
                } else {
                    shown = current;
                    state->setText("");
                }
            }
        }
        subLabel()->setText(shown ? shown->title() : std::string());
    } else {
        // With the engine stopped, the folder shows its first row, or nothing when the list is
        // empty.
        shown = rows.empty() ? nullptr : rows.front();
        subLabel()->setHidden(true);
        state->setHidden(false);
        state->setTextColor(kCacheWarn);
        state->setText("已暂停");
        progressLabel()->setHidden(true);
    }
    // The ring always shows here, at the shown item's progress, or 0 when there is none.
    progressView()->setProgress(shown ? shown->progress() : 0.0);
    progressView()->setHidden(false);
    // The Wi-Fi text replaces any state text set above; a state label hidden above stays hidden.
    if (heldForWiFi())
        state->setText("将在WiFi下缓存");
    FeedCellParts::showPlaceholder(*videoImgView(), "mine_cache_finder");
}

void OVCacheCell::updateCachingCell()
{
    auto row = m_row.lock();
    // Only a bound single row is refreshed: nothing happens when the row is gone or a folder list
    // is bound.
    if (!row || m_rows.lock())
        return;
    progressLabel()->setText(sizesText(*row));
    const double progress = row->progress();
    // A progress of 1 or more, or a finished state, plays the finish animation instead of setting
    // the ring.
    if (progress >= 1 || row->downloadState() == OVSccVideoInfo::kFinished)
        progressView()->performFinishAnimation();
    else
        progressView()->setProgress(progress);
}

void OVCacheCell::updateProgressView(double fraction)
{
    auto current = QDDownloadManager::sharedQDDownloadManager()->currentDownload();
    // The fraction is applied only while the engine's current item is of this cell's kind; the
    // cell's own bound row is not checked.
    if (current && current->isFM() == isFM())
        progressView()->setProgress(fraction);
}

void OVCacheCell::setNetSpeed(const std::string& speed)
{
    // Both the stored speed and the label text are compared, because the binding methods write
    // sizes into the same label; a repeated speed still rewrites it after such a change.
    if (speed == m_netSpeed && progressLabel()->text() == speed)
        return;
    m_netSpeed = speed;
    progressLabel()->setText(speed);
}

void OVCacheCell::updateConstraints()
{
    // The base cell's constraints are applied first and this cell's constraints then override
    // them.
    OVSccBaseCell::updateConstraints();
    remakeContraientsSubViewForCellType(m_cellType);
}

void OVCacheCell::remakeContraientsSubViewForCellType(unsigned long type)
{
    // The metrics are read from the table on each pass, so a changed table takes effect on the
    // next layout.
    const double ring = cacheKey("Mine_scc_progresswh");
    const double lrsp = cacheKey("Mine_scc_lrsp");
    const double tisp = cacheKey("Mine_scc_tisp");
    const double hFM = cacheKey("Mine_scc_horicalSpace_FM");
    const double vFM = cacheKey("Mine_scc_verticalSpace_FM");
    const double sFM = cacheKey("Mine_scc_imgHgWd_FM");
    const double titleSize = sscTitleLabel()->font().pointSize();
    const double ownSize = progressLabel()->font().pointSize();
    auto content = contentView();
    const ui::View& row = *content;
    auto thumb = videoImgView();
    auto title = sscTitleLabel();
    auto state = descLabel();
    auto mark = editImgView();
    // The state icon sits centred on the thumbnail horizontally and on the cell vertically, at the
    // ring's size, for every type.
    stateImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(thumb->centerXAnchor());
        make.centerY.equalTo(row);
        make.width.equalTo(ring);
        make.height.equalTo(ring);
    });
    if (type == Downloading) {
        bgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
            // For FM the overlay covers the square thumbnail; otherwise it is pinned to the cell's
            // top-right corner with the image-width and image-height metrics.
            if (isFM()) {
                make.top.equalTo(thumb->topAnchor());
                make.left.equalTo(thumb->leftAnchor());
                make.width.equalTo(sFM);
                make.height.equalTo(sFM);
            } else {
                make.top.equalTo(row).offset(cacheKey("Mine_scc_tbsp"));
                make.right.equalTo(row).offset(-lrsp);
                make.width.equalTo(cacheKey("Mine_scc_imwd"));
                make.height.equalTo(cacheKey("Mine_scc_imhg"));
            }
        });
        progressLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
            // For FM the label is right-aligned with the title; otherwise it starts 20 points
            // right of the state label, both on the state label's top line.
            if (isFM())
                make.right.equalTo(title->rightAnchor());
            else
                make.left.equalTo(state->rightAnchor()).offset(20);
            make.top.equalTo(state->topAnchor());
            // The label's height is its font's point size, that is one line of text.
            make.height.equalTo(ownSize);
        });
        progressView()->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.centerX.equalTo(thumb->centerXAnchor());
            if (isFM())
                make.centerY.equalTo(thumb->centerYAnchor());
            else
                make.centerY.equalTo(row);
            make.width.equalTo(ring);
            make.height.equalTo(ring);
        });
    } else if (type == Folder) {
        if (isFM()) {
            title->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.left.equalTo(thumb->rightAnchor()).offset(hFM);
                make.top.equalTo(thumb->topAnchor());
                make.right.equalTo(row).offset(-hFM);
                make.height.equalTo(titleSize);
            });
            progressLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.right.equalTo(row).offset(-hFM);
                make.centerY.equalTo(title->centerYAnchor());
                make.height.equalTo(ownSize);
                make.width.equalTo(100);
            });
            subLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.left.equalTo(title->leftAnchor());
                make.top.equalTo(title->bottomAnchor()).offset(vFM);
                make.right.equalTo(row).offset(-hFM);
                // The sub label fills the rest of the thumbnail's height below the title: the
                // thumbnail side minus the title height and the gap.
                make.height.equalTo(sFM - titleSize - vFM);
            });
            progressView()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.centerX.equalTo(thumb->centerXAnchor());
                make.centerY.equalTo(thumb->centerYAnchor());
                make.width.equalTo(ring);
                make.height.equalTo(ring);
            });
        } else {
            title->remakeConstraints([&](ui::ConstraintMaker& make) {
                // In edit mode the title starts after the edit mark instead of the cell's left
                // spacing.
                if (isEdited())
                    make.left.equalTo(mark->rightAnchor()).offset(cacheKey("Mine_scc_etsp"));
                else
                    make.left.equalTo(row).offset(lrsp);
                make.top.equalTo(thumb->topAnchor());
                make.right.equalTo(thumb->leftAnchor()).offset(-tisp);
                make.height.equalTo(titleSize);
            });
            progressLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.right.equalTo(thumb->leftAnchor()).offset(-tisp);
                make.centerY.equalTo(title->centerYAnchor());
                make.height.equalTo(ownSize);
                make.width.equalTo(100);
            });
            subLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.left.equalTo(title->leftAnchor());
                make.top.equalTo(title->bottomAnchor()).offset(lrsp);
                make.right.equalTo(thumb->leftAnchor()).offset(-tisp);
                // As in the FM branch, the sub label takes the image height minus the title and
                // the gap above it.
                make.height.equalTo(cacheKey("Mine_scc_imhg") - titleSize - lrsp);
            });
            progressView()->remakeConstraints([&](ui::ConstraintMaker& make) {
                make.centerX.equalTo(thumb->centerXAnchor());
                // Here the ring sits a fixed offset below the thumbnail's top rather than centred
                // on it.
                make.top.equalTo(thumb->topAnchor()).offset(cacheKey("Mine_scc_folderdaptop"));
                make.width.equalTo(ring);
                make.height.equalTo(ring);
            });
        }
    } else {
        // a finished row keeps the base layout; the unused views get a place all the same
        progressView()->remakeConstraints([&](ui::ConstraintMaker& make) {
            // The ring is centred on the thumbnail at its usual size.
            make.centerX.equalTo(thumb->centerXAnchor());
            make.centerY.equalTo(thumb->centerYAnchor());
            make.width.equalTo(ring);
            make.height.equalTo(ring);
        });
    }
}
