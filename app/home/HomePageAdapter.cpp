/*
 * Turns a channel's list into table rows and row heights. rules() reduces the channel's show type
 * to one of four rule sets. The cell and height methods branch first on that, then on the entry's
 * class (the mixed-channel marker, an ad or a feed item), then on the item's or ad's own show
 * type. setDataSource must run before any row is asked for, since menuInfo, dataArray and
 * tableView are copied there. Building an ad row while the page is showing also reports the ad's
 * impression.
 */
#include "app/home/HomePageAdapter.h"

#include "app/api/CommonNetwork.h"
#include "app/cells/OrvelADBannerCell.h"
#include "app/cells/OrvelADBigPicCell.h"
#include "app/cells/OrvelADNormalCell.h"
#include "app/cells/OrvelADPhotosCell.h"
#include "app/cells/OrvelBannerCell.h"
#include "app/cells/OrvelBigPicCell.h"
#include "app/cells/OrvelFlagCell.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/cells/OrvelPhotosCell.h"
#include "app/cells/RuradUdadiADCell.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/ui/Button.h"
#include "app/foundation/OVTableView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "app/home/FMHomeCell.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"

// A function-local static, made on the first call; every later call returns the same object, so
// lists can hold it and tell it apart by its class.
const std::shared_ptr<base::Object>& HomeListFlag::shared()
{
    static const std::shared_ptr<base::Object> flag = std::make_shared<HomeListFlag>();
    return flag;
}

