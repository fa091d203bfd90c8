#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mediatest {

// An HTTP server on 127.0.0.1 (a free port) serving the files of one folder, with
// byte ranges. A file can be cut: after that many bytes the server sends nothing
// more and holds the connection open, as a stalled network does.
class TestServer {
public:
    explicit TestServer(std::string root);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const;
    std::string url(const std::string& path) const;
    void cutAfter(const std::string& path, size_t bytes);
    // When each request for the path came, in seconds since the server started.
    std::vector<double> requestTimes(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace mediatest
