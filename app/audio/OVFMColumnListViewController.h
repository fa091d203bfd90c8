#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/OVTableView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/RouterScreens.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace net {
class Task;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

class FMColumnList;
class FMRecommendBody;
class TZLabel;

// A column of an audio category: its picture, name, latest title and date, and an arrow.
class FMListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FMListCellIdentifier";

    FMListCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~FMListCell() override;

    void setContentWithModel(const std::shared_ptr<FMColumnList>& column, bool hideLine);
    void setContentWithOrgModel(const std::shared_ptr<FMColumnList>& column);
    void updateConstraints() override;

    // The row's date: seconds since 1970 as "yyyy-MM-dd", "2016-1-1" for a missing or
    // unreadable time.
    static std::string dateText(const std::string& createTime);
    // The row's height and the design sizes it is laid out with.
    static double rowHeight();
    static double s(double value);

    std::shared_ptr<FMColumnList> fmListInfo;
    std::shared_ptr<ui::ImageView> audioImageView;
    std::shared_ptr<TZLabel> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> arrowIconImageView;
    std::shared_ptr<ui::View> lineView;
};

// Every column of one audio category, a page of them at a time, opened from a card's "更多";
// a column opens the audio player page.
class OVFMColumnListViewController : public OrvelBaseViewController,
                                     public FMColumnListScreen,
                                     public OVTableRequestDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr const char* kNoNetworkNotice = "无网络连接，请检查您的网络";

    OVFMColumnListViewController();
    ~OVFMColumnListViewController() override;

    void setBodyModel(const std::shared_ptr<base::Object>& body) override;
    void setChannelId(const std::string& channelId) override { this->channelId = channelId; }

    std::shared_ptr<FMRecommendBody> bodyModel;
    std::string channelId;
    std::shared_ptr<OVTableView> tableView;
    std::vector<std::shared_ptr<FMColumnList>> fmColumnArray;
    int32_t currentPage = 0;
    bool isViewShow = false;
    // A page is on its way.
    bool isRequesting() const { return m_firstTask || m_moreTask; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initElementView();
    // 0 first load or retry, 1 pull-down refresh, 2 next page.
    void requestFMColumnListWithDirection(unsigned direction);
    void refreshPullingloadData() override;
    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;

    using ui::TableViewDataSource::cellForRowAtIndexPath;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    virtual void sendActionLogEventType(long event);

private:
    void afterReply(unsigned direction,
                    const std::variant<std::vector<std::shared_ptr<FMColumnList>>, std::string>& result);
    static void noNetworkNotice();

    void cancelRequests();

    std::shared_ptr<net::Task> m_firstTask;
    std::shared_ptr<net::Task> m_moreTask;
    // A first-page request starts a new generation: replies of an older one are dropped.
    unsigned m_generation = 0;
};
