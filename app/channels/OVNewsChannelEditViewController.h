#pragma once

#include <memory>

#include "app/channels/OVNewsChannelOrderView.h"
#include "app/model/NewsChannel.h"
#include "app/shell/OVNavController.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}

// The news channel editor: the news channels' order view under a plain 64-point bar with a
// close button. A drag reorders the channels, a tap opens one. The order is stored when the
// edit button switches, when a channel is tapped, and on leaving when it changed since the
// screen appeared; then the news pager shows the channel the user was on, or the one tapped.
class OVNewsChannelEditViewController : public ui::ViewController,
                                        public OVNewsChannelOrderViewDelegate,
                                        public SwipeBackReceiver {
public:
    OVNewsChannelEditViewController();
    ~OVNewsChannelEditViewController() override;

    // Makes the news pager's edit button open this editor.
    static void install();

    std::shared_ptr<NewsChannel> currentShowChannel;
    std::shared_ptr<OVNewsChannelOrderView> channelOrderView;
    NewsChannelList orderedChannerls;
    // The grid's rows when the screen appeared, in order (rows without an id included).
    NewsChannelList oldChannlArray;

    std::shared_ptr<ui::Button> closeButton() const { return m_closeButton; }

    // Writes orderId by the grid's order, saves, and returns the channels in order.
    NewsChannelList saveCurrentChannelsSoted();
    // Saves a changed order (or any order with a tapped channel) and has the news pager
    // show the channel.
    void reloadSuperPageItem(const std::shared_ptr<NewsChannel>& channel);
    // The close button's action.
    void buttonAction();
    void swipeBackAction(bool popped) override;

    void newsChannelOrderViewChangeButtonOrderBeginOrFinish(OVNewsChannelOrderView& view, bool isEdit) override;
    void newsChannelOrderViewDidSelectChannelForChannelInfo(OVNewsChannelOrderView& view,
                                                            const std::shared_ptr<NewsChannel>& channel) override;
    void longPressMoveItemViewInChannelOrderView(OVNewsChannelOrderView& view) override;
    void longPressBeginItemViewInChannelOrderView(OVNewsChannelOrderView& view) override;
    void longPressEndItemViewInChannelOrderView(OVNewsChannelOrderView& view) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

private:
    NewsChannelList gridRows() const;

    std::shared_ptr<ui::Button> m_closeButton;
};
