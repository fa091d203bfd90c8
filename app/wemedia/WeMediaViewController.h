#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OVCollectionView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class CollectionViewFlowLayout;
} // namespace ui

class OVLoadDataFailView;
class OVWaitingView;
class OVWeMediaInfo;
class OVWeMeidaChannelInfo;

// What a category grid page asks of its container; every method is optional.
class WeMediaPageDelegate {
public:
    virtual ~WeMediaPageDelegate() = default;
    virtual void tapActionWithObject(const std::shared_ptr<base::Object>& /*object*/) { }
    // The page's failure view was tapped (refresh type 0).
    virtual void requestDataPullOrNormal(unsigned long /*refreshType*/) { }
    // The load-more footer fired; the id of the last account shown.
    virtual void requestMoreData(const std::string& /*lastId*/) { }
    // A cell's subscribe button was tapped; its selected state says which way.
    virtual void userSubscribeWeMediaAction(const std::shared_ptr<OVWeMediaInfo>& /*account*/, ui::Button& /*button*/)
    {
    }
};

// One page of the self-media category browser: a grid of one category's accounts with a
// load-more footer (from 12 accounts on) and its own waiting and failure views. It sends
// no request: the container feeds it lists and the outcomes of its requests.
class WeMediaViewController : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegateFlowLayout,
                              public OVCollectionRequestDelegate {
public:
    static constexpr const char* kCellIdentifier = "weMediaCellIdentifier";
    // Below this many accounts the grid has no load-more footer.
    static constexpr size_t kFooterMinimum = 12;

    WeMediaViewController();
    ~WeMediaViewController() override;

    // The category shown; a page given another category forgets the last one's position.
    void setMenuInfo(const std::shared_ptr<OVWeMeidaChannelInfo>& menuInfo);
    const std::shared_ptr<OVWeMeidaChannelInfo>& menuInfo() const { return m_menuInfo; }
    // The category's id, "" without one.
    std::string weMediaCid() const;
    void setDelegate(std::weak_ptr<WeMediaPageDelegate> delegate) { m_delegate = std::move(delegate); }

    void setWeMediaList(const std::vector<std::shared_ptr<OVWeMediaInfo>>& list);
    const std::vector<std::shared_ptr<OVWeMediaInfo>>& weMediaList() const { return m_weMediaList; }
    const std::string& lastId() const { return m_lastId; }

    void resetCollectionViewContentOffset(long offsetY);
    void updateWaitingView();
    void updateLoadFailView();
    // Ends the grid's refreshing after an outcome: data state 0 or 1 ready for more, 2 no
    // more data.
    void hiddenCollectionViewRefreshType(unsigned long refreshType, unsigned long dataState);
    // The account's follow state changed: its cell, when in view, shows it again.
    void updateSubscribeStatus(const std::string& weMediaId);
    // A confirmed follow or unfollow of a stored account: its flag and its count (never
    // below 0), saved.
    static void changeFollowState(OVWeMediaInfo& account, bool followed);

    std::shared_ptr<OVCollectionView> collectionView();
    std::shared_ptr<OVLoadDataFailView> weMedialoadFailView();
    std::shared_ptr<OVWaitingView> weMediaWaitingView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // data source and delegate of the grid
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void refreshMoreloadData() override;

    void userSubscribeWeMedia(ui::Button& button);

private:
    std::shared_ptr<OVCollectionView> m_collectionView;
    std::shared_ptr<OVWeMeidaChannelInfo> m_menuInfo;
    std::vector<std::shared_ptr<OVWeMediaInfo>> m_weMediaList;
    std::string m_lastId;
    std::weak_ptr<WeMediaPageDelegate> m_delegate;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<OVWaitingView> m_waitingView;
};
