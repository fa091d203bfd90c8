#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class TableViewCell;
}
class ADNormalInfo;
class OVChannelInfo;
class OVTableView;

// The entries of a channel's list page: feed items (OVHomeInfo, OVHomeTopicInfo), audio
// cards (FMRecommendBody), feed ads (ADNormalInfo) and, in mixed channels, the marker
// that shows where the earlier reading stopped. The list is shared by the page and its
// adapter; whoever changes it makes a new one.
using HomeList = std::vector<std::shared_ptr<base::Object>>;

// The marker entry of a mixed channel's list ("flag"): one shared object, told apart by
// its kind.
class HomeListFlag : public base::Object {
public:
    static const std::shared_ptr<base::Object>& shared();
    static bool isFlag(const base::Object* entry) { return dynamic_cast<const HomeListFlag*>(entry) != nullptr; }
};

// What the adapter reads of its page.
class HomePageAdapterDatasource {
public:
    virtual ~HomePageAdapterDatasource() = default;
    virtual std::shared_ptr<const HomeList> homePageAdapterDataArray() = 0;
    virtual std::shared_ptr<OVChannelInfo> homePageAdapterMenuInfo() = 0;
    virtual std::shared_ptr<OVTableView> homePageAdapterTableView() = 0;
};

// Turns the entries of one channel's list page into rows: picks the row class by the
// channel's show type, the entry's class and the item's or ad's show type, takes the row
// from the table's reuse queue, binds it and sizes it. An ad row built while the page is
// on screen reports the ad's exposure.
class HomePageAdapter : public base::Object {
public:
    // Keeps the data source weakly and copies its three answers now; later changes reach
    // the adapter only through the next call. A null data source is ignored.
    void setDataSource(const std::shared_ptr<HomePageAdapterDatasource>& dataSource);
    std::shared_ptr<HomePageAdapterDatasource> dataSource() const { return m_dataSource.lock(); }

    // The row for the index path; null when the row (in the audio channel the section) is
    // not in the list. The first argument is not used.
    std::shared_ptr<ui::TableViewCell> getHomePageAdapterTableCell(bool unused, const ui::IndexPath& indexPath,
                                                                   bool isViewShow);
    // The row's height in points; 0 beyond the list.
    double getHomePageAdapterCellHeight(const ui::IndexPath& indexPath);

    // ---- channel kinds, by the channel's show type ----
    bool isMixChannel() const;
    bool isPictureChannel() const;
    bool isTopicChannel() const;
    bool isColumnChannel() const;
    bool isFMChannel() const;
    bool isVRChannel() const;

    // ---- item show types ----
    static bool isPicTableCell(const std::string& showType) { return showType == "pic"; }
    static bool isPhotosTableCell(const std::string& showType) { return showType == "topic"; }
    static bool isBannerTableCell(const std::string& showType) { return showType == "banner"; }
    static bool isNormalTableCell(const std::string& showType) { return showType == "standard"; }

    // Heights by show type and title lines, in points.
    static double getCellHeightWihtShowType(const std::string& showType, long lines);
    double getADCellHeightWihtShowType(const std::string& showType, long lines, bool isHiddenTitle) const;

    // An ad shown: its exposure once (until isSended is cleared), its page view, its count
    // and its service record every time.
    static void reportImpression(ADNormalInfo& ad);

    std::shared_ptr<OVChannelInfo> menuInfo;
    std::shared_ptr<const HomeList> dataArray;
    std::shared_ptr<OVTableView> tableView;

private:
    enum class Rules { Mix, Picture, Topic, Audio };
    Rules rules() const;
    std::string showType() const;
    const base::Object* entryAt(size_t row) const;
    std::shared_ptr<ui::TableViewCell> getADTableViewCellWithADModel(const std::shared_ptr<ADNormalInfo>& ad);
    std::shared_ptr<ui::TableViewCell> getHomeDataTableViewCellWithADModel(const std::shared_ptr<base::Object>& item,
                                                                           const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> audioCell(const ui::IndexPath& indexPath);

    std::weak_ptr<HomePageAdapterDatasource> m_dataSource;
};
