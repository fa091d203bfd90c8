// The settings screen: the cache row against the image loader's folder, the switches and
// what they send, the title taps that reveal the device table, and log-out.
#include "tests/mine/MineTest.h"

#include <algorithm>

#include "app/mine/MineStyle.h"
#include "app/mine/OVAboutViewController.h"
#include "app/mine/OVDeviceInfoTableView.h"
#include "app/mine/OVMineSettingCell.h"
#include "app/mine/OVSettingViewController.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/OVNavController.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"

#include <filesystem>
#include <fstream>

using namespace minetest;

namespace {

// Each test builds its own settings screen with open(). The fixture keeps the root, navigation and
// settings controllers so TearDown can release them, and it keeps the sandbox server, which only
// PushSwitch starts.
class SettingsTest : public MineTest {
protected:
    void SetUp() override
    {
        // Top messages are reset before and after each test, so notices() sees only what the
        // current test produced. The image cache folder is created up front because
        // emptyImageCache iterates it, and std::filesystem::directory_iterator throws on a missing
        // directory.
        MineTest::SetUp();
        ui::TopMessage::reset();
        std::filesystem::create_directories(ui::ImageCache::shared()->folder());
    }

    void TearDown() override
    {
        ui::TopMessage::reset();
        settings.reset();
        nav.reset();
        if (server)
            testsupport::stopSandbox(server);
        MineTest::TearDown();
    }

    // The settings screen pushed over a plain root screen.
    void open()
    {
        // Each call builds a fresh navigation stack, so the loops in CacheSizes and TitleTaps get
        // a new screen for every case. The push is not animated, and the one-second advance lets
        // it finish before any cell is read.
        root = ui::ViewController::make();
        root->view()->setBackgroundColor(ui::Color::white());
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        settings = OrvelBaseViewController::initWithBackItem<OVSettingViewController>();
        nav->pushViewController(settings, false);
        host->advance(1);
    }

    std::shared_ptr<OVMineSettingCell> cell(int section, int row)
    {
        // Settles first so the table has laid out its rows, and returns null when the row is not
        // an OVMineSettingCell. Section 0 holds the two switch rows, and section 1 holds the cache
        // row and the about row.
        host->settle();
        return std::dynamic_pointer_cast<OVMineSettingCell>(
            settings->setttingTableView->cellForRowAtIndexPath(ui::IndexPath(section, row)));
    }

    // Waits for the background measurement (real time) to reach the cache row.
    std::string cacheText()
    {
        std::string text;
        // A missing or empty cacheString counts as not yet measured. If waitFor gives up, the
        // empty string is returned and the caller's comparison fails.
        waitFor([&] {
            host->settle();
            auto c = cell(1, 0);
            text = c && c->cacheString() ? *c->cacheString() : "";
            return !text.empty();
        });
        return text;
    }

    // One file of the given size in a folder of the caches.
    static std::string fileIn(const std::string& folder, const std::string& name, size_t bytes)
    {
        // The file is written with exactly the given number of bytes. The "ImageLoader" folder is
        // the one the cache row measures in these tests.
        const std::string dir = base::fs::join(base::AppHome::caches(), folder);
        std::filesystem::create_directories(dir);
        const std::string path = base::fs::join(dir, name);
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }

    static void emptyImageCache()
    {
        for (const auto& f : std::filesystem::directory_iterator(ui::ImageCache::shared()->folder()))
            std::filesystem::remove_all(f.path());
    }

    void tapCacheRow() { host->tap(centerOf(*cell(1, 0))); }

    // Waits until the sheet shows or the time is up.
    bool sheetShows(double seconds = 2)
    {
        // Returns false once the time runs out, so callers pass a short limit where the sheet must
        // not appear.
        return waitFor(
            [&] {
                host->settle();
                return settings->sheetAlertView()->isVisible();
            },
            seconds);
    }

