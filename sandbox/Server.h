#pragma once

#include "sandbox/Fault.h"
#include "sandbox/RequestRecord.h"
#include "sandbox/Roles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

// The publisher sandbox: one HTTP server on 127.0.0.1 that answers every host role
// under its prefix (Roles.h) from the sample content, serves media files with byte
// ranges, logs every request and applies the fault switches. Used in-process by
// tests and by the lanyu-sandbox program.
class Server {
public:
    struct Options {
        std::string contentDir; // sample content; empty: the sandbox/content folder of the source tree
        std::string mediaDir; // media made by scripts/make-media; empty: no media
        std::string logFile; // JSON lines of the request log; empty: memory only
        std::string host = "127.0.0.1";
    };

    Server();
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the content and starts listening; port 0 picks a free port.
    // Returns the port, or -1 with error() telling why.
    int start(int port = 0);
    // Stops listening and waits for the requests in flight (delays are cut short).
    void stop();
    bool isRunning() const;
    const std::string& error() const;

    int port() const;
    // "http://127.0.0.1:<port>", and the same followed by a role's prefix.
    std::string baseUrl() const;
    std::string baseUrl(Role role) const;

    // A line of the log file that is not a request: {"note": text}.
    void logNote(const std::string& text);

    // The request log, oldest first.
    std::vector<RequestRecord> requests() const;
    // The requests whose path below the role prefix is `path` (e.g. "api/homePageList").
    std::vector<RequestRecord> requests(Role role, const std::string& path) const;
    base::Value requestsValue() const;
    void clearRequests();
    // Waits (real time) until `count` requests match, or the time runs out.
    bool waitForRequests(const std::function<bool(const RequestRecord&)>& match, size_t count, double seconds);

    // Fault switches by whole sandbox path ("/api/api/homePageList"); a path ending
    // in "*" covers every path that starts with what comes before it.
    void setFault(const std::string& path, const Fault& fault);
    void clearFault(const std::string& path);
    void clearFaults();
    // Lets every reply held by a fault go on, now and until the next setFault().
    void releaseHeld();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace sandbox
