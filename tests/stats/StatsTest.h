#pragma once

#include "app/foundation/PlayContext.h"
#include "app/model/Statistics.h"
#include "app/stats/LogStatistics.h"
#include "platform/net/Reachability.h"
#include "tests/api/ApiTest.h"
#include "tests/support/AppRecords.h"

#include <string>
#include <vector>

namespace statstest {

// "2023-11-14 22:13:20 UTC" of the manual clock, in Shanghai.
inline const std::string kTime = "2023-11-15+06:13:20";

// An open store, a sandbox, a reachability switch, a play context and fresh
// process-wide statistics values.
class StatsTest : public apitest::ApiStoreTest {
protected:
    void SetUp() override
    {
        ApiStoreTest::SetUp();
        state->reachability = net::Reachability::forInternet();
        setOnline(true);
        play = std::make_shared<PlayContext>();
        PlayContext::setCurrent(play);
        LogStatistics::launchAppType = 0;
        LogStatistics::launchAppID.clear();
        LogStatistics::startAppTime = LogStatistics::endAppTime = LogStatistics::totalPlayTime = 0;
        LogStatistics::startNewsSDKTime = LogStatistics::endNewsSDKTime = 0;
    }

    void TearDown() override
    {
        // Reports still on their way are answered before the store goes.
        EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
        PlayContext::setCurrent(nullptr);
        net::Reachability::setOverride(std::nullopt);
        ApiStoreTest::TearDown();
    }

    void setOnline(bool online)
    {
        net::Reachability::setOverride(online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // The stored rows as "method|network|session", in store order.
    static std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll())
            out.push_back(row->method() + "|" + row->network() + "|" + row->session());
        return out;
    }

    // The one record a call stores while offline.
    std::string storedRecord(const std::function<void()>& call)
    {
        for (const auto& row : Statistics::findAll())
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
        setOnline(false);
        call();
        auto stored = Statistics::findAll();
        EXPECT_EQ(stored.size(), 1u);
        return stored.empty() ? "" : stored.front()->session();
    }

    // Waits until the sandbox has answered `count` requests of a path and the client
    // has handled the answers.
    void waitAnswered(sandbox::Role role, const std::string& path, size_t count = 1)
    {
        EXPECT_TRUE(waitFor([&] {
            size_t answered = 0;
            for (const auto& r : seen(role, path))
                answered += r.status != 0;
            return answered >= count;
        })) << path;
        EXPECT_TRUE(waitFor(testsupport::reportsAnswered)) << path;
    }

    // The "session" texts that reached a path, in arrival order.
    std::vector<std::string> sessions(sandbox::Role role, const std::string& path = "appsta.js") const
    {
        std::vector<std::string> out;
        for (const auto& r : seen(role, path))
            out.push_back(r.method == "POST" ? formValue(r, "session") : r.param("session"));
        return out;
    }

    static std::string formValue(const sandbox::RequestRecord& r, const std::string& key)
    {
        for (const auto& [k, v] : r.form)
            if (k == key)
                return v;
        return "";
    }

    std::shared_ptr<PlayContext> play;
};

} // namespace statstest