    std::vector<std::string> notices()
    {
        std::vector<std::string> out;
        // Drains the queue in order: read the current message, dismiss it without animation, then
        // settle so the next one becomes current. The cap of 20 bounds the loop. Afterwards the
        // queue is empty, so a later call returns only newer messages.
        for (int i = 0; i < 20; ++i) {
            auto current = ui::TopMessage::current();
            if (!current)
                break;
            out.push_back(current->text());
            ui::TopMessage::dismissCurrent(false);
            host->settle();
        }
        return out;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVSettingViewController> settings;
    std::unique_ptr<sandbox::Server> server;
};

} // namespace

TEST_F(SettingsTest, RowsAndLooks)
{
    open();
    EXPECT_EQ(settings->titleLabel()->text(), "设置");
    const std::vector<std::pair<std::string, bool>> rows = {
        {"消息推送", true}, {"关灯模式播放", true}, {"清除软件缓存", false}, {"关于", false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Index i maps to section i / 2 and row i % 2. So i = 2 is the cache row at (1, 0) and i =
        // 3 is the about row at (1, 1), and only the first two rows show a switch.
        auto c = cell(static_cast<int>(i / 2), static_cast<int>(i % 2));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->titleLabel->text(), rows[i].first);
        EXPECT_EQ(c->settingSwitch->isHidden(), !rows[i].second);
        EXPECT_TRUE(c->iconImgView->isHidden());
        EXPECT_TRUE(c->accessoryImgView->isHidden());
        // The bottom line shows only on the second row of a section. The separator spans the
        // screen on the first row and is inset by the side margin on the second, giving
        // screenWidth - m for i = 1.
        EXPECT_EQ(c->btLineView->isHidden(), i % 2 == 0);
        const double m = MineStyle::metric("Mine_setting_cell_lrspace");
        EXPECT_DOUBLE_EQ(c->lineView->frame().width(), MineStyle::screenWidth() - (i % 2 ? m : 0));
        EXPECT_DOUBLE_EQ(c->titleLabel->frame().minX(), m);
    }
    // Nobody signed in when the screen was made: no log-out footer.
    EXPECT_FALSE(settings->setttingTableView->tableFooterView());
}

// The size text, and whether a tap offers the clearing.
TEST_F(SettingsTest, CacheSizes)
{
    struct Case {
        size_t bytes;
        std::string text;
        bool offered;
    };
    // The expected texts treat 1000000 bytes as a megabyte, shown with one decimal: 1260000 gives
    // 1.26, shown as "1.3MB", 49999 shows "0.0MB" and 50000 shows "0.1MB". In these cases the
    // sheet is offered exactly when the text is not "0.0MB".
    const std::vector<Case> cases = {
        {49999, "0.0MB", false}, {50000, "0.1MB", true}, {1260000, "1.3MB", true}, {12345678, "12.3MB", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(OVSettingViewController::cacheSizeText(c.bytes), c.text);
        emptyImageCache();
        fileIn("ImageLoader", "a", c.bytes);
        open();
        EXPECT_EQ(cacheText(), c.text);
        tapCacheRow();
        // Waits 5 s when the sheet should appear but only 0.5 s when it should not, since a
        // negative answer always uses up the whole wait.
        EXPECT_EQ(sheetShows(c.offered ? 5 : 0.5), c.offered);
        EXPECT_TRUE(notices().empty());
        EXPECT_FALSE(settings->isClearingCache);
        settings->sheetAlertView()->hidden();
        // Each tap writes one set_cache_clear record, whether or not the sheet is offered. The
        // Statistics rows are then deleted so the next case counts from zero.
        EXPECT_EQ(records("#action#id=set_cache_clear$").size(), 1u);
        for (const auto& row : Statistics::findAll())
            OrvelDB::context().deleteObject(row);
    }
}

// A real clearing empties the image loader's folder only; the row is measured again.
TEST_F(SettingsTest, ClearingTheImageCache)
{
    // Three files of 500000 bytes make 1500000 bytes, read as "1.5MB". The Video and noDelete
    // files lie outside the image folder, so they neither count toward the size nor get removed.
    for (int i = 0; i < 3; ++i)
        fileIn("ImageLoader", "p" + std::to_string(i), 500000);
    const std::string video = fileIn("Video", "clip.mp4", 700000);
    const std::string skin = fileIn("noDelete", "tab.png", 60000);
    open();
    EXPECT_EQ(cacheText(), "1.5MB");
    tapCacheRow();
    ASSERT_TRUE(sheetShows(5));
    host->tap(centerOf(*settings->sheetAlertView()->actionButton));
    EXPECT_TRUE(settings->isClearingCache);
    ASSERT_TRUE(waitFor([&] {
        host->settle();
        return !settings->isClearingCache;
    }));
    EXPECT_EQ(notices(), (std::vector<std::string>{"正在努力清除中...", "清除成功"}));
    EXPECT_EQ(ui::ImageCache::shared()->diskCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(video));
    EXPECT_TRUE(std::filesystem::exists(skin));
    EXPECT_TRUE(waitFor([&] { return cacheText() == "0.0MB"; }));
}

// A tap while a clearing runs does nothing; a file left behind reads as a failure.
TEST_F(SettingsTest, ClearingOnceAndItsFailure)
{
    fileIn("ImageLoader", "p", 800000);
    open();
    std::function<void()> finish;
    // The stub keeps the completion but removes nothing. The clearing therefore stays pending
    // until finish() runs, and the 800000-byte file stays on disk.
    settings->removeCacheFiles = [&](ui::ImageCache&, std::function<void()> done) { finish = std::move(done); };
    settings->cacheClear();
    ASSERT_TRUE(finish);
    EXPECT_TRUE(settings->isClearingCache);
    // While the flag is set, a tap on the row offers no sheet, and a second cacheClear adds no
    // second progress notice.
    tapCacheRow();
    EXPECT_FALSE(sheetShows(0.5));
    settings->cacheClear();
    EXPECT_EQ(notices(), std::vector<std::string>{"正在努力清除中..."});
    // Completing while the file is still present yields the failure notice, and one file remains
    // in the image cache.
    finish();
    ASSERT_TRUE(waitFor([&] {
        host->settle();
        return !settings->isClearingCache;
    }));
    EXPECT_EQ(notices(), std::vector<std::string>{"清除失败"});
    EXPECT_EQ(ui::ImageCache::shared()->diskCount(), 1u);
}

// Push off, then on: the settings 1 and 2, a "delete" with empty tags then a register,
// events 84 then 83. Without a token the setting is stored and nothing is sent.
TEST_F(SettingsTest, PushSwitch)
{
    // The server is kept in the fixture so TearDown stops it. A stored value of 2 makes the switch
    // start on, and turning it off writes 1.
    ASSERT_TRUE(server = testsupport::startSandbox());
    setNetwork(true);
    auto& stored = base::Settings::standard();
    stored.setInt("kRemotePushNotification", 2);
    app->token = std::string(32, 'a') + std::string(32, '7');
    open();
    auto toggle = cell(0, 0)->settingSwitch;
    EXPECT_TRUE(toggle->isOn());
    auto registers = [&] { return server->requests(sandbox::Role::Push, "register"); };

    // Turning the switch off sends one register request with method "delete", empty tags and the
    // app's token.
    host->tap(centerOf(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(stored.getInt("kRemotePushNotification"), 1);
    ASSERT_TRUE(waitFor([&] { return registers().size() == 1; }));
    EXPECT_EQ(registers()[0].param("method"), "delete");
    EXPECT_EQ(registers()[0].param("tags"), "");
    EXPECT_EQ(registers()[0].param("token"), app->token);

    host->tap(centerOf(*toggle));
    EXPECT_EQ(stored.getInt("kRemotePushNotification"), 2);
    // The token registered again: "put", then "replace".
    ASSERT_TRUE(waitFor([&] { return registers().size() == 3; }));
    EXPECT_EQ(registers()[1].param("method"), "put");
    EXPECT_EQ(registers()[2].param("method"), "replace");
    // Keeps the three characters after "act=" in each set_push session. So "act=no$…" yields "no$"
    // and "act=yes$…" yields "yes", which is why the expected pair is {"no$", "yes"}.
    auto events = [&] {
        std::vector<std::string> acts;
        for (const auto& r : server->requests()) {
            const std::string session = r.param("session");
            if (session.find("#action#id=set_push$") != std::string::npos)
                acts.push_back(session.substr(session.find("act=") + 4, 3));
        }
        return acts;
    };
    ASSERT_TRUE(waitFor([&] { return events().size() == 2; }));
    // two records on their own requests: they may reach the server in either order
    auto sent = events();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"no$", "yes"}));

    // No token: stored all the same, nothing sent.
    app->token.clear();
    const size_t before = registers().size();
    host->tap(centerOf(*toggle));
    EXPECT_EQ(stored.getInt("kRemotePushNotification"), 1);
    // The predicate is always false, so the wait simply lets 0.3 s of real time pass. Any stray
    // request would have arrived before the count is compared.
    host->advance(1);
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(registers().size(), before);
    // The settings file holds it.
    base::Settings reread;
    EXPECT_EQ(reread.getInt("kRemotePushNotification"), 1);
}

TEST_F(SettingsTest, LightsOffSwitch)
{
    base::Settings::standard().setBool("closelight", true);
    open();
    auto toggle = cell(0, 1)->settingSwitch;
    EXPECT_TRUE(toggle->isOn());
    host->tap(centerOf(*toggle));
    // This read passes true as its default, so a false result can only come from a stored false
    // and not from a missing key.
    EXPECT_FALSE(base::Settings::standard().getBool("closelight", true));
    host->tap(centerOf(*toggle));
    EXPECT_TRUE(base::Settings::standard().getBool("closelight"));
    EXPECT_EQ(records("#action#id=night$act=no$").size(), 1u);
    EXPECT_EQ(records("#action#id=night$act=yes$").size(), 1u);
}

// Five taps within 3 s reveal the device table once; slower ones are forgotten.
TEST_F(SettingsTest, TitleTaps)
{
    struct Case {
        std::vector<double> gaps; // before each tap after the first
        bool shown;
    };
    // Gaps of 0.7, 0.7, 0.7 and 0.8 put the fifth tap 2.9 s after the first, which reveals the
    // table. Four gaps of 0.75 make exactly 3.0 s and do not, so the limit is strictly under 3 s.
    // The tap count is back at zero in every case.
    const std::vector<Case> cases = {
        {{0.7, 0.7, 0.7, 0.8}, true}, // 2.9 s
        {{0.75, 0.75, 0.75, 0.75}, false}, // 3.0 s
        {{0.1, 0.1, 0.1, 5}, false}, // four, a pause, one
    };
    for (const auto& c : cases) {
        open();
        auto title = settings->titleLabel();
        host->tap(centerOf(*title));
        for (double gap : c.gaps) {
            advance(gap);
            host->tap(centerOf(*title));
        }
        EXPECT_EQ(settings->showDeviceInfo, c.shown);
        EXPECT_EQ(settings->deviceTableView()->isHidden(), !c.shown);
        EXPECT_EQ(settings->tapCount, 0);
    }
    // Shown: six lines in front; five more taps change nothing.
    open();
    // The token is set before the taps so the first row carries it. rfind with position 0 works as
    // a starts-with test on the last row. Emptying the rows afterwards shows that a shown table is
    // not refilled by further taps.
    app->token = "f00d";
    for (int i = 0; i < 5; ++i)
        host->tap(centerOf(*settings->titleLabel()));
    auto table = settings->deviceTableView();
    ASSERT_EQ(table->infosArray.size(), 6u);
    EXPECT_EQ(table->infosArray[0]->rowName, "DeviceToken: f00d");
    EXPECT_EQ(table->infosArray[5]->rowName.rfind("Current Network: ", 0), 0u);
    EXPECT_EQ(settings->view()->subviews().back(), table);
    table->infosArray.clear();
    for (int i = 0; i < 5; ++i)
        host->tap(centerOf(*settings->titleLabel()));
    EXPECT_TRUE(table->infosArray.empty());
}

// Log-out: the user's self-media pages, the user and the subscriptions go, saved; back to
// the root; event 89. The footer is there only for a user signed in when the screen loads.
TEST_F(SettingsTest, LogOut)
{
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", "t"}, {"nickname", "n"}, {"userId", "42"}});
    OVWeMediaInfo::saveMyWeMediaInfo(
        base::Value::array({base::Value{{"weMediaID", "w1"}, {"name", "号"}, {"followed", 1}}}),
        OVWeMediaInfo::kMineSubscribe, std::nullopt);
    OVHomeWeMediaInfo::saveHomeWeMediaInfo(
        base::Value::array({base::Value{{"weMedia", base::Value{{"weMediaID", "m1"}, {"name", "推荐号"}}}}}),
        "recommend", 0);
    // The home save may keep nothing, so the count is taken first, and the later check on those
    // pages runs only if some were stored.
    const size_t homePages = OVHomeWeMediaInfo::getLoacalHomeWithRequestType("recommend").size();
    open();
    auto footer = settings->setttingTableView->tableFooterView();
    ASSERT_TRUE(footer);
    EXPECT_EQ(settings->exitView()->exitButton->titleForState(ui::ControlStateNormal), "退出登录");
    host->tap(centerOf(*settings->exitView()->exitButton));
    host->advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(records("#action#id=logout$").size(), 1u);
    // What the store keeps after a reopening.
    testsupport::closeStore(store);
    ASSERT_TRUE(store = testsupport::openStore());
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_TRUE(OVWeMediaInfo::getMySubscribeWeMedias().empty());
    if (homePages > 0) {
        EXPECT_TRUE(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("recommend").empty());
    }

    // Signed in after the screen was made: still no footer.
    open();
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", "t"}, {"nickname", "n"}, {"userId", "42"}});
    settings->setttingTableView->reloadData();
    EXPECT_FALSE(settings->setttingTableView->tableFooterView());
}

TEST_F(SettingsTest, AboutRow)
{
    open();
    host->tap(centerOf(*cell(1, 1)));
    host->advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<OVAboutViewController>(nav->topViewController()));
    EXPECT_EQ(records("#action#id=about$").size(), 1u);
}

TEST_F(SettingsTest, Pictures)
{
    for (const auto& phone : phones()) {
        useProfile(phone);
        // The folder is created for each profile before it is emptied, since emptyImageCache
        // iterates it. A saved user makes the log-out footer part of the pictures.
        std::filesystem::create_directories(ui::ImageCache::shared()->folder());
        emptyImageCache();
        fileIn("ImageLoader", "p", 1260000);
        OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", "t"}, {"nickname", "n"}, {"userId", "42"}});
        open();
        EXPECT_EQ(cacheText(), "1.3MB");
        shoot(*host->window(), "mine_settings_" + phone);
        tapCacheRow();
        ASSERT_TRUE(sheetShows(5));
        // The extra 0.6 s lets the sheet finish appearing before the picture is taken.
        host->advance(0.6);
        shoot(*host->window(), "mine_settings_sheet_" + phone);
        settings->sheetAlertView()->hidden();
        for (int i = 0; i < 5; ++i)
            host->tap(centerOf(*settings->titleLabel()));
        shoot(*host->window(), "mine_settings_device_table_" + phone);
        OVLoginUserInfo::deleteLoginUserInfo();
    }
}
