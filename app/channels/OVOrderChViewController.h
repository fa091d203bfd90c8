#pragma once

#include <memory>

#include "app/channels/OVChannelOrderView.h"
#include "app/model/OVChannelInfo.h"
#include "app/shell/OVNavController.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}

// The home channel editor: the channel order view under a plain 64-point bar with a close
// button. Every change the view reports becomes writes to the stored channel rows; the
// channel changes are reported in batches; the more-channels list opens from here; leaving
// saves the order and has the home pager show the channel the user was on, at its new place
// (or the one tapped).
class OVOrderChViewController : public ui::ViewController, public OVChannelOrderViewDelegate, public SwipeBackReceiver {
public:
    OVOrderChViewController();
    ~OVOrderChViewController() override;

    // Makes the home pager's edit button open this editor.
    static void install();

    std::shared_ptr<OVChannelInfo> currentShowChannel;
    std::shared_ptr<OVChannelOrderView> channelOrderView;
    OVChannelInfoList orderedChannerls;
    // Net lists of the changes since the records were last sent.
    OVChannelInfoList addOrderChannels;
    OVChannelInfoList reduceOrderChannels;

    std::shared_ptr<ui::Button> closeButton() const { return m_closeButton; }

    // Numbers both grids densely from 0 (own isOrder 1, recommended isOrder 0), saves, and
    // returns the own channels in order.
    OVChannelInfoList saveCurrentChannelsSoted();
    // Sends the records of the net changes and empties the lists.
    void sendLogForChannnelOrder();
    // Leaves: by the close button (withSender) or after a channel tap.
    void buttonAction(bool withSender);
    // A completed swipe back saves and tells the pager like the close button.
    void swipeBackAction(bool popped) override;

    void channelOrderViewChangeButtonOrderBeginOrFinish(OVChannelOrderView& view, bool isEdit) override;
    void channelOrderViewDidSelectChannelForChannelInfo(OVChannelOrderView& view,
                                                        const std::shared_ptr<OVChannelInfo>& channel) override;
    void channelOrderViewAddChannerInfoForOrderView(OVChannelOrderView& view,
                                                    const std::shared_ptr<OVChannelInfo>& channel) override;
    void channelOrderViewReduceChannerInfoForOrderView(OVChannelOrderView& view,
                                                       const std::shared_ptr<OVChannelInfo>& channel) override;
    void moreChannelsSelectChannelOrderView(OVChannelOrderView& view) override;
    void longPressMoveItemViewInChannelOrderView(OVChannelOrderView& view) override;
    void longPressBeginItemViewInChannelOrderView(OVChannelOrderView& view) override;
    void longPressEndItemViewInChannelOrderView(OVChannelOrderView& view) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

private:
    void initSubViews();
    void numberOwnGrid();
    void leave();

    std::shared_ptr<ui::Button> m_closeButton;
};
