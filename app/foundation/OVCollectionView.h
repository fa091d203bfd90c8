#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

class OVRefreshHeader;
class OVRefreshFooter;

// What a collection screen loads when its header or footer starts refreshing.
class OVCollectionRequestDelegate {
public:
    virtual ~OVCollectionRequestDelegate() = default;
    virtual void refreshPullingloadData() { }
    virtual void refreshMoreloadData() { }
};

// A collection that owns the app's refresh header and footer, like OVTableView but
// without colours of its own.
class OVCollectionView : public ui::CollectionView {
public:
    OVCollectionView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);
    ~OVCollectionView() override;

    static std::shared_ptr<OVCollectionView> initWithFrame(const ui::Rect& frame,
                                                           std::shared_ptr<ui::CollectionViewLayout> layout,
                                                           const std::weak_ptr<OVCollectionRequestDelegate>& delegate);

    void setHeaderViewIsHidden(bool hidden);
    void setFooterViewIsHidden(bool hidden);

    std::shared_ptr<OVRefreshHeader> headerView;
    std::shared_ptr<OVRefreshFooter> footerView;
    std::weak_ptr<OVCollectionRequestDelegate> controllerDelegate;
};
