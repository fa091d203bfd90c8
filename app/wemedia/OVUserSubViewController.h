#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/OVTableView.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// "全部订阅": the latest videos of every account the user follows, as one list of standard
// rows. It is made for the accounts' ids joined with "," and loads the whole list again on
// every appearance, the rows shown staying until the reply replaces them.
class OVUserSubViewController : public OrvelBaseViewController,
                                public OVTableRequestDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public OrvelNormalCellDelegate {
public:
    using Rows = std::vector<std::shared_ptr<OVHomeWeMediaBodyInfo>>;
    static constexpr const char* kTitle = "全部订阅";

    OVUserSubViewController();
    ~OVUserSubViewController() override;

    void initWithWeMediaIds(const std::string& weMediaIds);
    // Always kind 0: the list has no next pages.
    void requestUserSubWeMediaInfo(unsigned long refreshType);
    void setUserWeMediaArray(std::optional<Rows> rows);
    void updateWaitingView();
    void updateLoadFaildView();
    void responseFailViewTap();
    // Back to the subscribe tab, past any screen between.
    void backAction() override;
    void showVodPlayerViewController(const std::shared_ptr<base::Object>& model) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int32_t PageNo = 1;
    std::shared_ptr<OVTableView> tableView;
    std::optional<Rows> userWeMediaArray;
    std::string userWeMediaIds;
    std::shared_ptr<ui::Button> backButton;

private:
    void handleReply(const std::optional<OVHomeWeMediaInfoList>& pages, const std::optional<std::string>& error);
    void updateFailViewLater();
};
