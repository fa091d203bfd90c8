#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/OVTableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class OVSearchResultTableView;
class OVSearchVideo;
class OVWeMediaInfo;

// One self-media account found by a search: round picture, name, follower count, a
// follow button, and a clear button over the rest of the row that opens the account.
class OVSearchWemediaCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "search_wemedia_cellid";
    static constexpr long kFollowTagBase = 10;
    static constexpr long kDetailTagBase = 100;

    explicit OVSearchWemediaCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = kReuseIdentifier);
    ~OVSearchWemediaCell() override;

    const std::shared_ptr<OVWeMediaInfo>& weMediaInfo() const { return m_weMediaInfo; }
    void setWeMediaInfo(const std::shared_ptr<OVWeMediaInfo>& info);
    long row() const { return m_row; }
    // Keeps the row and tags the follow button row + 10 and the detail button row + 100.
    void setRow(long row);

    std::shared_ptr<ui::ImageView> weMdeiaImgView;
    std::shared_ptr<ui::Label> weTitleLabel;
    std::shared_ptr<ui::Label> followLablel;
    std::shared_ptr<ui::Button> followButton;
    std::shared_ptr<ui::Button> detailButton;
    std::shared_ptr<ui::View> lineView;

    void updateConstraints() override;

private:
    void layCountAndDetail();

    std::shared_ptr<OVWeMediaInfo> m_weMediaInfo;
    long m_row = 0;
};

// What the result table hands back to its page.
class OVSearchResultTableViewDelegate {
public:
    virtual ~OVSearchResultTableViewDelegate() = default;
    virtual void searchResultTableViewDidselectCellForOVSearchVideo(OVSearchResultTableView&,
                                                                    const std::shared_ptr<OVSearchVideo>&)
    {
    }
    virtual void searchResultTableViewShowSearchWemediaDetailInfo(OVSearchResultTableView&,
                                                                  const std::shared_ptr<OVWeMediaInfo>&)
    {
    }
    virtual void searchResultTableViewSubscribeSearchWemediaInfo(OVSearchResultTableView&,
                                                                 const std::shared_ptr<OVWeMediaInfo>&)
    {
    }
    virtual void showAllSearchWeMediaInfosBySearchResultTableView(OVSearchResultTableView&) { }
};

// The results of one keyword in one table: the accounts found (at most three rows, with
// "全部" in the section head from three on) and the videos found, laid out by the result
// type the page sets. Only the load-more footer is kept; every action goes to the page.
class OVSearchResultTableView : public OVTableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // 0: accounts then videos; 1: accounts then the no-video row; 2: videos only.
    enum ResultType : unsigned { WeMediaAndVideos = 0, WeMediaOnly = 1, VideosOnly = 2 };
    static constexpr const char* kVideoCellIdentifier = "search_video_cell";
    static constexpr const char* kNoVideoEntry = "没有视频";
    static constexpr size_t kShownAccounts = 3;

    // One section's entries: accounts, videos, or the one no-video text.
    using Section = std::variant<std::vector<std::shared_ptr<OVWeMediaInfo>>,
                                 std::vector<std::shared_ptr<OVSearchVideo>>, std::vector<std::string>>;

    static std::shared_ptr<OVSearchResultTableView> initWithFrame(
        const ui::Rect& frame, ui::TableViewStyle style, const std::weak_ptr<OVTableRequestDelegate>& delegate);
    OVSearchResultTableView(const ui::Rect& frame, ui::TableViewStyle style);
    ~OVSearchResultTableView() override;

    std::weak_ptr<OVSearchResultTableViewDelegate> searchDelegate;
    unsigned resultType = 0;
    std::vector<std::string> sectionTitles;
    std::vector<Section> resultData;
    bool showAllWemediaButton = false;

    void setResultType(unsigned type) { resultType = type; }
    void setSectionTitles(std::vector<std::string> titles) { sectionTitles = std::move(titles); }
    void setResultData(std::vector<Section> data) { resultData = std::move(data); }

    void showAllSearchSubsribeAction();
    void showSearchWemediaDetailInfo(ui::Button& button);
    void subscribeWemediasAction(ui::Button& button);

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    using ui::TableView::numberOfSections;
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    double heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The accounts of section 0 (empty when it holds none).
    std::vector<std::shared_ptr<OVWeMediaInfo>> accounts() const;

private:
    bool isAccountSection(int section) const;
    bool isPlaceholderSection(int section) const;
    std::shared_ptr<OVSearchVideo> videoAt(int section, int row) const;
    size_t entryCount(int section) const;
};
