#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "sandbox/Server.h"
#include "tests/player/PlayerTest.h"
#include "tests/support/RealMedia.h"

namespace playertest {

// The player's set-up on the real decoder with silent audio, and a sandbox serving the
// clips a test makes under mediaDir/vod.
class RealMediaPlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        testsupport::useRealMediaSilently();
        mediaDir = home->path() + "/sandbox-media";
        std::filesystem::create_directories(mediaDir + "/vod");
    }

    void TearDown() override
    {
        players.clear();
        server.reset();
        PlayerTest::TearDown();
    }

    // Once the clips are made.
    void startMediaSandbox()
    {
        sandbox::Server::Options options;
        options.mediaDir = mediaDir;
        server = std::make_unique<sandbox::Server>(options);
        ASSERT_GT(server->start(0), 0) << server->error();
    }

    // Moves the clock in small steps while the decoder works in real time.
    bool playUntil(const std::function<bool()>& pred, double clockSeconds)
    {
        for (double t = 0; t < clockSeconds; t += 0.1) {
            if (waitFor(pred, 0.02))
                return true;
            advance(0.1);
        }
        return pred();
    }

    std::string mediaDir;
    std::unique_ptr<sandbox::Server> server;
};

} // namespace playertest
