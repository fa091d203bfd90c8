#pragma once

// What the application's tests set up alike: a sandbox that every API host points at, the
// store, and where pictures go.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/api/ApiHosts.h"
#include "app/model/OrvelDB.h"
#include "platform/store/Store.h"
#include "sandbox/Server.h"

namespace testsupport {

// A sandbox on a free port with every API host pointing at it; null (and a failure) when it
// cannot start.
inline std::unique_ptr<sandbox::Server> startSandbox(const sandbox::Server::Options& options = {})
{
    auto server = std::make_unique<sandbox::Server>(options);
    if (server->start(0) <= 0) {
        ADD_FAILURE() << "the sandbox did not start: " << server->error();
        return nullptr;
    }
    ApiHosts::setSandboxBaseUrl(server->baseUrl());
    return server;
}

// Stops the sandbox and points the API hosts back at their own addresses.
inline void stopSandbox(std::unique_ptr<sandbox::Server>& server)
{
    server.reset();
    ApiHosts::setSandboxBaseUrl(std::nullopt);
}

// The application's store opened in the test's home; null (and a failure) when it cannot open.
inline std::shared_ptr<store::Store> openStore()
{
    std::string error;
    auto store = OrvelDB::open(&error);
    EXPECT_TRUE(store) << error;
    return store;
}

inline void closeStore(std::shared_ptr<store::Store>& store)
{
    store.reset();
    store::Store::closeDefault();
}

#ifdef LANYU_SNAPSHOT_DIR
// Where a test's picture goes (the folder is made when missing).
inline std::string snapshotFile(const std::string& name)
{
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}
#endif

} // namespace testsupport
