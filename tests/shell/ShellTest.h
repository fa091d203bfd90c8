#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/AppScreen.h"
#include "tests/support/TestEnv.h"

namespace shelltest {

using testsupport::snapshotFile;

// A phone (750×1334 unless a test picks another) on the manual clock with a headless
// window, the application delegate installed as the state holder, an empty store and no
// network, so records are kept in the store where the tests read them.
class ShellTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        useProfile("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        host.reset();
        if (app)
            base::NotificationCenter::defaultCenter().removeObserver(app.get());
        app.reset();
        AppState::setCurrent(nullptr);
        testsupport::closeStore(store);
        net::Reachability::setOverride(std::nullopt);
        media::RemoteCommandCenter::shared().reset();
        base::Settings::standard().reset();
        ui::animation::reset();
        LogStatistics::startNewsSDKTime = LogStatistics::endNewsSDKTime = 0;
        AppTest::TearDown();
    }

    // A fresh delegate, window and host for the profile.
    void useProfile(const std::string& mode)
    {
        app = testsupport::appOnPhone(mode, host);
        net::Reachability::setOverride(net::Reachability::NotReachable);
    }

    // The action records kept since the last call, as "id/act@page" ("id@page" without an act).
    std::vector<std::string> actions() { return taken("#action#"); }
    // The page records kept since the last call, as their record text after the time.
    std::vector<std::string> pages() { return taken("#page#"); }

    std::vector<std::string> taken(const std::string& kind)
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll()) {
            const std::string& session = row->session();
            const size_t at = session.find(kind);
            if (at == std::string::npos)
                continue;
            std::string record = session.substr(at + kind.size());
            if (kind == "#action#")
                record = shortAction(record);
            out.push_back(record);
            OrvelDB::context().deleteObject(row);
        }
        OrvelDB::save();
        return out;
    }

    // "id=x$act=y$page=z" as "x/y@z".
    static std::string shortAction(const std::string& record)
    {
        auto field = [&](const std::string& key) {
            const size_t at = record.find(key + "=");
            if (at == std::string::npos)
                return std::string();
            const size_t from = at + key.size() + 1;
            const size_t end = record.find('$', from);
            return record.substr(from, end == std::string::npos ? std::string::npos : end - from);
        };
        const std::string act = field("act");
        return field("id") + (act.empty() ? "" : "/" + act) + "@" + field("page");
    }

    // A plain screen with a white view.
    static std::shared_ptr<ui::ViewController> screen()
    {
        auto c = ui::ViewController::make();
        c->view()->setBackgroundColor(ui::Color::white());
        return c;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<store::Store> store;
};

} // namespace shelltest
