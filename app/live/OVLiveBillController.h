#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/live/OVLiveBillView.h"
#include "platform/ui/ViewController.h"

class OVLiveChannelInfo;
class OVLiveDayBillViewController;
namespace ui {
class Window;
}

// The programme bill panel: in a window of its own over the whole screen, a dimmed view
// with the bill of the playing channel sliding up under the live tab's player, with pages
// for today, tomorrow and the day after. The owner shows and hides it; the panel also
// closes itself from its close button and from a touch outside the bill, and says so
// through closeBlock.
class OVLiveBillController : public ui::ViewController, public OVLiveBillViewDataSource, public OVLiveBillViewDelegate {
public:
    OVLiveBillController();
    ~OVLiveBillController() override;

    std::shared_ptr<OVLiveChannelInfo> liveChannelInfo() const { return m_liveChannelInfo; }
    // Another channel rebuilds the container; the same one changes nothing.
    void setLiveChannelInfo(const std::shared_ptr<OVLiveChannelInfo>& channel);
    // Refocuses the day page on screen.
    void relodCurrentLiveBillView();
    // Shows the window and slides the bill up.
    void showBillViewAnimaiton();
    // Slides the bill down and lets the window go; nothing without a window.
    void hiddenBillViewAnimation();
    // The close button's action: records the close, then hides.
    void closeBillAction();

    std::shared_ptr<ui::Window> liveBillWindow() const { return m_liveBillWindow; }
    std::shared_ptr<OVLiveBillView> liveBillView();
    std::shared_ptr<ui::Button> closeButton;
    std::vector<std::string> menuList;
    std::map<std::string, std::string> daysDic;
    std::map<long, std::shared_ptr<OVLiveDayBillViewController>> billControllers;
    std::shared_ptr<OVLiveDayBillViewController> dayBillVC;
    // Run once the panel closed itself (close button or a touch outside the bill).
    std::function<void()> closeBlock;

    // Works out the three day titles and their day keys on the server's clock.
    void generatLiveDayData();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::vector<std::string> liveDaysForliveBillView(OVLiveBillView& view) override;
    std::shared_ptr<ui::View> liveBillView(OVLiveBillView& view, long day) override;
    std::shared_ptr<ui::Button> titleItemViewForliveBillView(OVLiveBillView& view) override;
    double heightForTitleViewOfLiveBillView(OVLiveBillView& view) override;
    void liveBillViewDidAppearPageViewIndex(OVLiveBillView& view, long index) override;
    void closeBillViewsActionForliveBillView(OVLiveBillView& view) override;

    static constexpr double kSlideDuration = 0.25;
    // Where the bill stands when shown: under the player and the bar.
    static double shownTop();

private:
    std::shared_ptr<ui::Window> window();
    void configerLivingPlayerVC();
    void closedByItself();

    std::shared_ptr<OVLiveChannelInfo> m_liveChannelInfo;
    std::shared_ptr<ui::Window> m_liveBillWindow;
    std::shared_ptr<OVLiveBillView> m_liveBillView;
    std::vector<std::string> m_builtDays;
};
