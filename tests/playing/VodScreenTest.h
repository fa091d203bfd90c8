#pragma once

#include <functional>
#include <memory>

#include "app/shell/AppDelegate.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Server.h"
#include "tests/player/PlayerTest.h"
#include "tests/support/AppServices.h"

// The player's test set-up with the application delegate on Wi-Fi, for the detail page's
// tests; startSandbox() points the API hosts at a sandbox of the test's own.
class VodScreenTest : public playertest::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        app = std::make_shared<AppDelegate>();
        app->autoLayoutSize = state->autoLayoutSize;
        app->reachability = state->reachability;
        app->networkStatus = 2;
        AppState::setCurrent(app);
    }

    void TearDown() override
    {
        ui::TopMessage::reset();
        if (server)
            testsupport::stopSandbox(server);
        app.reset();
        PlayerTest::TearDown();
    }

    void startSandbox() { ASSERT_TRUE(server = testsupport::startSandbox()); }

    std::shared_ptr<AppDelegate> app;
    std::unique_ptr<sandbox::Server> server;
};
