#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Button;
}

class OVImgTextView;
class OVMineSubscribeCollectCell;
class OVWeMediaInfo;

// Who hears a tile's subscribe toggle.
class OVMineSubscribeCollectCellDelegate {
public:
    virtual ~OVMineSubscribeCollectCellDelegate() = default;
    virtual void mineSubscribeCollectCell(OVMineSubscribeCollectCell& /*cell*/,
                                          const std::shared_ptr<OVWeMediaInfo>& /*weMediaInfo*/)
    {
    }
};

// A tile of the user's subscriptions: the account's round picture over its name, and the
// subscribe toggle at the bottom (selected while the user follows it).
class OVMineSubscribeCollectCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "mine_mysubscribe_collectcell";

    OVMineSubscribeCollectCell();
    explicit OVMineSubscribeCollectCell(const ui::Rect& frame);
    ~OVMineSubscribeCollectCell() override;

    const std::shared_ptr<OVWeMediaInfo>& weMediaInfo() const { return m_weMediaInfo; }
    // Binds only an account object other than the one held.
    void setWeMediaInfo(const std::shared_ptr<OVWeMediaInfo>& info);
    std::weak_ptr<OVMineSubscribeCollectCellDelegate> subscribeDelegate;

    std::shared_ptr<OVImgTextView> imgTextView();
    std::shared_ptr<ui::Button> subscribeButton();

    void subscribeAction();

private:
    void build();

    std::shared_ptr<OVWeMediaInfo> m_weMediaInfo;
    std::shared_ptr<OVImgTextView> m_imgTextView;
    std::shared_ptr<ui::Button> m_subscribeButton;
};
