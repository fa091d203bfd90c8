#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVCollectionView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/ui/CollectionView.h"

namespace net {
class Task;
}
namespace ui {
class Button;
}
class OVWeMediaInfo;

// Every self-media account a keyword finds ("相关自媒体"), three a row, 18 at a time after
// the last one shown, with a subscribe button on each; a tap on a cell opens the account.
class OVSearchWemediaViewController : public OrvelBaseViewController,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegateFlowLayout,
                                      public OVCollectionRequestDelegate {
public:
    static constexpr const char* kCellIdentifier = "weMediaCellIdentifier";
    static constexpr const char* kPageId = "wemedia_related";
    static constexpr const char* kPageSize = "18";

    OVSearchWemediaViewController();
    ~OVSearchWemediaViewController() override;

    std::string keyString;
    void setKeyString(const std::string& keyword) { keyString = keyword; }
    std::shared_ptr<OVCollectionView> collectionView();
    std::vector<std::shared_ptr<OVWeMediaInfo>> searchWeMedias;
    std::shared_ptr<net::Task> searchTask;
    bool isSubscribeReq = false;
    // The id of the last account shown when a further page was last asked for.
    std::optional<std::string> positionId;

    void requesSearchWemediaInfos();
    void afterRequestSearchWemediaInfos(const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts, bool success);
    void hiddenCollectViewFootView();
    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void userSubscribeWeMedia(ui::Button& button);
    void updateSubscribeStatus(ui::Button& button);

    using ui::CollectionViewDataSource::numberOfSectionsInCollectionView;
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    ui::Size sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
    ui::EdgeInsets insetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    double minimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    double minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<OVCollectionView> m_collectionView;
    // Bumped whenever the page asks anew: an older reply is dropped.
    uint64_t m_generation = 0;
};
