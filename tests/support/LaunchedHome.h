/*
 * A fixture for tests on the launched home tab. SetUp makes the two-colour clips under the home's
 * sandbox-media folder and starts the sandbox and services on it, while each test still picks a
 * profile and calls launch. The helpers reach the home pager through the tab controller, wait for
 * its first request and open the first picture channel. The two overrides let the base tear-down
 * release the picture player and clear the home screen maker and the ad info.
 */
#pragma once

// The launched application on its home tab, whose first picture row plays the sandbox's
// two-colour clip.

#include <memory>
#include <string>

#include "app/home/HomeBaseViewController.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVChannelInfo.h"
#include "tests/support/LaunchedApp.h"

namespace testsupport {

class LaunchedHomeTest : public LaunchedAppTest {
protected:
    void SetUp() override
    {
        LaunchedAppTest::SetUp();
        const std::string media = home->path() + "/sandbox-media";
        ASSERT_TRUE(makeVodClips(media));
        // Needed because startServices asserts inside a void helper, and a failure there only
        // returns from that helper.
        ASSERT_NO_FATAL_FAILURE(startServices(media));
    }

    void stopPlayers() override
    {
        // There is no page when the home tab was never built, for example in a test that did not
        // launch.
        if (auto page = homePage())
            page->deallocPicturePlayer();
    }

    void resetScreenMakers() override
    {
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object());
    }

    // Once launched: up to the home tab's first request.
    void waitForHomeRequest()
    {
        // pager() is null until launch has built the tab controller, so it is checked before
        // hasRequestDic.
        ASSERT_TRUE(runUntil([&] { return pager() && pager()->hasRequestDic.count("20"); }, 20));
    }

    // The first picture channel shown and its rows loaded.
    void showPictureChannel()
    {
        auto home = pager();
        size_t picture = 0;
        // Finds the index of the first menu entry whose showType is "picture". The ASSERT_LT below
        // fails when there is none.
        while (picture < home->menuList.size() && home->menuList[picture]->showType() != "picture")
            ++picture;
        ASSERT_LT(picture, home->menuList.size());
        home->switchToIndex(int(picture), false);
        // Waits for a request under the new channel's id, then settles the host so that its rows
        // are laid out.
        ASSERT_TRUE(runUntil([&] { return home->hasRequestDic.count(home->channelId()); }, 20));
        host->settle();
    }

    std::shared_ptr<OVHomeViewController> pager()
    {
        return app && app->tabViewController
            ? std::dynamic_pointer_cast<OVHomeViewController>(app->tabViewController->homeViewController)
            : nullptr;
    }
    std::shared_ptr<HomeBaseViewController> homePage()
    {
        auto home = pager();
        return home ? home->currentPage() : nullptr;
    }
};

} // namespace testsupport
