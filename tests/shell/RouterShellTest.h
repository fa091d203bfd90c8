#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/OrvelDB.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/RouterScreens.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/services/SearchIndex.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/shell/StartUpShellTest.h"

namespace shelltest {

// The play context as the router sees it, with what it was told.
class FakePlayContext : public RouterPlayContext {
public:
    // playVideo returns whatever setPlayVideo or a test stored last, letting tests choose what is
    // playing.
    std::shared_ptr<base::Object> playVideo() const override { return video; }
    void setPlayVideo(const std::shared_ptr<base::Object>& item) override { video = item; }
    void setLogChannelId(const std::string& id) override { logChannelId = id; }
    void playFromTableInfos(const std::shared_ptr<base::Object>& item) override { fromTable = item; }

    std::shared_ptr<base::Object> video;
    // Starts at "unset" so a test can tell a call that set it to empty from no call at all.
    std::string logChannelId = "unset";
    std::shared_ptr<base::Object> fromTable;
};

// A stored row of a kind, in the test's store.
template <class T> std::shared_ptr<T> row()
{
    // Created in the shared OrvelDB context under the type's entity name.
    return OrvelDB::context().create<T>(T::kEntityName);
}

// The tab root with a base screen on the home tab and the live stand-in, the play context
// faked, and outcome() telling what the last routing opened.
class RouterShellTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        context = std::make_shared<FakePlayContext>();
        // Installed ahead of building the tab root below, as are both root screen makers.
        RouterScreens::setPlayContext(context);
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Live, &RouterScreens::makeLiveStandIn);
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home,
                                                   [] { return ui::ViewController::make<OrvelBaseViewController>(); });
        services::StoreProductViewController::resetJournal();
        services::SearchIndex::defaultIndex().reset();
        app->setRootViewController();
        host->settle();
        // home is the home tab's root screen, which the tests route from.
        home = homeNav()->viewControllers().front();
    }

    void TearDown() override
    {
        // Leftover alerts are dismissed with button 0 so none stays visible into the next test.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        home.reset();
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Live, nullptr);
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
        RouterScreens::setPlayContext(nullptr);
        services::StoreProductViewController::resetJournal();
        services::SearchIndex::defaultIndex().reset();
        ShellStartTest::TearDown();
    }

    std::shared_ptr<ui::NavigationController> homeNav()
    {
        auto tabs = app->getCurrentTabController();
        // Tab 0 is taken as the home tab; a controller there that is not a navigation controller
        // gives null.
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0]);
    }

    static std::string kindName(RouterScreens::Kind kind)
    {
        // Indexed by the Kind's integer value, so the order follows RouterScreens::Kind, with
        // "live" at index 9.
        static const char* const names[] = {"vod",     "topic", "full", "web",      "text",
                                            "wemedia", "all",   "fm",   "fmcolumn", "live"};
        return names[static_cast<int>(kind)];
    }

    static std::string describe(const std::shared_ptr<ui::ViewController>& screen)
    {
        auto standIn = std::dynamic_pointer_cast<RouterStandInScreen>(screen);
        if (!standIn)
            return "other";
        return kindName(standIn->kind()) + ": " + base::join(standIn->calls(), "; ");
    }

    // What routing opened since the last call, and back to the home tab's root: "push …",
    // "present …", "store <app id>", "open <url>", "live: …", joined by " | "; "" for nothing.
    std::string outcome()
    {
        host->settle();
        std::vector<std::string> out;
        auto nav = homeNav();
        // A presented navigation controller is reported by its first screen and a store sheet by
        // its item identifier. Whatever is presented is dismissed either way.
        if (auto presented = nav->presentedViewController()) {
            if (auto full = std::dynamic_pointer_cast<ui::NavigationController>(presented))
                out.push_back("present " + describe(full->viewControllers().front()));
            else if (auto sheet = std::dynamic_pointer_cast<services::StoreProductViewController>(presented))
                out.push_back("store " + sheet->itemIdentifier());
            nav->dismissViewController(false);
        }
        // Only the top of a pushed stack is described, and then the stack is popped back to the
        // home root.
        if (nav->viewControllers().size() > 1) {
            out.push_back("push " + describe(nav->topViewController()));
            nav->popToRootViewControllerAnimated(false);
        }
        for (const auto& url : services::UrlOpener::shared().openedURLs())
            out.push_back("open " + url);
        services::UrlOpener::shared().reset();
        auto live = std::dynamic_pointer_cast<RouterLiveStandInScreen>(app->tabViewController->liveViewController);
        const bool onLive = app->getCurrentTabController()->selectedIndex() == OVTabBarViewController::Live;
        if (live && (onLive || !live->calls().empty())) {
            out.push_back(std::string(onLive ? "live tab: " : "live: ") + base::join(live->calls(), "; "));
            live->clearCalls();
            app->getCurrentTabController()->setSelectedIndex(OVTabBarViewController::Home);
            app->tabViewController->curentTabbarIndex = OVTabBarViewController::Home;
        }
        host->settle();
        return base::join(out, " | ");
    }

    std::shared_ptr<FakePlayContext> context;
    std::shared_ptr<ui::ViewController> home;
};

} // namespace shelltest
