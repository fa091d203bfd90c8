/*
 * Builds a headless phone fixture for the history and favourites list screens. `onPhone` replaces
 * the app and host for a named phone mode and puts an `OVNavController` over a plain root screen
 * as the window's root. `openSeen` and `openCollect` then push a recording screen onto it without
 * animation, and `settle` lets layout and timed work run. `row` writes stored list rows whose
 * creation dates rise with each call. `TearDown` releases the screens, then the navigation
 * controller, then the host, and returns the device profile and settings to the default phone
 * mode.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/offline/OVCollectViewController.h"
#include "app/offline/OVSeenViewController.h"
#include "app/shell/OVNavController.h"
#include "platform/base/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/AppScreen.h"
#include "tests/support/TestEnv.h"

// The user's list screens with their action events recorded instead of sent.
template <class Screen> class RecordingListScreen : public Screen {
public:
    // Every action log event type the screen sends, in order; tests compare whole lists of these
    // codes.
    std::vector<int> events;

protected:
    // Replaces the send, so each event is only appended here.
    void sendActionLogEventType(ActionLogEventType event) override { events.push_back(event); }
};
using TestSeenScreen = RecordingListScreen<OVSeenViewController>;
using TestCollectScreen = RecordingListScreen<OVCollectViewController>;

// A headless phone with the store, fixed text metrics and a navigation controller over a
// plain root screen, on which the list screens are pushed.
class OfflineScreensTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The smaller phone is the default; a test may call `onPhone` again with another mode.
        onPhone("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        // Screens go first, then the navigation controller, then the host that holds the window.
        seen.reset();
        collect.reset();
        nav.reset();
        host.reset();
        ui::animation::reset();
        testsupport::closeStore(store);
        AppState::setCurrent(nullptr);
        // Screen and device profile go back to the default mode, so a test that switched phones
        // leaves nothing of it to the next.
        ui::Screen::main().setProfile(*base::DeviceProfile::named("750x1334"));
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    void onPhone(const std::string& mode)
    {
        // The old navigation controller is dropped before the app and host are replaced, so a
        // second call starts over on the new phone.
        nav.reset();
        app = testsupport::appOnPhone(mode, host);
        // The main screen takes the profile that `appOnPhone` made current, so layout sizes follow
        // the chosen mode.
        ui::Screen::main().setProfile(base::DeviceProfile::current());
        auto root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    void openSeen()
    {
        seen = OrvelBaseViewController::initWithBackItem<TestSeenScreen>();
        nav->pushViewController(seen, false);
        settle();
    }

    void openCollect()
    {
        collect = OrvelBaseViewController::initWithBackItem<TestCollectScreen>();
        nav->pushViewController(collect, false);
        settle();
    }

    void settle()
    {
        host->settle();
        // Layout settles, the test clock moves by 1 so timed work can run, then layout settles
        // again for whatever that work changed.
        advance(1);
        host->settle();
    }

    // A stored row of the list (1 history, 2 favourites), newer the later it is made.
    std::shared_ptr<OVSccVideoInfo> row(int sccType, const std::string& guid, bool isFM,
                                        const std::string& seenTime = "", const std::string& duration = "")
    {
        auto r = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        r->setGuid(guid);
        r->setSccType(sccType);
        r->setIsFM(isFM);
        r->setTitle((isFM ? "电台节目 " : "视频标题 ") + guid);
        r->setSeenTime(seenTime);
        r->setDuration(duration);
        // Creation date is now plus the count of rows made: the first row gets now+1, the second
        // now+2, so a later row is always newer even within one clock reading.
        r->setCreateDate(clock->now() + double(++made));
        OrvelDB::save();
        return r;
    }

    static size_t count(int sccType, bool isFM)
    {
        // sccType 1 counts history; any other value counts favourites. Both counts are read from
        // the store, not from a screen.
        return sccType == 1 ? OVSccVideoInfo::getAllSeenVideoInfos(isFM).size()
                            : OVSccVideoInfo::getAllCollectVideoInfos(isFM).size();
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<store::Store> store;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<TestSeenScreen> seen;
    std::shared_ptr<TestCollectScreen> collect;
    int made = 0;
    // Fixed text metrics for the fixture's lifetime; a test may put another measurer in scope over
    // it, as the gallery does.
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};
