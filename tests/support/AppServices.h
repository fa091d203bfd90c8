#pragma once

// What the application's tests set up alike: a sandbox that every API host points at, the
// store, and where pictures go.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/model/OrvelDB.h"
#include "platform/store/Store.h"
#include "sandbox/Server.h"
#include "tests/support/Ffmpeg.h"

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

// The pictures that the live and self-media sample content names, made with ffmpeg's test
// pattern under `mediaDir`/pic (./run serves those of scripts/make-media): h01-h06.jpg,
// s01-s06.png, scene01-scene12.jpg and p01-p12.jpg, each a turn further round the hues than the
// one before; true when made.
inline bool makeSamplePictures(const std::string& mediaDir)
{
    const std::string pic = mediaDir + "/pic/";
    if (std::filesystem::is_regular_file(pic + "p12.jpg"))
        return true; // made for an earlier sandbox of this home
    std::filesystem::create_directories(pic);
    std::vector<std::string> args = {"-filter_complex",
                                     "testsrc2=s=120x120:r=1,hue=h=t*60[h];testsrc2=s=490x490:r=1,hue=h=t*60[s];"
                                     "testsrc2=s=640x360:r=1,hue=h=t*30[c];"
                                     "testsrc2=s=640x360:r=1,hue=h=t*30+15,hflip[p]"};
    const struct {
        const char *stream, *count, *names;
    } families[] = {{"[h]", "6", "h%02d.jpg"},
                    {"[s]", "6", "s%02d.png"},
                    {"[c]", "12", "scene%02d.jpg"},
                    {"[p]", "12", "p%02d.jpg"}};
    for (const auto& f : families)
        args.insert(args.end(), {"-map", f.stream, "-frames:v", f.count, "-start_number", "1", pic + f.names});
    return ffmpeg(std::move(args));
}

// A sandbox as above that serves those pictures, made under `mediaDir`.
inline std::unique_ptr<sandbox::Server> startSandboxWithPictures(const std::string& mediaDir)
{
    if (!makeSamplePictures(mediaDir)) {
        ADD_FAILURE() << "ffmpeg made no pictures in " << mediaDir;
        return nullptr;
    }
    sandbox::Server::Options options;
    options.mediaDir = mediaDir;
    return startSandbox(options);
}

// The sandbox's answers to picture requests (under /media/pic/): how many it was asked for,
// and the addresses it answered with no picture. Read once the pictures have arrived or failed.
struct PictureRequests {
    size_t asked = 0;
    std::vector<std::string> notServed;
};

inline PictureRequests pictureRequests(const sandbox::Server& server)
{
    PictureRequests r;
    for (const auto& request : server.requests()) {
        if (request.target.rfind("/media/pic/", 0) != 0)
            continue;
        ++r.asked;
        if (request.status != 200)
            r.notServed.push_back(request.target + " " + std::to_string(request.status));
    }
    return r;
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
