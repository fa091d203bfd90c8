#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/live/OVLiveBillView.h"
#include "app/playing/OVBasePlayerViewController.h"

namespace net {
class Task;
}
namespace ui {
class PanGestureRecognizer;
}

class OVLiveChannelInfo;
class OVLiveDayBillViewController;

// The player screen of one live channel: the channel's stream across the top and, below
// it, the channel's programmes of today and the next two days, a page each; today's page
// marks the programme on air. The back swipe works on today's page only.
class OVLivePlayerViewController : public OVBasePlayerViewController,
                                   public OVLiveBillViewDataSource,
                                   public OVLiveBillViewDelegate {
public:
    static constexpr const char* kTodayTitle = "今天";

    OVLivePlayerViewController();
    ~OVLivePlayerViewController() override;

    std::shared_ptr<OVLiveChannelInfo> liveChannelInfo;
    void setLiveChannelInfo(const std::shared_ptr<OVLiveChannelInfo>& info) { liveChannelInfo = info; }
    // A stored channel's id; when set at loading it chooses the channel instead.
    std::string homeChannelId;

    std::shared_ptr<OVLiveBillView> liveBillView();
    bool hasLiveBillView() const { return static_cast<bool>(m_liveBillView); }
    std::map<long, std::shared_ptr<OVLiveDayBillViewController>> billControllers;
    std::vector<std::string> menuList;
    std::map<std::string, std::string> daysDic;
    int64_t currentPage = 0;
    std::shared_ptr<OVLiveDayBillViewController> dayBillVC;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    // The channel list asked for a channel that is not stored.
    bool isRequestingChannels() const { return static_cast<bool>(m_channelsTask); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateSubViewsViewConstraints() override;
    void reTryRequestVideoInfo() override;

    void generatLiveDayData();
    void configerLivingPlayerVC();
    void startPlayVideo();
    void addBackGesture();
    void removeBackGesture();
    void changeOrientation(bool isFullScreen);

    // ---- the pager ----
    std::vector<std::string> liveDaysForliveBillView(OVLiveBillView& view) override;
    std::shared_ptr<ui::View> liveBillView(OVLiveBillView& view, long day) override;
    std::shared_ptr<ui::Button> titleItemViewForliveBillView(OVLiveBillView& view) override;
    double heightForTitleViewOfLiveBillView(OVLiveBillView& view) override;
    void liveBillViewDidAppearPageViewIndex(OVLiveBillView& view, long index) override;

private:
    void chooseChannelAndPlay();
    void setLogChannel();
    static double billHeight();

    std::shared_ptr<OVLiveBillView> m_liveBillView;
    std::shared_ptr<net::Task> m_channelsTask;
};
