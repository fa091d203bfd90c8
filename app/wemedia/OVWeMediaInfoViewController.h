#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/OVTableView.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/shell/RouterScreens.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace net {
class Task;
}
namespace ui {
class Button;
}

class OVLoadDataFailView;
class OVWaitingView;
class OVWeMediaHeadView;
class OVWeMediaNoDataView;

// One self-media account's page: a fixed header (blurred backdrop, avatar, counts,
// description, subscribe button, and the newest / hottest switch) over a list of the
// account's videos in one of two orders. The two orders are two lists of this page, each
// loaded, paged and scrolled on its own; the switch chooses the one shown. The page keeps
// its own account's rows, whatever other pages store meanwhile.
class OVWeMediaInfoViewController : public ui::ViewController,
                                    public WeMediaScreen,
                                    public OVTableRequestDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public OrvelNormalCellDelegate {
public:
    using Rows = std::vector<std::shared_ptr<OVHomeWeMediaBodyInfo>>;
    // From this many rows on a list can load more.
    static constexpr size_t kFooterMinimum = 8;

    OVWeMediaInfoViewController();
    ~OVWeMediaInfoViewController() override;

    // The account to show; the page starts loading when its view loads.
    void initWithWeMediaId(const std::string& weMediaId) override;
    void setWeMediaId(const std::string& weMediaId) override;

    void requestNewestWeMediaInfo(unsigned long refreshType);
    void requestHotWeMediaInfo(unsigned long refreshType);
    void setWeMediaBodyNewList(const std::optional<Rows>& rows);
    void setWeMediaBodyHotList(const std::optional<Rows>& rows);
    void changeNewestOrHot(ui::Button& button);
    void userSubscribeWeMediaAction(ui::Button& button);
    void responseFailViewTap();
    void backAction();
    void updateWaitingView();
    void updateLoadFaildView();
    // The rows of the pages, page after page; none when they hold none.
    static std::optional<Rows> changeDataToOneArray(const OVHomeWeMediaInfoList& pages);

    // The list shown now.
    const std::optional<Rows>& shownList() const { return isNewestRequest ? weMediaBodyNewList : weMediaBodyHotList; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // the list
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void refreshMoreloadData() override;
    void showVodPlayerViewController(const std::shared_ptr<base::Object>& model) override;

    bool isNewestRequest = true;
    bool isSubscribeReq = false;
    bool isFirstShowPage = false;
    int32_t newPageNo = 1;
    int32_t hotPageNo = 1;
    float newOffset = 0;
    float hotOffset = 0;
    std::shared_ptr<OVTableView> tableView;
    std::optional<Rows> weMediaBodyNewList;
    std::optional<Rows> weMediaBodyHotList;
    std::string weMediaId;
    std::shared_ptr<OVWeMediaHeadView> weMediaHeadView;
    std::shared_ptr<OVWeMediaNoDataView> noDataView;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<OVLoadDataFailView> loadFailView;
    std::shared_ptr<OVWaitingView> waitingView;
    std::shared_ptr<OVHomeWeMediaInfo> info;
    std::string newestLastId;
    std::string hotLastId;
    std::shared_ptr<net::Task> task;

private:
    struct ListRefs;
    ListRefs list(bool newest);
    void requestList(bool newest, unsigned long refreshType);
    void handleReply(bool newest, unsigned long refreshType, const std::optional<OVHomeWeMediaInfoList>& pages,
                     const std::optional<std::string>& error);
    void setList(bool newest, const std::optional<Rows>& rows);
    // The footer of the list shown: gone below eight rows, its end-of-data mark per list.
    void showFooterFor(bool newest);
    void afterSubscribe(bool followed);

    // the list that reached its end, newest and hottest
    bool m_newNoMore = false;
    bool m_hotNoMore = false;
};
