#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/OVTableView.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/wemedia/OVSubOrvelCell.h"
#include "app/wemedia/OVSubWeMediaCell.h"
#include "app/wemedia/OVSubWeMediaFailCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace net {
class Task;
}
namespace ui {
class Button;
}

class OVLoadDataFailView;
class OVSearchEnterView;
class OVWaitingView;
class OVWeMediaInfo;

// One element of a section of the subscribe tab: a model object (a video, an account or an
// account's page) or one of the marker texts that stand for the section's state.
struct SubscribeEntry {
    std::shared_ptr<base::Object> object;
    std::string marker;

    SubscribeEntry(std::shared_ptr<base::Object> o)
        : object(std::move(o))
    {
    }
    SubscribeEntry(const char* text)
        : marker(text)
    {
    }
    SubscribeEntry(std::string text)
        : marker(std::move(text))
    {
    }
    bool isMarker() const { return !object; }
    bool operator==(const SubscribeEntry& other) const { return object == other.object && marker == other.marker; }
};
using SubscribeList = std::vector<SubscribeEntry>;

// The subscribe tab, root of the fourth tab: one table of three sections, the latest
// videos of the accounts the user follows, the editors' picks three to a row, and
// recommended accounts each followed by its videos. The stored sections show at once on
// every appearance, then all three are asked for again; a section with nothing to show
// holds one marker (loading, failed, empty), and the whole screen waits or shows its
// failure view only while none of the three has anything. It opens the search, the
// category browser, the list of all subscriptions, accounts and videos, and follows or
// unfollows from its rows.
class OVSubscribeViewController : public ui::ViewController,
                                  public TabRootScreen,
                                  public OVTableRequestDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public OrvelNormalCellDelegate,
                                  public OVSubWeMediaCellDelegate,
                                  public OVSubOrvelCellDelegate,
                                  public OVSubWeMediaFailCellDelegate {
public:
    static constexpr const char* kRequestLoading = "RequestLoading";
    static constexpr const char* kRequestError = "RequestError";
    static constexpr const char* kNoDataError = "NoDataError";
    static constexpr const char* kAllCell = "AllCell";
    // The editors' picks list the server keeps for this tab.
    static constexpr const char* kEditRecommendId = "orvelWemediaRec";
    // Tags of the two buttons that open the category browser.
    static constexpr long kRecommendMoreTag = 101;
    static constexpr long kNoSubscriptionTag = OVSubWeMediaFailCell::kWeMediaButtonTag;

    OVSubscribeViewController();
    ~OVSubscribeViewController() override;

    // Makes it the subscribe tab's root screen.
    static void install();

    // ---- the sections ----
    void loadLocalData();
    // true asks only the sections that show no data.
    void requestAllData(bool onlyMissing) override;
    void requestUserSubWeMediaInfo(unsigned long refreshType);
    void requestEditRecommendWeMediaInfo(long unused);
    void requestRecommendWeMediaInfo(unsigned long refreshType);
    void refreshMoreloadData() override;
    // Pages into a section list; none for the recommended section when the pages hold no
    // video. The user's section also collects userWeMediaIds.
    std::optional<SubscribeList> changeDataToOneArray(const OVHomeWeMediaInfoList& pages, bool isUser);
    void setUserWeMediaList(SubscribeList list);
    void setOrvelWeMediaList(SubscribeList list);
    void setWeMediaRecList(SubscribeList list);
    void updateUserWeMediaTableStata();
    void updateOrvelWeMediaTableStata();
    void updateWeMediaTableStata();
    bool isUserWeMediaListNoData() const;
    bool isOrvelWeMediaListNoData() const;
    bool isWeMediaRecListNoData() const;
    void updateWaitingView();
    void updateLoadFaildView();

    // ---- what the screen opens ----
    void showSearchAction();
    void showUserAllWeMedia();
    void showOrvelWeMedia();
    void showAllWeMedia(ui::Button& button);
    void responseFailViewTap();
    void userLoginInAction() override;
    void showVodPlayerViewController(const std::shared_ptr<base::Object>& model) override;
    void showWeMediaDetialWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& object) override;
    void showWeMediaDetialWithObject(const std::shared_ptr<OVWeMediaInfo>& object) override;
    void userSubscribeWeMediaAction(OVSubWeMediaCell& cell) override;
    void userSubscribeWeMediaWithSubViewAction(OVSubOrvelCellSubView& item) override;

    // ---- the table ----
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    double heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

    SubscribeList userWeMediaList;
    SubscribeList orvelWeMediaList;
    SubscribeList weMediaRecList;
    std::vector<std::string> userWeMediaIds;
    bool isUserNullData = false;
    bool isUserFailData = false;
    bool isRecomWeMediaFailData = false;
    bool isWeMediaFailData = false;
    int32_t pageNo = 1;
    std::string lastId;

    std::shared_ptr<OVTableView> tableView;
    std::shared_ptr<OVLoadDataFailView> loadFailView;
    std::shared_ptr<OVWaitingView> waitingView;
    std::shared_ptr<OVSearchEnterView> searchView;
    bool isSubscribeReq = false;
    int32_t orvelLines = 0;

private:
    std::weak_ptr<OVSubscribeViewController> weakSelf();
    std::string currentUserId() const;
    void handleUserReply(const std::optional<OVHomeWeMediaInfoList>& pages, const std::optional<std::string>& error);
    void handleEditRecommendReply(const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& accounts,
                                  const std::optional<std::string>& error);
    void handleRecommendReply(unsigned long refreshType, const std::optional<OVHomeWeMediaInfoList>& pages,
                              const std::optional<std::string>& error);
    // Without a network a section's request fails a second later: the failure view is
    // brought up to date and `markFailed` marks the section.
    void failOfflineLater(std::function<void(OVSubscribeViewController&)> markFailed);
    // Keeps the section's one running request, cancelling the one it replaces.
    void keep(std::shared_ptr<net::Task>& slot, const std::shared_ptr<net::Task>& task);
    void subscribe(const std::string& weMediaId, const std::string& name, bool followed);
    bool sectionHasVideo(const SubscribeList& list, const std::shared_ptr<base::Object>& video) const;
    double videoHeight(const std::shared_ptr<base::Object>& object) const;
    double stateRowHeightOfRecommended() const;
    void showAudioEntry(bool show);

    std::shared_ptr<net::Task> m_userTask;
    std::shared_ptr<net::Task> m_editTask;
    std::shared_ptr<net::Task> m_recommendTask;
    // whether the running recommended request asks a next page
    bool m_recommendMore = false;
    // every followed account with videos in the last reply, which the store holds only in
    // part (it keeps the pages that fill the strip)
    std::vector<std::string> m_replyUserIds;
};
