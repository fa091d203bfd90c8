#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVTableView.h"
#include "app/search/OVSearchBaseController.h"
#include "app/search/OVSearchResultTableView.h"

class OVSearchNoResultCollection;
class OVSearchResult;
class OVSearchVideo;
class OVWeMediaInfo;

// What one keyword finds: the matching self-media accounts and pages of videos in one
// table, or recommended keywords when nothing is found. The bar stays in the navigation
// bar, so a new keyword searches again in place. Each search asks for the accounts
// first, then for the first page of videos; only the video reply changes what shows. A
// search left behind (a new keyword, the page closed) is cancelled and its replies are
// dropped.
class OVSearchResultViewController : public OVSearchBaseController,
                                     public OVTableRequestDelegate,
                                     public OVLoadDataFailViewDelegate,
                                     public OVSearchResultTableViewDelegate {
public:
    static constexpr const char* kPageId = "search_result";
    static constexpr const char* kEmptyPageId = "search_result_empty";
    static constexpr const char* kPageSize = "18";

    OVSearchResultViewController();
    ~OVSearchResultViewController() override;

    std::string keyWord;
    void setKeyWord(const std::string& keyword) { keyWord = keywordCut(keyword); }
    std::vector<std::string> recommendKeys;
    void setRecommendKeys(const std::vector<std::string>& keys) { recommendKeys = keys; }

    std::shared_ptr<OVSearchResultTableView> resultTableView();
    std::shared_ptr<OVSearchNoResultCollection> noResultView();

    std::vector<std::shared_ptr<OVWeMediaInfo>> searchWedias;
    std::vector<std::shared_ptr<OVSearchVideo>> searchVideos;
    const std::vector<std::string> sectionTitles = {"相关自媒体", "相关视频"};
    int64_t requestPage = 1;
    bool isSubscribeReq = false;
    std::shared_ptr<OVWeMediaInfo> subscribeWemedia;
    bool isSearch = false;

    // ---- hooks of the base ----
    void requestSearchResultByKeyWord(const std::string& keyword) override;
    void changeCancleButtonTitle() override;
    bool searchBarHasValidInputString();
    void cancleButtonActionEvent() override;
    void searchnBaseKeyBoardWillShow() override;
    void searchnBaseKeyBoardChangeFrame() override;
    void searchnBaseKeyBoardWillHidden() override;

    // ---- the page's steps ----
    void requestSearchWeMediaInfos();
    void afterRequestSearchWeMediaInfo(const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts, bool success);
    void requestSearchVideoInfos();
    void afterReuestSeachVideoList(const std::shared_ptr<OVSearchResult>& result, bool success);
    void reloadSearchTableView();
    void reloadNoSearchView();
    void afterRequestHotKeyWords(const std::vector<std::string>& words);
    void refreshWemediaInForLoginer();
    void afterRefreshWemediaInfosForLoginerByResult(const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts);
    void afterWeMediaFollowedRequest(bool success);

    // ---- delegates ----
    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void searchResultTableViewDidselectCellForOVSearchVideo(OVSearchResultTableView& table,
                                                            const std::shared_ptr<OVSearchVideo>& video) override;
    void searchResultTableViewShowSearchWemediaDetailInfo(OVSearchResultTableView& table,
                                                          const std::shared_ptr<OVWeMediaInfo>& account) override;
    void searchResultTableViewSubscribeSearchWemediaInfo(OVSearchResultTableView& table,
                                                         const std::shared_ptr<OVWeMediaInfo>& account) override;
    void showAllSearchWeMediaInfosBySearchResultTableView(OVSearchResultTableView& table) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::weak_ptr<OVSearchResultViewController> weakSelf();
    void resignBarWhileEditing();
    // Cancels the requests of the search under way; their replies are dropped.
    void dropRunningSearch();

    std::shared_ptr<OVSearchResultTableView> m_resultTableView;
    std::shared_ptr<OVSearchNoResultCollection> m_noResultView;
    // Bumped by each new search: a reply of an earlier one is dropped.
    uint64_t m_generation = 0;
    std::vector<std::shared_ptr<net::Task>> m_tasks;
};
