/*
 * Test fixture for the offline cache screens, built on the offline test's home, sandbox and
 * download engine. The screen subclasses record their action events and download records instead
 * of sending them, so tests can check them afterwards. SetUp fakes Wi-Fi and the storage space
 * before it builds the phone, and each helper that drives a screen ends with a settle so that its
 * effects can be checked at once. TearDown undoes every global override and puts the default phone
 * profile back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/DeviceInfo.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/OVCacheViewController.h"
#include "app/offline/OVCachingViewController.h"
#include "app/offline/StorageSpaceView.h"
#include "app/shell/OVNavController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/offline/OfflineTest.h"
#include "tests/support/AppScreen.h"

// The cache screens with their action events and download records written down.
template <class Screen> class RecordingCacheScreen : public Screen {
public:
    // The action log event types, in the order the screen sent them.
    std::vector<int> events;
    // "state page guid" of each download record.
    std::vector<std::string> records;

protected:
    void sendActionLogEventType(ActionLogEventType event) override { events.push_back(event); }
    void sendVideoDownLoadInfo(const std::shared_ptr<OVSccVideoInfo>& row, const std::string& state,
                               const std::string& pageId) override
    {
        // For example, swiping the row "third" on the caching screen gives "cancel my_caching
        // third".
        records.push_back(state + " " + pageId + " " + row->guid());
    }
};
using TestCachingScreen = RecordingCacheScreen<OVCachingViewController>;

class TestCacheScreen : public RecordingCacheScreen<OVCacheViewController> {
protected:
    std::shared_ptr<OVCachingViewController> makeCachingVC() override
    {
        // The caching screen this screen pushes also records, so a test can cast the top view
        // controller to TestCachingScreen.
        return OrvelBaseViewController::initWithBackItem<TestCachingScreen>();
    }
};

// The offline test's home, sandbox and download engine, on a headless phone with a
// navigation controller over a plain root screen, a 32 GiB file system with 8 GiB free.
class CacheScreenTest : public OfflineTest {
protected:
    void SetUp() override
    {
        OfflineTest::SetUp();
        // Set before onPhone so the first screens already see Wi-Fi.
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        StorageSpaceView::setSpaceSource([] { return StorageSpaceView::Space{int64_t(32) << 30, int64_t(8) << 30}; });
        onPhone("750x1334");
    }

    void TearDown() override
    {
        // Alerts a test left open are dismissed with button 0, without animation, before their
        // screens are released.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        ui::TopMessage::reset();
        cache.reset();
        caching.reset();
        nav.reset();
        host.reset();
        // The screens are dropped before the host, and global state is reset only after that:
        // animations, the space source, reachability and the phone profile back to 750x1334.
        ui::animation::reset();
        StorageSpaceView::setSpaceSource(nullptr);
        net::Reachability::setOverride(std::nullopt);
        ui::Screen::main().setProfile(*base::DeviceProfile::named("750x1334"));
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        OfflineTest::TearDown();
    }

    void onPhone(const std::string& mode)
    {
        // The old screens are released before the app and host are replaced, so none of them
        // outlives its window.
        cache.reset();
        caching.reset();
        nav.reset();
        app = testsupport::appOnPhone(mode, host);
        app->networkStatus = net::Reachability::ReachableViaWiFi;
        // The main screen takes the current device profile, so the layout follows the chosen
        // phone.
        ui::Screen::main().setProfile(base::DeviceProfile::current());
        auto root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    // The application's status and the reachability watch's answer together (0 none,
    // 1 mobile, 2 Wi-Fi); nobody is told.
    void netTo(int status)
    {
        // The int is cast straight to the status enum: 0, 1 or 2 as above.
        net::Reachability::setOverride(net::Reachability::Status(status));
        app->networkStatus = status;
    }

    void settle()
    {
        // Settle, move the clock on by 1, then settle again, so that timer work runs and the
        // layout it causes is done.
        host->settle();
        advance(1);
        host->settle();
    }

    void openCache()
    {
        cache = OrvelBaseViewController::initWithBackItem<TestCacheScreen>();
        // Pushed without animation, so the screen is in place after a single settle.
        nav->pushViewController(cache, false);
        settle();
    }

    void openCaching(bool isFM = false)
    {
        caching = OrvelBaseViewController::initWithBackItem<TestCachingScreen>();
        // The kind is set before the push, so the screen opens on it; true selects segment 1, the
        // audio rows.
        caching->setIsFM(isFM);
        nav->pushViewController(caching, false);
        settle();
    }

    // A cache row of the sandbox's big file, of a kind and a state, with a size.
    std::shared_ptr<OVSccVideoInfo> cacheRow(const std::string& guid, int64_t state, bool isFM = false)
    {
        auto r = row(guid, "big/b.bin", state, int64_t(kBigSize));
        r->setIsFM(isFM);
        r->setTitle((isFM ? "电台节目 " : "视频标题 ") + guid);
        r->setDuration("125");
        // Stored at once, so screens that read the database see the row.
        OrvelDB::save();
        return r;
    }

    // Starts a row and waits for its first bytes (with the sandbox throttled it runs on).
    void running(const std::shared_ptr<OVSccVideoInfo>& r)
    {
        // A failed ASSERT here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(QDDownloadManager::beginDownload(r));
        ASSERT_TRUE(waitForBytes(r));
    }

    // The manager runs the row, as seen from the main thread.
    bool waitRunning(const std::shared_ptr<OVSccVideoInfo>& r)
    {
        return waitFor([&] { return QDDownloadManager::isDownloadingVideo(r); });
    }

    void tap(const std::shared_ptr<ui::Button>& button)
    {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        settle();
    }
    void tapRow(OVCacheScreenBase& screen, int index)
    {
        // Calls the table delegate directly at section 0 and the given row, as a tap would.
        screen.didSelectRowAtIndexPath(*screen.listTableView(), ui::IndexPath(0, index));
        settle();
    }
    void swipeRow(OVCacheScreenBase& screen, int index)
    {
        screen.commitEditingStyle(*screen.listTableView(), ui::TableViewCellEditingStyle::Delete,
                                  ui::IndexPath(0, index));
        settle();
    }
    void answerClear(long index)
    {
        auto alerts = ui::AlertView::visibleAlerts();
        // Exactly one alert must be showing. In these tests, button 0 keeps the rows and button 1
        // clears them.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->message(), "亲,您确认清空所有视频吗?");
        auto button = alerts[0]->buttonAtIndex(index);
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        settle();
    }
    std::shared_ptr<OVCacheCell> cellAt(OVCacheScreenBase& screen, int index)
    {
        // Null when the cell there is not an OVCacheCell.
        return std::dynamic_pointer_cast<OVCacheCell>(
            screen.listTableView()->cellForRowAtIndexPath(ui::IndexPath(0, index)));
    }
    static std::vector<std::string> guids(const OVSccVideoInfoList& rows)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r->guid());
        return out;
    }
    static std::string banner()
    {
        auto message = ui::TopMessage::current();
        // Empty when no top message is showing.
        return message ? message->text() : "";
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<TestCacheScreen> cache;
    std::shared_ptr<TestCachingScreen> caching;
    // A fixed text measurer for the fixture's life; the gallery test puts real text in its place
    // for its snapshots.
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};
