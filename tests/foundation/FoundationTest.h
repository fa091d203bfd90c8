/*
 * Base fixture for the foundation tests. SetUp runs the app-level setup first, then puts every
 * global that DeviceInfo and its helpers read into a known state. TearDown clears the current
 * state, the contexts, the override and the settings before the app-level teardown, so no test
 * sees another's leftovers.
 */
#pragma once

#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/PlayContext.h"
#include "app/foundation/TelephonyNetworkInfo.h"
#include "app/foundation/VideoAdContext.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestEnv.h"

// A fresh home, the manual clock (2023-11-15 06:13:20 in Asia/Shanghai), a 750×1334
// phone without SIM or radio, no reachability override and a fresh state holder.
class FoundationTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        TelephonyNetworkInfo::setMachineTelephony(std::nullopt, std::nullopt);
        net::Reachability::setOverride(std::nullopt);
        DeviceInfo::resetIdentifierSources();
        DeviceInfo::setLoginUserIdSource(nullptr);
        // A new holder for each test. It is kept in state so tests can inspect the fields the
        // getters fill, such as networkInfo and reachability.
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        PlayContext::setCurrent(nullptr);
        VideoAdContext::setCurrent(nullptr);
    }

    void TearDown() override
    {
        AppState::setCurrent(nullptr);
        PlayContext::setCurrent(nullptr);
        VideoAdContext::setCurrent(nullptr);
        net::Reachability::setOverride(std::nullopt);
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    base::Settings& settings() { return base::Settings::standard(); }

    std::shared_ptr<AppState> state;
};
