// A store that cannot be opened at start: a damaged one takes the app to the crash-recovery
// screen at once, whose clearing sets the files aside and starts afresh; a full disk shows
// the failure view, and the app goes on once there is room again.
#include "tests/shell/StartUpShellTest.h"

#include "app/foundation/OVLoadDataFailView.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/shell/ADLaunchViewController.h"
#include "app/shell/DealCrashViewController.h"
#include "app/shell/StoreFullViewController.h"
#include "platform/base/AppHome.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/FullDisk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace shelltest;

namespace {

namespace fs = std::filesystem;

class StoreStartTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        app->softUpdateCheck = [] {};
        ADLaunchViewController::install();
        file = store->path();
        // a store with a row, closed as at the end of a run
        auto row = OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName);
        row->setAdId("before");
        OrvelDB::save();
        testsupport::closeStore(store);
    }

    std::shared_ptr<ui::ViewController> rootScreen() const
    {
        auto root = host->window()->rootViewController();
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root))
            return nav->viewControllers().front();
        return root;
    }

    void tap(const std::shared_ptr<ui::View>& view)
    {
        host->tap(view->convertPointTo(ui::Point(view->bounds().midX(), view->bounds().midY()), nullptr));
    }

    // The files of the Documents folder whose names start with "orvelDB-" (set aside).
    std::vector<std::string> setAside() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(base::AppHome::documents()))
            if (e.path().filename().string().rfind("orvelDB-", 0) == 0)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string file;
};

TEST_F(StoreStartTest, ADamagedStoreGoesToCrashRecoveryAtOnceAndClearingSetsItAside)
{
    struct Case {
        const char* name;
        bool halfOverwritten; // else the whole file is not a database
        bool firstStart; // the home has never had its live channels stored
    };
    for (const Case c : {Case{"half overwritten", true, true}, Case{"unreadable", false, false}}) {
        SCOPED_TRACE(c.name);
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            const auto size = static_cast<std::streamoff>(fs::file_size(file));
            f.seekp(c.halfOverwritten ? size / 2 : 0);
            const std::string junk(static_cast<size_t>(c.halfOverwritten ? size - size / 2 : size), '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        std::ofstream(file + "-wal", std::ios::app).flush();
        useProfile("750x1334");
        app->softUpdateCheck = [] {};
        startSandbox();
        // no crash was counted: the store's failure alone leads there
        EXPECT_FALSE(base::Settings::standard().contains("coreData_crash"));
        app->didFinishLaunchingWithOptions({});
        host->settle();
        auto crash = std::dynamic_pointer_cast<DealCrashViewController>(rootScreen());
        ASSERT_TRUE(crash);
        EXPECT_FALSE(OrvelDB::context().isOpen());

        // going on is refused while the store still does not open
        tap(crash->skipButton);
        EXPECT_EQ(rootScreen(), crash);
        ASSERT_TRUE(ui::TopMessage::current());
        EXPECT_EQ(ui::TopMessage::current()->text(), DealCrashViewController::kStoreUnusableText);

        const auto before = setAside();
        tap(crash->clearCoredataButton);
        advance(1.0);
        // the damaged file and its log are kept under a dated name; a fresh store works
        const auto after = setAside();
        auto stores = [](const std::vector<std::string>& names) {
            return std::count_if(names.begin(), names.end(), [](const std::string& name) {
                return name.size() > 7 && name.compare(name.size() - 7, 7, ".sqlite") == 0;
            });
        };
        EXPECT_EQ(stores(after), stores(before) + 1) << "the damaged file is kept";
        ASSERT_TRUE(OrvelDB::context().isOpen());
        EXPECT_TRUE(OrvelDB::context().findAll(LaunchADInfo::kEntityName).empty());
        EXPECT_GT(OrvelDB::context().count(OVChannelInfo::kEntityName), 0u);
        // stored once there is a store, when the start without one could not
        if (c.firstStart) {
            EXPECT_GT(OrvelDB::context().count(OVLiveChannelInfo::kEntityName), 0u);
        }
        EXPECT_TRUE(std::dynamic_pointer_cast<ADLaunchViewController>(rootScreen()));
        OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName)->setAdId("after");
        std::string error;
        EXPECT_TRUE(OrvelDB::context().save(&error)) << error;
        testsupport::stopSandbox(server);
        testsupport::closeStore(store);
    }
}

TEST_F(StoreStartTest, AFullDiskShowsTheFailureViewAndTheAppGoesOnOnceThereIsRoom)
{
    // a first start on a full disk: the store cannot be made
    fs::remove(file);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    testsupport::FullDisk disk;
    disk.setFull(true);
    std::shared_ptr<StoreFullViewController> full;
    for (const char* mode : {"1242x2208", "750x1334"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        app->softUpdateCheck = [] {};
        app->didFinishLaunchingWithOptions({});
        host->settle();
        full = std::dynamic_pointer_cast<StoreFullViewController>(rootScreen());
        ASSERT_TRUE(full);
        ASSERT_TRUE(full->failView);
        EXPECT_EQ(full->failView->titleLabel->text(), StoreFullViewController::kText);
        EXPECT_FALSE(full->failView->isHidden());
        EXPECT_EQ(full->failView->frame(), full->view()->bounds());
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-store-full-") + mode)));
    }
    // the built-in channels wait for the store instead of being marked as stored
    EXPECT_FALSE(base::Settings::standard().getBool("init_liveChannelInfo"));

    // still full: the view stays and says so
    tap(full->failView);
    EXPECT_EQ(rootScreen(), full);
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), StoreFullViewController::kStillFullText);

    disk.setFull(false);
    tap(full->failView);
    host->settle();
    ASSERT_TRUE(OrvelDB::context().isOpen());
    // offline, the launch-ad screen hands over to the tab root at once
    EXPECT_EQ(host->window()->rootViewController(), app->getCurrentTabController());
    EXPECT_GT(OrvelDB::context().count(OVChannelInfo::kEntityName), 0u);
    EXPECT_GT(OrvelDB::context().count(OVLiveChannelInfo::kEntityName), 0u);
    OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName)->setAdId("after");
    EXPECT_TRUE(OrvelDB::context().save());
}

} // namespace