namespace {

// Every height except the audio row and the "large" ad comes from this named layout-size lookup.
double homePageAdapterKey(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// A reused row of the identifier, or a new one of the default style.
template <class Cell> std::shared_ptr<Cell> reusedOrNew(OVTableView* table, const char* identifier)
{
    // dynamic_pointer_cast also yields null when the queued row is of another class, so a
    // mismatched identifier gets a fresh row of the right class, never a wrongly typed one.
    std::shared_ptr<Cell> cell;
    if (table)
        cell = std::dynamic_pointer_cast<Cell>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
    return cell;
}

// A row of a registered class, for the index path.
template <class Cell>
std::shared_ptr<Cell> registered(OVTableView* table, const char* identifier, const ui::IndexPath& indexPath)
{
    // Uses the index-path dequeue, and falls back to a fresh row the same way as reusedOrNew.
    std::shared_ptr<Cell> cell;
    if (table)
        cell = std::dynamic_pointer_cast<Cell>(table->dequeueReusableCell(identifier, indexPath));
    if (!cell) // a table without the class registered
        cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
    return cell;
}

} // namespace

// With a null source nothing changes: the earlier source and its three copied answers stay.
void HomePageAdapter::setDataSource(const std::shared_ptr<HomePageAdapterDatasource>& dataSource)
{
    if (!dataSource)
        return;
    m_dataSource = dataSource;
    menuInfo = dataSource->homePageAdapterMenuInfo();
    dataArray = dataSource->homePageAdapterDataArray();
    tableView = dataSource->homePageAdapterTableView();
}

std::string HomePageAdapter::showType() const
{
    // Empty when there is no menu info, which rules() then treats as Picture.
    return menuInfo ? menuInfo->showType() : std::string();
}

bool HomePageAdapter::isMixChannel() const
{
    return showType() == "mix";
}

bool HomePageAdapter::isPictureChannel() const
{
    return showType() == "picture";
}

bool HomePageAdapter::isTopicChannel() const
{
    const std::string type = showType();
    return type == "lianbo" || type == "focus" || type == "cmpptopic";
}

bool HomePageAdapter::isColumnChannel() const
{
    return showType() == "column";
}

bool HomePageAdapter::isFMChannel() const
{
    return showType() == "fm";
}

bool HomePageAdapter::isVRChannel() const
{
    return showType() == "vr";
}

// Order matters: Mix is tested first, and "vr", an empty show type and any unknown type all fall
// through to Picture. For example, "column" gives Topic and "vr" gives Picture.
HomePageAdapter::Rules HomePageAdapter::rules() const
{
    if (isMixChannel())
        return Rules::Mix;
    if (isPictureChannel())
        return Rules::Picture;
    if (isTopicChannel() || isColumnChannel())
        return Rules::Topic;
    if (isFMChannel())
        return Rules::Audio;
    return Rules::Picture;
}

// Null when there is no list or the row is past its end.
const base::Object* HomePageAdapter::entryAt(size_t row) const
{
    if (!dataArray || row >= dataArray->size())
        return nullptr;
    return (*dataArray)[row].get();
}

std::shared_ptr<ui::TableViewCell> HomePageAdapter::getHomePageAdapterTableCell(bool, const ui::IndexPath& indexPath,
                                                                                bool isViewShow)
{
    // The audio channel indexes cards by section, so it leaves before the row-range check that the
    // other rules need.
    const Rules r = rules();
    if (r == Rules::Audio)
        return audioCell(indexPath);
    if (!dataArray || indexPath.row < 0 || size_t(indexPath.row) >= dataArray->size())
        return nullptr;
    // A reference into the shared list, held alive by dataArray for the whole call.
    const std::shared_ptr<base::Object>& entry = (*dataArray)[size_t(indexPath.row)];
    std::shared_ptr<ui::TableViewCell> cell;
    // The marker is recognised only under Mix. The ad test comes before the rule branches, so an
    // ad gets an ad row in every channel that is not audio.
    if (r == Rules::Mix && HomeListFlag::isFlag(entry.get())) {
        cell = reusedOrNew<OrvelFlagCell>(tableView.get(), OrvelFlagCell::kReuseIdentifier);
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(entry)) {
        // Only rows built while the page is on screen count as an impression.
        if (isViewShow)
            reportImpression(*ad);
        cell = getADTableViewCellWithADModel(ad);
    } else if (r == Rules::Mix) {
        cell = getHomeDataTableViewCellWithADModel(entry, indexPath);
    } else if (r == Rules::Picture) {
        auto row =
            registered<RuradUdadiPictureCell>(tableView.get(), RuradUdadiPictureCell::kReuseIdentifier, indexPath);
        row->setCellObjectModel(entry, menuInfo, false, indexPath);
        cell = row;
    } else {
        if (!entry)
            return nullptr;
        auto row = registered<OrvelNormalCell>(tableView.get(), OrvelNormalCell::kReuseIdentifier, indexPath);
        row->setCellObjectModel(entry, menuInfo, false);
        // The button is hidden and the delegate cleared on every bind, because a queued row keeps
        // the state of its last use.
        row->cellButton->setHidden(true);
        row->delegate.reset();
        cell = row;
    }
    if (cell)
        cell->setExclusiveTouch(true);
    return cell;
}

// The section picks the card and the row picks the resource within it. A missing card or row still
// yields a row, bound to a null resource.
std::shared_ptr<ui::TableViewCell> HomePageAdapter::audioCell(const ui::IndexPath& indexPath)
{
    if (!dataArray || indexPath.section < 0 || size_t(indexPath.section) >= dataArray->size())
        return nullptr;
    auto card = std::dynamic_pointer_cast<FMRecommendBody>((*dataArray)[size_t(indexPath.section)]);
    std::shared_ptr<FMResourceInfo> resource;
    bool last = false;
    if (card) {
        const auto resources = card->bodyResourceList();
        if (indexPath.row >= 0 && size_t(indexPath.row) < resources.size())
            resource = resources[size_t(indexPath.row)];
        // Marks the card's last resource. For example, with 3 resources, row 2 gives true; with no
        // card, last stays false.
        last = size_t(indexPath.row) + 1 == resources.size();
    }
    auto row = registered<FMHomeCell>(tableView.get(), FMHomeCell::kReuseIdentifier, indexPath);
    row->setContentWithModel(resource, menuInfo, last);
    return row;
}

std::shared_ptr<ui::TableViewCell> HomePageAdapter::getHomeDataTableViewCellWithADModel(
    const std::shared_ptr<base::Object>& item, const ui::IndexPath& indexPath)
{
    // An entry that is not an OVHomeInfo gets an empty show type and so lands on the big-picture
    // row.
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(item);
    const std::string type = info ? info->showType() : std::string();
    if (isBannerTableCell(type)) {
        auto row = registered<OrvelBannerCell>(tableView.get(), OrvelBannerCell::kReuseIdentifier, indexPath);
        row->setCellObjectModel(item, menuInfo, false);
        return row;
    }
    if (isPhotosTableCell(type)) {
        auto row = registered<OrvelPhotosCell>(tableView.get(), OrvelPhotosCell::kReuseIdentifier, indexPath);
        row->setCellObjectModel(item, menuInfo, false);
        return row;
    }
    if (isNormalTableCell(type)) {
        auto row = registered<OrvelNormalCell>(tableView.get(), OrvelNormalCell::kReuseIdentifier, indexPath);
        row->setCellObjectModel(item, menuInfo, false);
        row->cellButton->setHidden(true);
        row->delegate.reset();
        return row;
    }
    // "pic" and any other show type
    auto row = registered<OrvelBigPicCell>(tableView.get(), OrvelBigPicCell::kReuseIdentifier, indexPath);
    row->setCellObjectModel(item, menuInfo, false);
    return row;
}

std::shared_ptr<ui::TableViewCell> HomePageAdapter::getADTableViewCellWithADModel(
    const std::shared_ptr<ADNormalInfo>& ad)
{
    const std::string type = ad->showType();
    // Requires that the adapter is owned by a shared_ptr. The "videolarge" and "large" rows get
    // the adapter as their delegate.
    auto self = shared_from_this();
    if (type == "videolarge") {
        auto row = reusedOrNew<OrvelADBannerCell>(tableView.get(), OrvelADBannerCell::kReuseIdentifier);
        row->setContentWithAdInfo(ad, false, 0);
        row->delegate = self;
        return row;
    }
    if (type == "biglarge") {
        auto row = reusedOrNew<OrvelADBigPicCell>(tableView.get(), OrvelADBigPicCell::kReuseIdentifier);
        row->setContentWithAdInfo(ad, false);
        row->delegate.reset();
        return row;
    }
    if (type == "photos") {
        auto row = reusedOrNew<OrvelADPhotosCell>(tableView.get(), OrvelADPhotosCell::kReuseIdentifier);
        row->setContentWithAdInfo(ad, false);
        return row;
    }
    if (type == "large") {
        auto row = reusedOrNew<RuradUdadiADCell>(tableView.get(), RuradUdadiADCell::kReuseIdentifier);
        // The flag follows the channel, so the same ad type can lay out differently in picture
        // channels.
        row->setIsPicture(isPictureChannel());
        row->setContentWithAdInfo(ad, false, 0);
        row->delegate = self;
        return row;
    }
    // "img", "app" and any other
    auto row = reusedOrNew<OrvelADNormalCell>(tableView.get(), OrvelADNormalCell::kReuseIdentifier);
    row->setContentWithAdInfo(ad, false);
    row->delegate.reset();
    return row;
}

// isSended limits the exposure report to the first call. For example, an ad whose row is rebuilt
// three times on screen sends one exposure and three page views, counts and service records.
// shared_from_this requires that the ad is owned by a shared_ptr.
void HomePageAdapter::reportImpression(ADNormalInfo& ad)
{
    auto object = ad.shared_from_this();
    if (!ad.isSended) {
        ad.isSended = true;
        CommonNetwork::sendWirelessADwithAdobject(object);
    }
    CommonNetwork::sendWirelessADPvurlWithAdobject(object);
    ADCount::saveAdCount(ad.adId(), ADCount::kInfo, "", 0, false);
    ADServiceImpress::saveAdServiceImpress(ad.adId(), ad.adPositionId());
}

double HomePageAdapter::getHomePageAdapterCellHeight(const ui::IndexPath& indexPath)
{
    const Rules r = rules();
    // Audio rows share one height: 372, passed through the app's scaling helper.
    if (r == Rules::Audio)
        return GeneralUtils::autoSaleUIWithValue(372, 0, true);
    if (!dataArray || indexPath.row < 0 || size_t(indexPath.row) >= dataArray->size())
        return 0;
    const base::Object* entry = (*dataArray)[size_t(indexPath.row)].get();
    if (r == Rules::Mix && HomeListFlag::isFlag(entry))
        return homePageAdapterKey("Flag_toast_height");
    // The title counts as hidden only when both kkrand and text are empty.
    if (auto* ad = dynamic_cast<const ADNormalInfo*>(entry))
        return getADCellHeightWihtShowType(ad->showType(), ad->lines, ad->kkrand().empty() && ad->text().empty());
    auto* info = dynamic_cast<const OVHomeInfo*>(entry);
    switch (r) {
    case Rules::Mix:
        // A non-OVHomeInfo entry matches no show type and so gets the short big-picture height.
        return info ? getCellHeightWihtShowType(info->showType(), info->lines()) : getCellHeightWihtShowType("", 0);
    case Rules::Picture:
        // Two or more title lines select the taller picture row.
        return homePageAdapterKey(info && info->lines() >= 2 ? "VideoPicCell_height_more" : "VideoPicCell_height");
    case Rules::Topic:
        // An audio card inside a topic channel is sized like a short big-picture row.
        if (dynamic_cast<const FMRecommendBody*>(entry))
            return getCellHeightWihtShowType("", 0);
        return getCellHeightWihtShowType("standard", info ? info->lines() : 0);
    case Rules::Audio: break;
    }
    return 0;
}

// Normal rows need three lines for the taller key and the others need two. For example, "standard"
// with 2 lines gives NormalCell_height, while "banner" with 2 lines gives BannerCell_height_more.
double HomePageAdapter::getCellHeightWihtShowType(const std::string& showType, long lines)
{
    if (isBannerTableCell(showType))
        return homePageAdapterKey(lines >= 2 ? "BannerCell_height_more" : "BannerCell_height");
    if (isPhotosTableCell(showType))
        return homePageAdapterKey(lines >= 2 ? "PhotosCell_height_more" : "PhotosCell_height");
    if (isNormalTableCell(showType))
        return homePageAdapterKey(lines >= 3 ? "NormalCell_height_more" : "NormalCell_height");
    return homePageAdapterKey(lines >= 2 ? "BigPicCell_height_more" : "BigPicCell_height");
}

// Ad types reuse the item heights, except "large", which is computed from the screen. Unlisted
// types use the normal-row heights with the 3-line threshold.
double HomePageAdapter::getADCellHeightWihtShowType(const std::string& showType, long lines, bool isHiddenTitle) const
{
    if (showType == "videolarge")
        return homePageAdapterKey(lines >= 2 ? "BannerCell_height_more" : "BannerCell_height");
    if (showType == "photos")
        return homePageAdapterKey(lines >= 2 ? "PhotosCell_height_more" : "PhotosCell_height");
    if (showType == "biglarge")
        return homePageAdapterKey(lines >= 2 ? "BigPicCell_height_more" : "BigPicCell_height");
    if (showType == "large") {
        const auto profile = base::DeviceProfile::current();
        double base = 103, title = 32;
        // Checked against the sizes passed to ScreenMode::isMode; any other screen keeps 103 and
        // 32.
        if (ScreenMode::isMode(profile, 1242, 2208)) {
            base = 127;
            title = 35;
        } else if (ScreenMode::isMode(profile, 750, 1334) || ScreenMode::isMode(profile, 1125, 2001)) {
            base = 117;
            title = 34;
        }
        const double line = isPictureChannel() ? homePageAdapterKey("BigPicCell_line_height") : 0;
        // A hidden title takes its height off and adds 10. For example, a 750×1334 screen with a
        // hidden title in a picture channel gives line height + 117 − 34 + 10 = line height + 93.
        return line + (isHiddenTitle ? base - title + 10 : base);
    }
    return homePageAdapterKey(lines >= 3 ? "NormalCell_height_more" : "NormalCell_height");
}
