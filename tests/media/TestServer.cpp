#include "tests/media/TestServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace mediatest {

struct TestServer::Impl {
    std::string root;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable cv;
    bool stopping = false;
    // Bytes to send per path before holding; read when a request arrives, so a cut affects only
    // later requests.
    std::map<std::string, size_t> cuts;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::map<std::string, std::vector<double>> requests;
};

TestServer::TestServer(std::string root)
    : m(std::make_unique<Impl>())
{
    m->root = std::move(root);
    Impl* impl = m.get();
    // The capture drops the leading slash, so log and cut keys are paths as passed to url().
    m->server.Get(R"(/(.+))", [impl](const httplib::Request& req, httplib::Response& res) {
        std::string path = req.matches[1];
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            // The time is logged before any check, so refused and missing paths are counted too.
            impl->requests[path].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - impl->started).count());
        }
        if (path.find("..") != std::string::npos) {
            res.status = 403;
            return;
        }
        std::ifstream in(impl->root + "/" + path, std::ios::binary);
        if (!in) {
            res.status = 404;
            return;
        }
        std::stringstream buf;
        buf << in.rdbuf();
        // Shared so the provider, which runs after the handler returns, keeps the body alive.
        auto body = std::make_shared<std::string>(buf.str());
        size_t cut = body->size();
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            if (auto it = impl->cuts.find(path); it != impl->cuts.end())
                cut = std::min(cut, it->second);
        }
        std::string type =
            path.size() > 5 && path.substr(path.size() - 5) == ".m3u8" ? "application/vnd.apple.mpegurl" : "video/mp4";
        res.set_content_provider(body->size(), type,
                                 [impl, body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // Example: a 1000-byte file cut at 400, asked for 0..999,
                                     // sends 400 bytes, then waits until stopping and returns
                                     // false to end the response.
                                     size_t end = std::min(offset + length, cut);
                                     if (offset < end)
                                         sink.write(body->data() + offset, end - offset);
                                     if (end < offset + length) {
                                         // the rest never comes; hold the line until the server stops
                                         std::unique_lock<std::mutex> lock(impl->mutex);
                                         impl->cv.wait(lock, [impl] { return impl->stopping; });
                                         return false;
                                     }
                                     return true;
                                 });
    });
    m->port = m->server.bind_to_any_port("127.0.0.1");
    m->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    while (!m->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer()
{
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        m->stopping = true;
    }
    // Waking held providers before stop() lets their threads return.
    m->cv.notify_all();
    m->server.stop();
    if (m->thread.joinable())
        m->thread.join();
}

int TestServer::port() const
{
    return m->port;
}

std::string TestServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m->port) + "/" + path;
}

std::vector<double> TestServer::requestTimes(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m->mutex);
    auto it = m->requests.find(path);
    return it == m->requests.end() ? std::vector<double>{} : it->second;
}

void TestServer::cutAfter(const std::string& path, size_t bytes)
{
    std::lock_guard<std::mutex> lock(m->mutex);
    m->cuts[path] = bytes;
}

} // namespace mediatest
