#pragma once

#include "platform/net/Reachability.h"
#include "platform/net/Session.h"
#include "tests/net/TestServer.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nettest {

// 1000 bytes that differ from position to position, so a misplaced range shows.
inline std::string patternBody(size_t size = 1000)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return body;
}

struct Reply {
    net::Response response;
    std::optional<net::Error> error;
    int calls = 0;
};

// A fresh home, a manual clock and a test server with the routes the net tests use.
class NetTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addRoutes(server.http());
        server.start();
    }

    void TearDown() override
    {
        server.stop();
        net::Reachability::setOverride(std::nullopt);
        AppTest::TearDown();
    }

    void addRoutes(httplib::Server& http);

    // Sends and waits for the completion on the main queue.
    std::shared_ptr<Reply> run(net::Session& session, net::Request request)
    {
        auto reply = std::make_shared<Reply>();
        session.send(std::move(request), [reply](const net::Response& r, const std::optional<net::Error>& e) {
            reply->response = r;
            reply->error = e;
            ++reply->calls;
        });
        EXPECT_TRUE(waitFor([&] { return reply->calls > 0; }));
        return reply;
    }

    size_t tmpFileCount() const
    {
        size_t n = 0;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(home->path() + "/tmp", ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

    TestServer server;
};

} // namespace nettest
