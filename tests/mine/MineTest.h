#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/mine/OVMineRowObject.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/AppScreen.h"
#include "tests/support/TestEnv.h"

namespace minetest {

using testsupport::snapshotFile;

// A phone (750×1334 unless a test picks another) on the manual clock with a headless window,
// the application delegate as the state holder and an empty store. Offline, so the
// statistics records the views send stay in the store, where records() reads them.
class MineTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        useProfile("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
        setNetwork(false);
    }

    void TearDown() override
    {
        host.reset();
        app.reset();
        AppState::setCurrent(nullptr);
        testsupport::closeStore(store);
        net::Reachability::setOverride(std::nullopt);
        base::Settings::standard().reset();
        ui::animation::reset();
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode) { app = testsupport::appOnPhone(mode, host); }

    void setNetwork(bool on)
    {
        net::Reachability::setOverride(on ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // The statistics records stored so far that hold the text ("#action#id=my_avatar").
    static std::vector<std::string> records(const std::string& part)
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll()) {
            const std::string session = row->session();
            if (session.find(part) != std::string::npos)
                out.push_back(session);
        }
        return out;
    }

    // A view put in the window and laid out.
    template <class T> std::shared_ptr<T> inWindow(const std::shared_ptr<T>& view)
    {
        host->window()->addSubview(view);
        host->settle();
        return view;
    }

    // A view's frame in window points.
    ui::Rect inWindowPoints(const ui::View& view)
    {
        host->settle();
        return host->window()->convertRectFrom(view.bounds(), &view);
    }

    ui::Point centerOf(const ui::View& view)
    {
        const ui::Rect r = inWindowPoints(view);
        return ui::Point{r.minX() + r.width() / 2, r.minY() + r.height() / 2};
    }

    void shoot(ui::View& view, const std::string& name)
    {
        host->settle();
        EXPECT_TRUE(ui::snapshot(view, snapshotFile(name)));
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<store::Store> store;
};

// A menu row (type 5 unless given).
inline std::shared_ptr<OVMineRowObject> menuRow(const std::string& name, const std::string& picture,
                                                unsigned long type = 5)
{
    return std::make_shared<OVMineRowObject>(name, picture, type);
}

// How many statistics records are stored.
inline size_t storedRecordCount()
{
    return Statistics::findAll().size();
}

// The two phones of the pictures.
inline const std::vector<std::string>& phones()
{
    static const std::vector<std::string> modes = {"750x1334", "1242x2208"};
    return modes;
}

} // namespace minetest
