#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVTableView.h"
#include "platform/ui/TableViewCell.h"

class OVLiveRecommendInfo;
class OVLiveRecomTableView;
class OVWaitingView;
class TZLabel;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// What the recommendation list tells its owner.
class OVLiveRecomTableViewDelegate {
public:
    virtual ~OVLiveRecomTableViewDelegate() = default;
    // The user asked, from the placeholder row, for the recommendations again.
    virtual void refreshRecommendLiveInfoForOVLiveRecomTableView(OVLiveRecomTableView& /*view*/) { }
    // The user tapped a recommendation; the row is the record's index.
    virtual void liveRecomTableView(OVLiveRecomTableView& /*view*/, const ui::IndexPath& /*indexPath*/) { }
};

// One recommended live event: the title of up to two lines, the wide picture, and under it
// the status tag with the event's time on one line.
class OVLiveRecommendCell : public ui::TableViewCell {
public:
    OVLiveRecommendCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVLiveRecommendCell() override;

    std::shared_ptr<OVLiveRecommendInfo> recommendInfo() const { return m_recommendInfo; }
    // Fills the row; the record it already shows changes nothing.
    void setRecommendInfo(const std::shared_ptr<OVLiveRecommendInfo>& info);
    // "今天 HH:mm" for a date of today on the publisher's clock, else "MM月dd日 HH:mm";
    // nothing for a missing text or one that reads as no date.
    static std::optional<std::string> getShowTime(const std::optional<std::string>& date);
    void showRecommendLiveInfoStatus(const std::string& status);
    void updateConstraints() override;

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<TZLabel> statusLabel;
    std::shared_ptr<TZLabel> timeLabel;
    std::shared_ptr<ui::View> lineView;

private:
    void addContraints();
    void layTagAndTime(bool tagShown);
    std::shared_ptr<OVLiveRecommendInfo> m_recommendInfo;
};

// The one row that stands in for the records while there are none: loading, or failed
// with the no-network or the load-failed look.
class OVLiveNoRecommendCell : public ui::TableViewCell {
public:
    OVLiveNoRecommendCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVLiveNoRecommendCell() override;

    unsigned requestState() const { return m_requestState; }
    // 0 and 1 show the loading view, 2 the failure view; other values neither.
    void setRequestState(unsigned state);

    std::shared_ptr<OVWaitingView> watiView;
    std::shared_ptr<OVLoadDataFailView> loadFailView;

private:
    unsigned m_requestState = 0;
};

// The live tab's list of recommended live events under the channel strip. It shows the
// records its owner gives it, or its one placeholder row in the state the owner set last;
// it has no pull-down refresh, and its load-more footer belongs to the owner.
class OVLiveRecomTableView : public OVTableView,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public OVLoadDataFailViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "live_recommendLive_cell";
    static constexpr const char* kNoRecommendIdentifier = "noliverecommend";

    static std::shared_ptr<OVLiveRecomTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style,
                                                               const std::weak_ptr<OVTableRequestDelegate>& delegate);
    OVLiveRecomTableView(const ui::Rect& frame, ui::TableViewStyle style);
    ~OVLiveRecomTableView() override;

    const std::vector<std::shared_ptr<OVLiveRecommendInfo>>& recommendLiveInfos() const { return m_infos; }
    // Only stores the records; the owner reloads.
    void setRecommendLiveInfos(std::vector<std::shared_ptr<OVLiveRecommendInfo>> infos) { m_infos = std::move(infos); }
    bool noRecommendInfo() const { return m_noRecommendInfo; }
    std::weak_ptr<OVLiveRecomTableViewDelegate> recomLiveDelegate;

    // The placeholder's state, changed at once whether or not it shows.
    void showNoRecommendCellWaitingView();
    void showNoRecommendCellFailDefaultView();
    void showNoRecommendCellFailRetryView();
    std::shared_ptr<OVLiveNoRecommendCell> noRecommendCell();

    // Heights of the placeholder and of one- and two-line rows.
    static double oneLineHeight();
    static double twoLineHeight();

    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    int numberOfRowsInSection(ui::TableView& view, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& view,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& view, int section) override;
    double heightForHeaderInSection(ui::TableView& view, int section) override;
    double heightForFooterInSection(ui::TableView& view, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& view, const ui::IndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<OVLiveRecommendInfo>> m_infos;
    bool m_noRecommendInfo = true;
    std::shared_ptr<OVLiveNoRecommendCell> m_noRecommendCell;
};
