/*
 * Acts as the application's root and as the tab controller's delegate. tabBarController lazily
 * builds the five root screens from the makers that subsystems installed, and puts each one in an
 * OVNavController in the order home, news, live, subscribe, mine. Each selection sends an action
 * event, keeps the news timing, refreshes home or live as needed, redraws the icons and tells the
 * live screen to leave full screen. curentTabbarIndex holds the previous selection, so it is
 * compared before it is updated. The registries of makers are process-wide statics.
 */
#include "app/shell/OVTabBarViewController.h"

#include <array>

#include "app/model/LaunchADInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"

namespace {

std::array<OVTabBarViewController::ScreenMaker, 5>& screenMakers()
{
    // There is one slot per Tab value from 0 to 4, and every instance shares them.
    static std::array<OVTabBarViewController::ScreenMaker, 5> makers;
    return makers;
}

OVTabBarViewController::AdPageMaker& adPageMaker()
{
    static OVTabBarViewController::AdPageMaker maker;
    return maker;
}

std::shared_ptr<ui::ViewController> makeRootScreen(OVTabBarViewController::Tab tab)
{
    // A screen is used only when its maker is installed and returns non-null; otherwise the tab
    // gets a white blank controller.
    if (const auto& maker = screenMakers()[static_cast<size_t>(tab)])
        if (auto screen = maker())
            return screen;
    auto blank = ui::ViewController::make();
    blank->view()->setBackgroundColor(ui::Color::white());
    return blank;
}

// The action event of a tab the user picked: home, news, live, subscribe, mine.
constexpr ActionLogEventType kTabEvents[] = {1, 3, 2, 4, 5};

TabRootScreen* rootScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    // This gives null for a null screen or one without TabRootScreen, and the callers skip those.
    return dynamic_cast<TabRootScreen*>(screen.get());
}

} // namespace

OVTabBarViewController::OVTabBarViewController() = default;
OVTabBarViewController::~OVTabBarViewController() = default;

void OVTabBarViewController::setRootScreenMaker(Tab tab, ScreenMaker maker)
{
    // Out-of-range values, possible because Tab is backed by long, are ignored, which keeps the
    // array index in bounds.
    if (tab >= Home && tab <= Mine)
        screenMakers()[static_cast<size_t>(tab)] = std::move(maker);
}

void OVTabBarViewController::setAdPageMaker(AdPageMaker maker)
{
    adPageMaker() = std::move(maker);
}

std::shared_ptr<OVTabController> OVTabBarViewController::tabBarController()
{
    // The version check runs once per object, on the first call, whether or not the tabs were
    // already built.
    if (!isFirstShow) {
        isFirstShow = true;
        AppDelegate::shared()->checkSoftUpdate();
    }
    if (!m_tabBarController) {
        homeViewController = makeRootScreen(Home);
        liveViewController = makeRootScreen(Live);
        subScribeViewController = makeRootScreen(Subscribe);
        mineViewController = makeRootScreen(Mine);
        newsViewController = makeRootScreen(News);
        m_tabBarController = ui::ViewController::make<OVTabController>();
        auto self = std::static_pointer_cast<OVTabBarViewController>(shared_from_this());
        m_tabBarController->setDelegate(std::shared_ptr<ui::TabBarControllerDelegate>(self, self.get()));
        std::vector<std::shared_ptr<ui::ViewController>> tabs;
        // The tab order is set by this list, not by the creation order above; it matches the Tab
        // values, so selectedIndex can be compared with them directly.
        for (const auto& root :
             {homeViewController, newsViewController, liveViewController, subScribeViewController, mineViewController})
            tabs.push_back(std::make_shared<OVNavController>(root));
        m_tabBarController->setViewControllers(std::move(tabs));
    }
    return m_tabBarController;
}

bool OVTabBarViewController::tabBarControllerShouldSelect(ui::TabBarController&, ui::ViewController&)
{
    // No switch while a push of the navigation runs.
    return !AppDelegate::shared()->isAnimation;
}

void OVTabBarViewController::tabBarControllerDidSelect(ui::TabBarController& controller, ui::ViewController&)
{
    auto app = AppDelegate::shared();
    const long index = controller.selectedIndex();
    // Picking any tab other than home clears the channel id.
    if (index != Home)
        app->echannelId.clear();
    if (index >= Home && index <= Mine)
        OVLogsObject::sendActionLogEventType(kTabEvents[index]);

    // Reselecting the current tab sends no news timing; moving away from news ends it and moving
    // onto news starts it.
    if (index != curentTabbarIndex) {
        if (curentTabbarIndex == News)
            LogStatistics::sendEndAppLogForNewsSDK();
        if (index == News)
            LogStatistics::sendLaunchAppLogForNewsSDK();
    }
    // Reselecting home refreshes its list. Switching onto live refreshes its recommendations, but
    // reselecting live does nothing.
    if (index == curentTabbarIndex && index == Home) {
        if (auto home = rootScreen(homeViewController))
            home->tableAutoRefresh();
    } else if (index != curentTabbarIndex && index == Live) {
        if (auto live = rootScreen(liveViewController))
            live->refreshLiverecommendInfos();
    }
    redrawIcons(index);
    // This is updated only after every comparison with the old value.
    curentTabbarIndex = index;
    // Every selection other than live tells the live screen to stop full screen.
    tellLiveToStopFull(index);
}

void OVTabBarViewController::jumpToLiveNavigationController()
{
    // When live is already the current tab, nothing happens and no event is sent.
    if (curentTabbarIndex == Live)
        return;
    auto tabs = tabBarController();
    OVLogsObject::sendActionLogEventType(kTabEvents[Live]);
    // Leaving the news tab by this road ends its timing as a tap would.
    if (curentTabbarIndex == News)
        LogStatistics::sendEndAppLogForNewsSDK();
    // The tab being left is popped back to its root, animated, before the switch.
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()))
        nav->popToRootViewControllerAnimated(true);
    // The icons and curentTabbarIndex are brought up to date here directly after the switch.
    tabs->setSelectedIndex(Live);
    redrawIcons(tabs->selectedIndex());
    curentTabbarIndex = tabs->selectedIndex();
}

void OVTabBarViewController::jumpToWebView(const std::shared_ptr<LaunchADInfo>& shown)
{
    // This is called only to make sure the tabs, and with them homeViewController, exist.
    tabBarController();
    // The page of the ad that was shown and tapped, not another one picked anew.
    auto ad = shown ? shown : LaunchADInfo::selectSameLevel();
    // Without an installed page maker or a home root screen, nothing is pushed.
    if (!adPageMaker() || !homeViewController)
        return;
    if (auto page = adPageMaker()(ad))
        ViewControllerBase::pushViewController(*homeViewController, page, false);
}

void OVTabBarViewController::showPlayerControlView()
{
    if (auto home = rootScreen(homeViewController))
        home->showPlayerControlView();
}

void OVTabBarViewController::redrawIcons(long index)
{
    if (!m_tabBarController)
        return;
    // An installed skin gets the network icons; otherwise the bundled icons are drawn.
    if (AppDelegate::shared()->tabbarUpdateInfo)
        m_tabBarController->reloadTabBarImage(index);
    else
        m_tabBarController->changeTabBar(index);
}

void OVTabBarViewController::tellLiveToStopFull(long index)
{
    if (index == Live)
        return;
    if (auto live = rootScreen(liveViewController))
        live->setIsStopFull(true);
}
