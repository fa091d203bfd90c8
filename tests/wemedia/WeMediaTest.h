#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/accounts/OVLoginManager.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/View.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/AppRecords.h"
#include "tests/support/AppServices.h"
#include "tests/support/Pictures.h"
#include "tests/support/SandboxLogin.h"
#include "tests/support/TestEnv.h"

// A fresh home with an open store, the manual clock, fixed text metrics (a Latin
// character half the font size wide, a Chinese one the whole size), the application
// delegate on a 750×1334 phone on Wi-Fi with its layout table; a sandbox and a headless
// window on demand.
class WeMediaTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        app = std::make_shared<AppDelegate>();
        app->reachability = net::Reachability::forInternet();
        app->networkStatus = 2;
        AppState::setCurrent(app);
        useProfile("750x1334");
        setNetwork(net::Reachability::ReachableViaWiFi);
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        OVLoginManager::shareInstance()->clearLoginGuard();
        ui::TopMessage::reset();
        host.reset();
        if (server)
            testsupport::stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        testsupport::closeStore(store);
        AppState::setCurrent(nullptr);
        app.reset();
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode)
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        base::DeviceProfile::setCurrent(profile);
        app->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }

    void setNetwork(net::Reachability::Status status) { net::Reachability::setOverride(status); }
    // With `pictures`, the sandbox serves the accounts' and videos' pictures.
    void startSandbox(bool pictures = false)
    {
        ASSERT_TRUE(server = pictures ? testsupport::startSandboxWithPictures(home->path() + "/sandbox-media")
                                      : testsupport::startSandbox());
    }
    void startHost() { host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current()); }

    static double key(const char* name) { return OrvelLayoutSize::sizeForKey(name); }
    static double screenWidth() { return base::DeviceProfile::current().pointWidth; }

    // Lays a view out at the screen's width and the height.
    static void layOut(ui::View& view, double height)
    {
        view.setFrame(ui::Rect(0, 0, screenWidth(), height));
        view.layoutIfNeeded();
    }
    static ui::Rect frameIn(const ui::View& view, const ui::View& root)
    {
        return view.convertRectTo(view.bounds(), &root);
    }

    // An unsaved account of a list with the given text fields.
    static std::shared_ptr<OVWeMediaInfo> account(const std::string& id, const std::string& name,
                                                  const std::string& followNo, bool followed = false)
    {
        auto row = OrvelDB::context().create<OVWeMediaInfo>(OVWeMediaInfo::kEntityName);
        row->setWeMediaID(id);
        row->setName(name);
        row->setFollowNo(followNo);
        row->setFollowed(followed ? 1 : 0);
        return row;
    }
    static std::shared_ptr<OVHomeWeMediaInfo> page(const std::string& id, const std::string& name,
                                                   const std::string& followNo, bool followed = false)
    {
        auto row = OrvelDB::context().create<OVHomeWeMediaInfo>(OVHomeWeMediaInfo::kEntityName);
        row->setWeMediaID(id);
        row->setName(name);
        row->setFollowNo(followNo);
        row->setFollowed(followed ? 1 : 0);
        return row;
    }

    // Runs what falls due in the next half second, then waits until the reports on their way
    // have been answered.
    void settle()
    {
        runUntil([] { return false; }, 0.5);
        EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    }

    // The clock moves on 1.5 s as a person would wait, then every picture the screen asked for
    // has arrived (or failed).
    void waitForPictures()
    {
        advance(1.5);
        EXPECT_TRUE(waitFor(
            [&] {
                host->settle();
                return testsupport::picturesLoaded();
            },
            30));
        const auto pictures = testsupport::pictureRequests(*server);
        EXPECT_GT(pictures.asked, 0u);
        EXPECT_TRUE(pictures.notServed.empty()) << pictures.notServed.front();
    }

    // Signs the sandbox's phone account in.
    void signIn()
    {
        testsupport::signInSandboxPhone([this](const auto& pred) { return runUntil(pred); });
    }

    std::string notice() { return testsupport::takeNotice(); }

    // Statistics records of a kind holding the field, kept or already sent.
    size_t records(const std::string& kind, const std::string& field)
    {
        return testsupport::statRecords(server.get(), kind, field);
    }
    size_t actions(const std::string& id) { return records("action", "id=" + id + "$"); }
    // Recommendation logs of an operation, with their act.
    std::vector<std::string> operations(const std::string& operation)
    {
        return testsupport::operationActs(server.get(), operation);
    }
    // Requests of a path the sandbox saw.
    std::vector<sandbox::RequestRecord> seen(const std::string& path)
    {
        std::vector<sandbox::RequestRecord> out;
        if (server)
            for (const auto& r : server->requests())
                if (r.path == path)
                    out.push_back(r);
        return out;
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<store::Store> store;
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};

// Frames found by the layout solver, compared to a millionth of a point.
inline void expectSameRect(const ui::Rect& a, const ui::Rect& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-6);
    EXPECT_NEAR(a.y(), b.y(), 1e-6);
    EXPECT_NEAR(a.width(), b.width(), 1e-6);
    EXPECT_NEAR(a.height(), b.height(), 1e-6);
}
