#include "app/mine/OVMySubscribeViewController.h"

#include "app/model/OVWeMediaInfo.h"
#include "app/offline/OVMineNoneView.h"

OVMySubscribeViewController::OVMySubscribeViewController() = default;
OVMySubscribeViewController::~OVMySubscribeViewController() = default;

std::shared_ptr<OVMineNoneView> OVMySubscribeViewController::noneView()
{
    return m_noneView;
}

std::shared_ptr<OVCollectionView> OVMySubscribeViewController::conllectView()
{
    return m_conllectView;
}

void OVMySubscribeViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    initSubViews();
}

void OVMySubscribeViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
}

void OVMySubscribeViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
}

void OVMySubscribeViewController::initSubViews() { }
void OVMySubscribeViewController::getMySubscribeWemediaWithPosition() { }
void OVMySubscribeViewController::afterRequestSubscibeWeMediaInfos(
    const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>&, bool)
{
}
void OVMySubscribeViewController::hiddenCollectViewFootView() { }
void OVMySubscribeViewController::afterWeMediaFollowedRequest(bool) { }

int OVMySubscribeViewController::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    return 1;
}

int OVMySubscribeViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(weMediaInfos.size());
}

std::shared_ptr<ui::CollectionViewCell> OVMySubscribeViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    return collectionView.dequeueReusableCell(OVMineSubscribeCollectCell::kReuseIdentifier, indexPath);
}

void OVMySubscribeViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) { }
void OVMySubscribeViewController::refreshMoreloadData() { }
void OVMySubscribeViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&) { }
void OVMySubscribeViewController::mineSubscribeCollectCell(OVMineSubscribeCollectCell&,
                                                           const std::shared_ptr<OVWeMediaInfo>&)
{
}
