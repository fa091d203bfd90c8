#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/Statistics.h"
#include "app/search/OVSearchBaseController.h"
#include "app/shell/OVNavController.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/net/Task.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/AppRecords.h"
#include "tests/support/SandboxLogin.h"

using testsupport::snapshotFile;

// Action records of the id kept while offline (the statistics send them once online).
inline size_t storedActions(const std::string& id)
{
    const std::string field = "id=" + id + "$";
    size_t n = 0;
    for (const auto& row : Statistics::findAll())
        if (row->session().find("#action#") != std::string::npos && row->session().find(field) != std::string::npos)
            ++n;
    return n;
}

// A search screen as the start and results pages build on the base: it notes the hooks
// the base calls, in order, with their keywords.
class RecordingSearchPage : public OVSearchBaseController {
public:
    void changeCancleButtonTitle() override { ++titleChanges; }
    void cancleButtonActionEvent() override { calls.push_back("cancel"); }
    void showSearchResultVCByKeyWord(const std::string& keyword) override { hook("show " + keyword); }
    void requestSearchResultByKeyWord(const std::string& keyword) override { hook("request " + keyword); }
    void searchnBaseKeyBoardWillShow() override { keyboard.push_back("show"); }
    void searchnBaseKeyBoardChangeFrame() override { keyboard.push_back("change"); }
    void searchnBaseKeyBoardWillHidden() override { keyboard.push_back("hide"); }

    void hook(const std::string& call)
    {
        calls.push_back(call);
        if (onHook)
            onHook();
    }

    int titleChanges = 0;
    std::vector<std::string> calls;
    std::vector<std::string> keyboard;
    std::function<void()> onHook;
};

// A screen that answers only the one hook the base requires.
class BareSearchPage : public OVSearchBaseController {
public:
    void changeCancleButtonTitle() override { ++titleChanges; }
    int titleChanges = 0;
};

// A search screen on a headless phone (750×1334 unless a test picks another), in its
// navigation controller, on a sandbox that every host role points at, network up.
class SearchTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
        state->reachability = net::Reachability::forInternet();
        setOnline(true);
        ui::Keyboard::shared().reset();
    }

    void TearDown() override
    {
        nav.reset();
        host.reset();
        ui::Keyboard::shared().reset();
        ui::TopMessage::reset();
        testsupport::stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        CellsTest::TearDown();
    }

    void setOnline(bool online)
    {
        net::Reachability::setOverride(online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
        state->networkStatus = online ? 2 : 0;
    }

    // The screen as the root of a navigation controller in a fresh window, laid out.
    template <class Page = RecordingSearchPage> std::shared_ptr<Page> show(const std::string& mode = "750x1334")
    {
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        auto page = ui::ViewController::make<Page>();
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        return page;
    }

    // Types into the page's search bar (which takes the keyboard first).
    void type(OVSearchBaseController& page, const std::string& text)
    {
        if (!page.searchBar()->textField()->isFirstResponder())
            page.searchBar()->becomeFirstResponder();
        host->typeText(text);
    }

    // Runs the loop until the page's suggestion request has been answered.
    bool waitForSuggestions(OVSearchBaseController& page)
    {
        auto task = page.searchTask();
        return task && waitFor([&] {
                   host->settle();
                   return task->state() == net::Task::State::Completed && page.keyMatchArray().has_value();
               });
    }

    std::vector<std::string> suggestRequests()
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, "api/suggest"))
            out.push_back(r.param("q"));
        return out;
    }

    // The texts of the suggestion rows on screen.
    static std::vector<std::string> listedRows(OVSearchBaseController& page)
    {
        std::vector<std::string> rows;
        auto table = page.keyMatchTableView();
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i)
            rows.push_back((*page.keyMatchArray())[size_t(i)]);
        return rows;
    }

    // Runs the loop, the manual clock in small steps, until the condition holds.
    bool until(const std::function<bool()>& pred, double clockSeconds = 10)
    {
        return runUntil(pred, clockSeconds, [this] { host->settle(); });
    }
    // Lets replies on their way arrive.
    void drain()
    {
        until([] { return false; }, 0.5);
    }

    // Action records of the id, kept or already sent.
    size_t actions(const std::string& id) { return testsupport::statRecords(server.get(), "action", "id=" + id + "$"); }

    // Signs the sandbox's phone account in.
    void signIn()
    {
        testsupport::signInSandboxPhone([this](const auto& pred) { return until(pred); });
    }

    // The banner shown now, taken away so the next one shows; "" when none.
    static std::string notice() { return testsupport::takeNotice(); }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVNavController> nav;
};
