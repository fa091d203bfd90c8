#pragma once

#include <memory>

#include "app/channels/OVChOrderBaseView.h"
#include "app/model/NewsChannel.h"

class OVNewsChannelOrderView;

// What the news channel editor hears from its order view. Does nothing unless overridden.
class OVNewsChannelOrderViewDelegate {
public:
    virtual ~OVNewsChannelOrderViewDelegate() = default;
    virtual void newsChannelOrderViewChangeButtonOrderBeginOrFinish(OVNewsChannelOrderView&, bool /*isEdit*/) { }
    // Any tile was tapped, in or out of edit mode.
    virtual void newsChannelOrderViewDidSelectChannelForChannelInfo(OVNewsChannelOrderView&,
                                                                    const std::shared_ptr<NewsChannel>&)
    {
    }
    virtual void longPressMoveItemViewInChannelOrderView(OVNewsChannelOrderView&) { }
    virtual void longPressBeginItemViewInChannelOrderView(OVNewsChannelOrderView&) { }
    virtual void longPressEndItemViewInChannelOrderView(OVNewsChannelOrderView&) { }
};

// The news channel editor's working surface: "我的频道" with the edit button over one grid of
// news channels, the first one fixed. A tap reports the channel; a long press drags a tile to
// another place. No channel is added or removed here.
class OVNewsChannelOrderView : public OVChOrderBaseView {
public:
    OVNewsChannelOrderView(const ui::Rect& frame, const NewsChannelList& ordered);
    ~OVNewsChannelOrderView() override;

    static std::shared_ptr<OVNewsChannelOrderView> initWithFrame(const ui::Rect& frame, const NewsChannelList& ordered);

    // Not owned.
    std::weak_ptr<OVNewsChannelOrderViewDelegate> orderDelegate;
    NewsChannelList orderedArray;

    // Builds the grid again from a new list (edit mode stays).
    void reFreshSubViewsByOrdersArray(const NewsChannelList& ordered);
    void resetSubViewsFrame() override;

    void containerView(OVChContainerView& container, OVChItemIView& item) override;
    void showChannelNewsVC(OVChItemIView& item);

protected:
    void editModeDidChange(bool isEdit) override;
    void longPressDidBegin() override;
    void longPressDidEnd() override;
    void longPressDidMove() override;
    void prepareDraggedTile(OVChItemIView& tile) override;

private:
    void initViews();
    template <class F> void tell(F&& call);
};
