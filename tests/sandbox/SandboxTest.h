#pragma once

#include "sandbox/Server.h"
#include "tests/support/TestEnv.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace sandboxtest {

// Bytes of a known pattern, so that any range of them can be checked.
inline std::string patternBytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + i / 256) & 0xff);
    return s;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A sandbox on a free port with the committed content, a media folder of its own
// (one 10000-byte "clip" and two live segments) and a request log file.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TempHome>();
        media = home->path() + "/media";
        logFile = home->path() + "/requests.log";
        clip = patternBytes(10000);
        writeFile(media + "/vod/clip2_350k.mp4", clip);
        writeFile(media + "/live/seg0.ts", patternBytes(188));
        writeFile(media + "/live/seg1.ts", patternBytes(188));
        sandbox::Server::Options options;
        options.mediaDir = media;
        options.logFile = logFile;
        server = std::make_unique<sandbox::Server>(options);
        port = server->start(0);
        ASSERT_GT(port, 0) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(20, 0);
    }

    void TearDown() override
    {
        client.reset();
        server.reset();
        home.reset();
    }

    std::unique_ptr<testsupport::TempHome> home;
    std::string media;
    std::string logFile;
    std::string clip;
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<httplib::Client> client;
    int port = 0;
};

} // namespace sandboxtest
