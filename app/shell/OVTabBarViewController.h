#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/TabBarController.h"

class LaunchADInfo;
class OVTabController;

// What the tab root asks of the root screens of its tabs; each answers what its tab
// does and leaves the rest.
class TabRootScreen {
public:
    virtual ~TabRootScreen() = default;
    // Home: the list refreshes (the home tab tapped again).
    virtual void tableAutoRefresh() { }
    // Live: recommendations and channels are requested again.
    virtual void refreshLiverecommendInfos() { }
    // Live: leave the full-screen state.
    virtual void setIsStopFull(bool /*stop*/) { }
    // Home: the list player shows its controls (a tap on a lights-off mask).
    virtual void showPlayerControlView() { }
    // Live: its player fills the screen (the status bar is hidden then).
    virtual bool isFullScreen() const { return false; }
    // Live: how the tab was entered (0 none, 1 home, 2 push, 3 the audio entry), the
    // channel to select, and selecting and playing that channel.
    virtual void setLiveFrom(long /*from*/) { }
    virtual void setLiveChannelId(const std::string& /*channelId*/) { }
    virtual void livePlayWhenLiveFromPush() { }
};

// The application's root: five tabs (home, news, live, subscribe, mine), each a root
// screen in its own navigation controller. It sends the action event of every tab the
// user picks, keeps the news-tab timing, refreshes home or live on their taps and redraws
// the tab icons.
class OVTabBarViewController : public base::Object, public ui::TabBarControllerDelegate {
public:
    enum Tab : long { Home = 0, News = 1, Live = 2, Subscribe = 3, Mine = 4 };

    OVTabBarViewController();
    ~OVTabBarViewController() override;

    // Made with its five tabs on the first call; the first call ever also asks for the
    // version check.
    std::shared_ptr<OVTabController> tabBarController();

    std::shared_ptr<ui::ViewController> homeViewController;
    std::shared_ptr<ui::ViewController> newsViewController;
    std::shared_ptr<ui::ViewController> liveViewController;
    std::shared_ptr<ui::ViewController> subScribeViewController;
    std::shared_ptr<ui::ViewController> mineViewController;
    // The tab last picked through this object.
    long curentTabbarIndex = 0;
    bool isFirstShow = false;

    bool tabBarControllerShouldSelect(ui::TabBarController& controller, ui::ViewController& selected) override;
    void tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController& selected) override;
    // To the live tab from elsewhere (a link, a push, the audio entry).
    void jumpToLiveNavigationController();
    // The page of the launch ad the user tapped, pushed on the home tab.
    void jumpToWebView(const std::shared_ptr<LaunchADInfo>& shown);
    void showPlayerControlView();

    // The subsystems of the five tabs install their root screens at start-up; a tab
    // without one shows a blank screen.
    using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>()>;
    static void setRootScreenMaker(Tab tab, ScreenMaker maker);
    // The in-application browser for a launch ad, installed by the web pages.
    using AdPageMaker = std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<LaunchADInfo>&)>;
    static void setAdPageMaker(AdPageMaker maker);

private:
    void redrawIcons(long index);
    void tellLiveToStopFull(long index);
    std::shared_ptr<OVTabController> m_tabBarController;
};
