#pragma once

#include <memory>

#include "app/channels/OVChOrderBaseView.h"
#include "app/model/OVChannelInfo.h"

class OVChannelOrderView;

// What the home channel editor hears from its order view. Does nothing unless overridden.
class OVChannelOrderViewDelegate {
public:
    virtual ~OVChannelOrderViewDelegate() = default;
    // The edit button switched edit mode.
    virtual void channelOrderViewChangeButtonOrderBeginOrFinish(OVChannelOrderView&, bool /*isEdit*/) { }
    // An own channel was tapped outside edit mode.
    virtual void channelOrderViewDidSelectChannelForChannelInfo(OVChannelOrderView&,
                                                                const std::shared_ptr<OVChannelInfo>&)
    {
    }
    // Never sent: there is no maximum number of own channels.
    virtual void alertOrderChannelsOutOfTheMaxCountFoRchannelOrderView(OVChannelOrderView&) { }
    // A recommended channel was moved into the own grid by a tap.
    virtual void channelOrderViewAddChannerInfoForOrderView(OVChannelOrderView&, const std::shared_ptr<OVChannelInfo>&)
    {
    }
    // An own channel was moved to the recommended grid by a tap.
    virtual void channelOrderViewReduceChannerInfoForOrderView(OVChannelOrderView&,
                                                               const std::shared_ptr<OVChannelInfo>&)
    {
    }
    virtual void moreChannelsSelectChannelOrderView(OVChannelOrderView&) { }
    // A picked-up tile was put down (once per drag).
    virtual void longPressMoveItemViewInChannelOrderView(OVChannelOrderView&) { }
    virtual void longPressBeginItemViewInChannelOrderView(OVChannelOrderView&) { }
    virtual void longPressEndItemViewInChannelOrderView(OVChannelOrderView&) { }
};

// The home channel editor's working surface: the own grid (the home bar's channels in order)
// under "我的频道" with the edit button, and the recommended grid under "推荐频道" ending with
// the more tile. Taps open an own channel or move channels between the grids, the edit button
// switches edit mode, a long press drags an own tile to another place. It writes nothing to
// the store: the delegate saves.
class OVChannelOrderView : public OVChOrderBaseView {
public:
    OVChannelOrderView(const ui::Rect& frame, const OVChannelInfoList& ordered, const OVChannelInfoList& unOrdered);
    ~OVChannelOrderView() override;

    static std::shared_ptr<OVChannelOrderView> initWithFrame(const ui::Rect& frame, const OVChannelInfoList& ordered,
                                                             const OVChannelInfoList& unOrdered);

    // Not owned.
    std::weak_ptr<OVChannelOrderViewDelegate> orderDelegate;
    OVChannelInfoList orderedArray;
    OVChannelInfoList unOrderedArray;

    bool isTapAnimation() const { return m_isTapAnimation; }
    const std::shared_ptr<OVChItemIView>& tapItemView() const { return m_tapItemView; }
    const ui::Rect& toRect() const { return m_toRect; }

    std::shared_ptr<ui::Label> unOrderTitleLabel();
    std::shared_ptr<ui::Label> recPromptLabel();
    std::shared_ptr<ui::View> lineViewRec();
    std::shared_ptr<ui::Label> noRecommendLabel();
    std::shared_ptr<OVChItemIView> moreItemView();
    // The recommended grid (made on first call).
    std::shared_ptr<OVChContainerView> unOrderContainerView();
    std::shared_ptr<OVChContainerView> recommendContainerView() { return unOrderContainerView(); }

    // Builds both grids again from new lists (edit mode stays).
    void reFreshSubViewsByOrdersArray(const OVChannelInfoList& ordered, const OVChannelInfoList& unOrdered);
    // The recommended grid's tiles, the more tile last.
    const std::vector<std::shared_ptr<OVChItemIView>>& currentunOrederedSortedSubViesOfChannelunOrderView();

    void resetSubViewsFrame() override;
    void containerViewLayoutItemViews();

    void containerView(OVChContainerView& container, OVChItemIView& item) override;
    void tapActionForChannelItemView(OVChItemIView& item) override;
    void showChannelHomeVC(OVChItemIView& item);
    void afterTapOrderOrUnorderForItemView(const std::shared_ptr<OVChItemIView>& item,
                                           const std::shared_ptr<OVChContainerView>& container);
    void createTempChannelItemView(const std::shared_ptr<OVChItemIView>& item,
                                   const std::shared_ptr<OVChContainerView>& container);

protected:
    void editModeDidChange(bool isEdit) override;
    void longPressDidBegin() override;
    void longPressDidEnd() override;
    void longPressDidMove() override;

private:
    void initViews();
    template <class F> void tell(F&& call);

    bool m_isTapAnimation = false;
    std::shared_ptr<OVChItemIView> m_tapItemView;
    ui::Rect m_toRect;
    std::shared_ptr<ui::Label> m_unOrderTitleLabel;
    std::shared_ptr<ui::Label> m_recPromptLabel;
    std::shared_ptr<ui::View> m_lineViewRec;
    std::shared_ptr<ui::Label> m_noRecommendLabel;
    std::shared_ptr<OVChItemIView> m_moreItemView;
    std::shared_ptr<OVChContainerView> m_recommendContainerView;
};
