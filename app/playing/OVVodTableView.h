#pragma once

#include <memory>
#include <vector>

#include "app/foundation/OVTableView.h"
#include "app/playing/OVCommentCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

class ADNormalInfo;
class OVCommentInfo;
class OVVideoInfo;
class OVVodBannerADView;
class OVVodCommentFailCell;
class OVVodRelationFailCell;
class OVVodTableHeadView;
class OVVodTableView;

// What the detail list reports to its page. Each call reaches only the on-demand page
// (answersVodTable() true); anyone else gets nothing.
class OVVodTableViewDelegate {
public:
    virtual ~OVVodTableViewDelegate() = default;
    virtual bool answersVodTable() const { return false; }
    virtual void vodTableViewDidSelectdRowAtIndexPath(OVVodTableView&, const ui::IndexPath&) { }
    virtual void vodTableViewDidScroll(OVVodTableView&) { }
    virtual void vodTableViewCommentCellAtIndexPath(OVVodTableView&, const ui::IndexPath&, long /*eventTag*/) { }
    virtual void requestMoreCommentsForVodTableView(OVVodTableView&) { }
};

// The list under the detail page's player: the header (title and abstract, counts, author)
// as its header view; section 0 the related videos with video ads between them, closed by
// the "展开更多" button and the banner ad when they apply; section 1 the comments, closed by
// a thin line; the load-more footer last. The page changes the two arrays in place and
// reloads; the list decides rows, heights, the expansion and when an ad counts as seen.
class OVVodTableView : public OVTableView,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public OVTableRequestDelegate,
                       public OVCommentCellDelegate {
public:
    using Items = std::vector<std::shared_ptr<base::Object>>;
    static constexpr const char* kVideoCellIdentifier = "vod_video_cell";
    static constexpr const char* kAdCellIdentifier = "vod_ad_video_cell";
    static constexpr const char* kCommentCellIdentifier = "vod_comment_cell";
    static constexpr const char* kMoreTitle = "展开更多";
    // Rows shown of a long related list until it is expanded.
    static constexpr size_t kCollapsedRows = 10;
    static constexpr double kMoreButtonHeight = 40;

    static std::shared_ptr<OVVodTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style);
    OVVodTableView(const ui::Rect& frame, ui::TableViewStyle style);
    ~OVVodTableView() override;

    std::weak_ptr<OVVodTableViewDelegate> vodDelegate;

    std::shared_ptr<OVVodTableHeadView> vodHeadView();
    std::shared_ptr<OVVodBannerADView> bannerAdView();
    std::shared_ptr<ui::Button> strentchMoreButton();

    const std::shared_ptr<OVVideoInfo>& videoInfo() const { return m_videoInfo; }
    // The object already held changes nothing; another closes the abstract and sizes the header.
    void setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo);
    const std::shared_ptr<ADNormalInfo>& adInfo() const { return m_adInfo; }
    // Its impression goes out again at the next display.
    void setAdInfo(const std::shared_ptr<ADNormalInfo>& adInfo);

    // The page's lists, changed in place; the play context may hold the related one itself.
    const std::shared_ptr<Items>& relateVideoArray() const { return m_relateVideoArray; }
    const std::shared_ptr<Items>& commentArray() const { return m_commentArray; }

    long focusIndex = 0;
    bool isStrentch = false;
    long showVideoSum = 0;
    bool showRelationFail = false;
    bool showCommentFail = false;
    std::shared_ptr<OVVodRelationFailCell> videoFailCell;
    std::shared_ptr<OVVodCommentFailCell> commentFailCell;
    unsigned long commentFailState = 0;
    bool isCommonentReload = false;
    bool isClickReload = false;
    bool isBannerReload = false;
    bool isHeaderReload = false;
    double relationCellHeight = 0;

    // The related list is long enough for "展开更多" and not expanded.
    bool showMoreButton() const;
    void reRequestRelationVideos();
    void reRequestCommentInfos();
    void AfterRequestCommentInfosNoInfo();
    // The header's height for a video: abstract, counts and, with an author, its row.
    static double getHeadViewHeightForVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo, bool isStretch);
    void strechHeadAction();
    void strentchMoreAction();

    // ---- the list's own data source and delegate ----
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    double heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void willDisplayFooterView(ui::TableView& tableView, ui::View& view, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void refreshMoreloadData() override;
    void commentCell(OVCommentCell& cell, long actionEventTag) override;

private:
    std::shared_ptr<OVVodTableViewDelegate> pageDelegate() const;
    bool anyReloadFlag() const { return isCommonentReload || isClickReload || isBannerReload || isHeaderReload; }
    std::shared_ptr<ui::View> lineView() const;
    void installHeader(double height);
    // Display, counter and service impression of an ad shown once more.
    static void countAdShown(ADNormalInfo& ad, const std::shared_ptr<base::Object>& object);

    std::shared_ptr<OVVodTableHeadView> m_vodHeadView;
    std::shared_ptr<OVVodBannerADView> m_bannerAdView;
    std::shared_ptr<ui::Button> m_strentchMoreButton;
    std::shared_ptr<OVVideoInfo> m_videoInfo;
    std::shared_ptr<ADNormalInfo> m_adInfo;
    std::shared_ptr<Items> m_relateVideoArray = std::make_shared<Items>();
    std::shared_ptr<Items> m_commentArray = std::make_shared<Items>();
};
