#pragma once

// A small HTTP(S) server on a free 127.0.0.1 port, run in the test process.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct SeenRequest {
    std::string method;
    std::string target; // path and raw query, as sent
    httplib::Headers headers;

    std::string header(const std::string& name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    bool hasHeader(const std::string& name) const { return headers.count(name) != 0; }
};

class TestServer {
public:
    // Plain HTTP, or HTTPS with the given certificate and key.
    explicit TestServer(X509* cert = nullptr, EVP_PKEY* key = nullptr)
    {
        if (cert && key) {
            m_server = std::make_unique<httplib::SSLServer>(cert, key);
            m_scheme = "https";
        } else {
            m_server = std::make_unique<httplib::Server>();
        }
        // One request per connection, so that stopping never waits on an idle keep-alive.
        m_server->set_keep_alive_max_count(1);
        // Requests are noted as they arrive (before any answer), answers once written.
        m_server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back({req.method, req.target, req.headers});
            return httplib::Server::HandlerResponse::Unhandled;
        });
        m_server->set_logger([this](const httplib::Request&, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_answered;
        });
    }

    ~TestServer() { stop(); }

    httplib::Server& http() { return *m_server; }

    // Starts serving; routes are registered before.
    void start()
    {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop()
    {
        release();
        if (m_thread.joinable()) {
            m_server->stop();
            m_thread.join();
        }
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const
    {
        return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // A handler that calls stall() hangs until release() (or 20 seconds).
    void stall()
    {
        std::unique_lock<std::mutex> lock(m_stallMutex);
        ++m_stalled;
        m_stallCond.notify_all();
        m_stallCond.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_stallMutex);
        m_released = true;
        m_stallCond.notify_all();
    }
    int stalledCount()
    {
        std::lock_guard<std::mutex> lock(m_stallMutex);
        return m_stalled;
    }

    // Requests received so far.
    std::vector<SeenRequest> seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    size_t seenCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen.size();
    }
    size_t answeredCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answered;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme = "http";
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<SeenRequest> m_seen;
    size_t m_answered = 0;
    std::mutex m_stallMutex;
    std::condition_variable m_stallCond;
    bool m_released = false;
    int m_stalled = 0;
};

} // namespace nettest
