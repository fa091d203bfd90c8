#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVCollectionView.h"
#include "app/mine/OVMineSubscribeCollectCell.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/ui/CollectionView.h"

namespace net {
class Task;
}

class OVMineNoneView;
class OVWeMediaInfo;

// "我的订阅": the accounts the signed-in user subscribes to, as a grid of tiles paged by
// the last account's id. A tile opens the account's page; its toggle unsubscribes or
// subscribes again in place (one change at a time). Shown again, it reloads from the
// first page. Made with initWithBackItem<OVMySubscribeViewController>() and pushed.
class OVMySubscribeViewController : public OrvelBaseViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout,
                                    public OVCollectionRequestDelegate,
                                    public OVMineSubscribeCollectCellDelegate {
public:
    OVMySubscribeViewController();
    ~OVMySubscribeViewController() override;

    std::shared_ptr<OVMineNoneView> noneView();
    std::shared_ptr<OVCollectionView> conllectView();
    // The page to ask for: none asks for the first.
    std::optional<std::string> position;
    std::vector<std::shared_ptr<OVWeMediaInfo>> weMediaInfos;
    // The account whose subscription change is in flight.
    std::shared_ptr<OVWeMediaInfo> subscribeWededia;
    bool isrequest = false;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initSubViews();
    void getMySubscribeWemediaWithPosition();
    // A page reply: the accounts (none for an empty page) and whether the request worked.
    void afterRequestSubscibeWeMediaInfos(const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& infos,
                                          bool success);
    void hiddenCollectViewFootView();
    void afterWeMediaFollowedRequest(bool ok);

    // --- the grid --------------------------------------------------------------------------
    int numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void mineSubscribeCollectCell(OVMineSubscribeCollectCell& cell,
                                  const std::shared_ptr<OVWeMediaInfo>& weMediaInfo) override;

private:
    struct PageRequest {
        uint64_t serial = 0;
        std::shared_ptr<net::Task> task;
    };
    void pageReplied(uint64_t serial, const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& infos,
                     bool success);

    std::shared_ptr<OVMineNoneView> m_noneView;
    std::shared_ptr<OVCollectionView> m_conllectView;
    // Page requests in flight. A first-page request supersedes every earlier one: their
    // replies are dropped, so a late page never lands on the list that replaced it.
    std::vector<PageRequest> m_pageRequests;
    uint64_t m_requestSerial = 0;
    uint64_t m_firstPageSerial = 0;
    bool m_firstPagePending = false;
};
