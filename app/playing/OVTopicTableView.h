#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

class ADNormalInfo;
class OVSubTopicDetailInfo;
class OVTopicDetailInfo;
class OVTopicTableHeadView;
class OVTopicTableView;

// One section of the topic list: a sub-topic's title and its rows, the sub-topic's videos
// and, in the first section, at most one ad that the page places among them.
class OVTopicSection : public base::Object {
public:
    using Items = std::vector<std::shared_ptr<base::Object>>;
    std::string subId;
    std::string subTitle;
    Items detailList;

    // The sections of a topic, in its order, each with the sub-topic's videos.
    static std::vector<std::shared_ptr<OVTopicSection>> sectionsOf(const OVTopicDetailInfo& detail);
};

// What the topic list tells its page.
class OVTopicTableViewDelegate {
public:
    virtual ~OVTopicTableViewDelegate() = default;
    virtual void topicTableView(OVTopicTableView&, const ui::IndexPath&) { }
};

// The list under the topic page's player: the topic's description as its header, one
// section per sub-topic with a header for a titled one, one row per video or ad, and a mark
// on the row now playing. It reports taps to its page and counts the ads it shows; it
// decides nothing about play.
class OVTopicTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Sections = std::vector<std::shared_ptr<OVTopicSection>>;
    static constexpr const char* kVideoCellIdentifier = "topic_video_cell";
    static constexpr const char* kLargeAdCellIdentifier = "topic_ad_large_cell";
    static constexpr const char* kAdCellIdentifier = "topic_ad_cell";

    static std::shared_ptr<OVTopicTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style);
    OVTopicTableView(const ui::Rect& frame, ui::TableViewStyle style);
    ~OVTopicTableView() override;

    std::string topicDesc;
    Sections topicListArray;
    std::weak_ptr<OVTopicTableViewDelegate> topicDelegate;
    ui::IndexPath lastFocusIndexPath;
    double cellHg = 0;
    double sectionhdHg = 0;

    std::shared_ptr<OVTopicTableHeadView> topicHeadView();
    // Sizes the header for the description, hands it the text and installs it.
    void showTopicTableHeadViewWithDesc(const std::string& desc);

    const ui::IndexPath& focusIndexPath() const { return m_focusIndexPath; }
    // Moves the mark: the rows it leaves and reaches are reloaded (the whole list when one
    // of them no longer exists); the same path changes nothing.
    void setFocusIndexPath(const ui::IndexPath& indexPath);

    // The row object at a path, or nothing.
    std::shared_ptr<base::Object> objectAt(const ui::IndexPath& indexPath) const;
    // The height of a large ad's row on this screen.
    static double largeAdHeight();

    // ---- the list's own data source and delegate ----
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    bool exists(const ui::IndexPath& indexPath) const;
    const OVTopicSection* sectionAt(int section) const;
    static void countAdShown(const std::shared_ptr<ADNormalInfo>& ad);

    std::shared_ptr<OVTopicTableHeadView> m_topicHeadView;
    ui::IndexPath m_focusIndexPath{0, 0};
};
