#pragma once

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkDelegate.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/net/Task.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apitest {

// Records what the API client asks of the application.
struct RecordingDelegate : CommonNetworkDelegate {
    std::vector<std::string> calls;
    std::optional<double> timeDifference;
    std::optional<bool> inReview;
    std::vector<std::pair<base::Value, bool>> savedSkins;

    void setTimeDifference(double seconds) override
    {
        timeDifference = seconds;
        calls.push_back("setTimeDifference");
    }
    void setIsInReview(bool review) override
    {
        inReview = review;
        calls.push_back(review ? "setIsInReview:YES" : "setIsInReview:NO");
    }
    void setUpLoadTimes(int64_t times) override { calls.push_back("setUpLoadTimes:" + std::to_string(times)); }
    void checkUpdateAndLaunchRequestStatus() override { calls.push_back("checkUpdateAndLaunchRequestStatus"); }
    void addSearchItemsArray() override { calls.push_back("addSearchItemsArray"); }
    std::shared_ptr<OVTabbarUpdate> saveTabbarUpdate(const base::Value& tarbar, bool isOnline) override
    {
        savedSkins.emplace_back(tarbar, isOnline);
        calls.push_back(isOnline ? "saveTabbarUpdate:online" : "saveTabbarUpdate:offline");
        return nullptr;
    }
    void requestWeMediaTypeList() override { calls.push_back("requestWeMediaTypeList"); }
    void upLoadUserInfo() override { calls.push_back("upLoadUserInfo"); }

    size_t count(const std::string& call) const
    {
        size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

// The ways a reply can go wrong, switched on in the sandbox for one path.
enum class Outcome { Good, WrongShape, EmptyObject, Malformed, Status500, Timeout };

inline const char* outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Good: return "good";
    case Outcome::WrongShape: return "wrong shape";
    case Outcome::EmptyObject: return "{}";
    case Outcome::Malformed: return "malformed JSON";
    case Outcome::Status500: return "500";
    case Outcome::Timeout: return "time-out";
    }
    return "?";
}

// A fresh home and manual clock, an in-process sandbox on a free port with every host
// role pointed at it, and a delegate that records what the client asks of the app.
class ApiTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
        delegate = std::make_shared<RecordingDelegate>();
        CommonNetwork::setDelegate(delegate);
    }

    void TearDown() override
    {
        testsupport::stopSandbox(server);
        CommonNetwork::setDelegate(nullptr);
        CommonNetwork::setTimeoutScale(1);
        AppTest::TearDown();
    }

    // Makes the next replies of a sandbox path go wrong in the given way. A time-out
    // holds the reply for 2 s while every client time-out is cut to a fiftieth.
    void applyOutcome(const std::string& sandboxPath, Outcome outcome, const std::string& wrongShape = "[]")
    {
        sandbox::Fault fault;
        switch (outcome) {
        case Outcome::Good: return;
        case Outcome::WrongShape: fault.body = wrongShape; break;
        case Outcome::EmptyObject: fault.body = "{}"; break;
        case Outcome::Malformed: fault.malformedJson = true; break;
        case Outcome::Status500: fault.status = 500; break;
        case Outcome::Timeout:
            fault.delay = 2;
            CommonNetwork::setTimeoutScale(0.02);
            break;
        }
        server->setFault(sandboxPath, fault);
    }

    // Runs the main loop until the task's completion has been handled.
    bool waitForTask(const std::shared_ptr<net::Task>& task)
    {
        return task && waitFor([&] { return task->state() == net::Task::State::Completed; });
    }

    std::vector<sandbox::RequestRecord> seen(sandbox::Role role, const std::string& path) const
    {
        return server->requests(role, path);
    }

    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<RecordingDelegate> delegate;
};

// ApiTest with an empty "orvelDB.sqlite" open, for requests whose replies are stored:
// a 750×1334 phone with its layout table and fixed text metrics (row line counts).
class ApiStoreTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        measurer = std::make_unique<ui::ScopedTextMeasurer>(std::make_shared<ui::FixedTextMeasurer>());
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
        ASSERT_TRUE(store = testsupport::openStore());
    }

    void TearDown() override
    {
        testsupport::closeStore(store);
        DeviceInfo::setLoginUserIdSource(nullptr);
        AppState::setCurrent(nullptr);
        base::Settings::standard().reset();
        measurer.reset();
        ApiTest::TearDown();
    }

    std::unique_ptr<ui::ScopedTextMeasurer> measurer;
    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;
};

// The query pairs of a request as "k=v&k=v" in the order sent (values as sent, decoded).
inline std::string queryText(const sandbox::RequestRecord& record)
{
    std::string text;
    for (const auto& [k, v] : record.query) {
        if (!text.empty())
            text += "&";
        text += k + "=" + v;
    }
    return text;
}

} // namespace apitest
