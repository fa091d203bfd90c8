#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OrvelDB.h"
#include "app/model/Statistics.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

// A fresh home with an open store, the manual clock, Wi-Fi, a 750×1334 phone with its
// layout table, and (where a test asks for it) the sandbox behind every API host.
class LiveTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        state->reachability = net::Reachability::forInternet();
        setOnline(true);
        useProfile("750x1334");
        std::string error;
        store = OrvelDB::open(&error);
        ASSERT_TRUE(store) << error;
    }

    void TearDown() override
    {
        base::RunLoop::main().reset();
        testsupport::stopSandbox(server);
        store.reset();
        store::Store::closeDefault();
        net::Reachability::setOverride(std::nullopt);
        AppState::setCurrent(nullptr);
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode)
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }

    static void setOnline(bool online)
    {
        net::Reachability::setOverride(online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // The sandbox, with the manual clock moved to the real time so that the sandbox's
    // dates (made on the real clock) are today's for the app; with `pictures`, it serves the
    // channels' and recommendations' pictures.
    void startSandbox(bool pictures = false)
    {
        server = pictures ? testsupport::startSandboxWithPictures(home->path() + "/sandbox-media")
                          : testsupport::startSandbox();
        ASSERT_TRUE(server);
        clock->setNow(base::RealClock().now());
    }

    // The day-bill requests the sandbox saw, as "channelId/day".
    std::vector<std::string> billRequests() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, "api/liveInfo"))
            out.push_back(r.param("channelId") + "/" + r.param("day"));
        return out;
    }

    // The action ids of the statistics records stored since the last call (the rows go).
    static std::vector<std::string> actions()
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll()) {
            const std::string session = row->session();
            const auto at = session.find("#action#id=");
            if (at != std::string::npos) {
                const auto from = at + 11;
                out.push_back(session.substr(from, session.find('$', from) - from));
            }
            OrvelDB::context().deleteObject(row);
        }
        OrvelDB::save();
        return out;
    }

    static double key(const char* name) { return OrvelLayoutSize::sizeForKey(name); }

    // Stored channels and recommendations.
    static std::shared_ptr<OVLiveChannelInfo> channel(const std::string& id, const std::string& name, int index)
    {
        auto row = OrvelDB::context().create<OVLiveChannelInfo>(OVLiveChannelInfo::kEntityName);
        row->setChannelId(id);
        row->setCName(name);
        row->setLiveIndex(index);
        return row;
    }
    static std::shared_ptr<OVLiveRecommendInfo> recommendation(const std::string& name, const std::string& title,
                                                               const std::string& date, const std::string& status,
                                                               int lines = 1)
    {
        auto row = OrvelDB::context().create<OVLiveRecommendInfo>(OVLiveRecommendInfo::kEntityName);
        row->setChannelName(name);
        row->setTitle(title);
        row->setChannelDate(date);
        row->setStatus(status);
        row->setLines(lines);
        return row;
    }

    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;
    std::unique_ptr<sandbox::Server> server;
};

// The same with fixed text metrics: a Latin character half the font size wide, a Chinese
// one the whole size.
class LiveFixedTextTest : public LiveTest {
protected:
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};
