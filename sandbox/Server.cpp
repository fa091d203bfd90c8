/*
 * Runs the sandbox as an HTTP server on the httplib library. Each request outside the control
 * prefix becomes a RequestRecord: its role comes from the first path segment, it is matched
 * against the fault switches, appended to the in-memory log and answered from media files, web
 * pages or the role endpoints. A matching fault may then hold, delay, replace, truncate, cut or
 * throttle the reply. Records are guarded by logMutex, faults by faultMutex, and the stop and
 * release flags by stopMutex; stopChanged wakes held and delayed replies so stop() can finish.
 */
#include "sandbox/Server.h"
#include "platform/base/Json.h"

#include "platform/base/Log.h"
#include "platform/base/UrlCoding.h"
#include "sandbox/Content.h"
#include "sandbox/Endpoints.h"
#include "sandbox/Media.h"

#include <httplib.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef LANYU_SANDBOX_CONTENT_DIR
#define LANYU_SANDBOX_CONTENT_DIR "sandbox/content"
#endif

namespace sandbox {

namespace {

// roleInfo indexes kRoles by the enum value, so the table needs one entry per enumerator up to the
// last one, Feedback.
static_assert(kRoles.size() == static_cast<size_t>(Role::Feedback) + 1);

// Length of each segment in the playlists that livePlaylist builds.
constexpr double kLiveSegmentSeconds = 2.0;
// When the in-memory log reaches this size, handle drops the oldest tenth (10000 records) before
// appending.
constexpr size_t kMaxRecords = 100000;

double serverNowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A '%' is decoded only when two hex digits follow it, so "%41" gives "A" while "%4" or "%zz" stay
// as written. With plusIsSpace, a literal '+' becomes a space, but "%2B" still decodes to '+'.
std::string percentDecode(const std::string& s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%' && i + 2 < s.size()) {
            int hi = base::hexDigitValue(s[i + 1]);
            int lo = base::hexDigitValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

// Splits on '&' and then on the first '=' of each part. For example, "a=1&&b&k=x=y" gives
// ("a","1"), ("b",""), ("k","x=y"); empty parts, such as those from "&&" or a trailing "&", are
// skipped.
RequestRecord::Pairs parsePairs(const std::string& text)
{
    RequestRecord::Pairs pairs;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string part = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!part.empty()) {
            size_t eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(percentDecode(part, true), "");
            else
                pairs.emplace_back(percentDecode(part.substr(0, eq), true), percentDecode(part.substr(eq + 1), true));
        }
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return pairs;
}

bool startsWith(const std::string& s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// An unlisted status still gets a page, with the reason "Error", so 418 shows "418 Error".
std::string statusPage(int status)
{
    std::string reason;
    switch (status) {
    case 400: reason = "Bad Request"; break;
    case 403: reason = "Forbidden"; break;
    case 404: reason = "Not Found"; break;
    case 416: reason = "Range Not Satisfiable"; break;
    case 500: reason = "Internal Server Error"; break;
    case 502: reason = "Bad Gateway"; break;
    case 503: reason = "Service Unavailable"; break;
    case 504: reason = "Gateway Timeout"; break;
    default: reason = "Error"; break;
    }
    return "<html><head><title>" + std::to_string(status) + " " + reason + "</title></head><body><h1>"
        + std::to_string(status) + " " + reason + "</h1></body></html>";
}

// An HTTP date ("Tue, 15 Nov 1994 08:12:31 GMT").
std::string httpDate(time_t when)
{
    // The same string serves as Last-Modified and as one of the values If-Range is compared
    // against, so both must come from this function.
    struct tm parts { };
    gmtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// A body to send: text in memory, or a byte span of a file.
struct Body {
    // Used when isFile is false; otherwise file, offset and length name the span to send, and
    // size() follows that choice.
    std::string text;
    std::string file;
    uint64_t offset = 0;
    uint64_t length = 0;
    bool isFile = false;
    // Sent at most this fast (0: at once), in pieces of `piece` bytes, waiting with `pause`.
    int64_t bytesPerSecond = 0;
    // 64 KiB by default; handle makes it smaller when a throttle is set, so that pauses come more
    // often.
    uint64_t piece = 64 * 1024;
    std::function<void(double)> pause;
    uint64_t size() const { return isFile ? length : text.size(); }
};

} // namespace

// State behind one Server. handle runs on the library's worker threads while tests call the public
// methods from their own threads, so every field they share has its own lock.
struct Server::Impl {
    Options options;
    Content content;
    Endpoints endpoints;
    State state;

    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = -1;
    std::string error;
    // Atomic because isRunning and port() read it from other threads while start and stop write
    // it.
    std::atomic<bool> running{false};

    mutable std::mutex logMutex;
    std::condition_variable logChanged;
    // Shared pointers let handle and finish keep updating a record after it is listed, even if
    // trimming has already dropped it from the list.
    std::vector<std::shared_ptr<RequestRecord>> records;
    std::ofstream logFile;

    std::mutex faultMutex;
    std::vector<std::pair<std::string, Fault>> faults;

    std::mutex stopMutex;
    std::condition_variable stopChanged;
    bool stopping = false;
    // Guarded by stopMutex. waitForRelease wakes on it, or on stopping.
    bool heldReleased = false; // set by releaseHeld(), cleared by the next setFault()

    void handle(const httplib::Request& req, httplib::Response& res);
    void control(const httplib::Request& req, httplib::Response& res);
    std::optional<Fault> takeFault(const std::string& path);
    void wait(double seconds);
    void waitForRelease();
    void finish(const std::shared_ptr<RequestRecord>& rec, int status);
    Reply answer(const RequestRecord& rec, const std::string& remoteAddr, const std::string& base);
    std::string baseUrl() const { return "http://" + options.host + ":" + std::to_string(port); }
};

Server::Server()
    : Server(Options{})
{
}

// Only fills in defaults here; content is loaded from contentDir at each start.
Server::Server(Options options)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->options = std::move(options);
    if (m_impl->options.contentDir.empty())
        m_impl->options.contentDir = LANYU_SANDBOX_CONTENT_DIR;
    if (m_impl->options.host.empty())
        m_impl->options.host = "127.0.0.1";
    addAllEndpoints(m_impl->endpoints);
}

Server::~Server()
{
    stop();
}

// Returns the current port when already running. Otherwise it loads the content (a failure leaves
// its text in error), truncates the log file, and clears stopping, which a previous stop() left
// set and which would otherwise end every wait at once.
int Server::start(int port)
{
    auto& d = *m_impl;
    if (d.running)
        return d.port;
    d.error.clear();
    if (!d.content.load(d.options.contentDir, d.error))
        return -1;
    if (!d.options.logFile.empty()) {
        d.logFile.open(d.options.logFile, std::ios::out | std::ios::trunc);
        if (!d.logFile) {
            d.error = "cannot write the request log " + d.options.logFile;
            return -1;
        }
    }
    {
        std::lock_guard lock(d.stopMutex);
        d.stopping = false;
    }
    d.http = std::make_unique<httplib::Server>();
    // Delayed and stalled replies hold a worker each; leave room for the rest.
    d.http->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // An idle keep-alive connection gives its worker back after 2 seconds.
    d.http->set_keep_alive_timeout(2);
    auto handler = [&d](const httplib::Request& req, httplib::Response& res) { d.handle(req, res); };
    // Every method and path goes to handle, which does its own routing.
    d.http->Get(".*", handler);
    d.http->Post(".*", handler);
    d.http->Put(".*", handler);
    d.http->Delete(".*", handler);
    d.http->Patch(".*", handler);
    d.http->Options(".*", handler);
    // The HTTP library refuses a Range header whose unit is not written "bytes" in
    // lower case before any route runs; answer those requests here like any other.
    d.http->set_error_handler(
        httplib::Server::HandlerWithResponse([&d](const httplib::Request& req, httplib::Response& res) {
            // These conditions pick out the library's own 416 rejection. A 416 that handle
            // produces also has an empty body but carries Content-Range, so it is not handled a
            // second time.
            if (res.status == 416 && res.body.empty() && !res.has_header("Content-Range") && req.has_header("Range")) {
                // Starts from a blank response, so nothing of the library's rejection stays in the
                // reply.
                res = httplib::Response();
                d.handle(req, res);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }));

    // With port 0 the library picks a free port and returns it; a non-positive result means the
    // bind failed.
    int bound = -1;
    if (port == 0)
        bound = d.http->bind_to_any_port(d.options.host);
    else if (d.http->bind_to_port(d.options.host, port))
        bound = port;
    // The log file was already opened and truncated above, so it is closed again on failure.
    if (bound <= 0) {
        d.error = "cannot listen on " + d.options.host + ":" + std::to_string(port);
        d.http.reset();
        // (a later start opens the log again)
        if (d.logFile.is_open())
            d.logFile.close();
        return -1;
    }
    d.port = bound;
    d.running = true;
    // The thread clears this flag when listen returns, so the polling below also ends if the
    // accept loop never starts.
    auto listening = std::make_shared<std::atomic<bool>>(true);
    d.thread = std::thread([&d, listening] {
        d.http->listen_after_bind();
        *listening = false;
    });
    // The library's stop() does nothing until its accept loop runs; wait for it so
    // that a stop right after the start cannot be lost.
    while (!d.http->is_running() && *listening)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // listen returned before the library reported that it was running; the thread is joined and
    // the server dropped, as if nothing started.
    if (!*listening) {
        d.thread.join();
        d.http.reset();
        d.running = false;
        d.error = "the server stopped at once";
        return -1;
    }
    return d.port;
}

// stopping is set and announced before the library's stop. Handlers sleeping in wait or
// waitForRelease then return, and their workers can be joined. The log file is closed under
// logMutex so that a finish running at the same time never writes to a closed stream.
void Server::stop()
{
    auto& d = *m_impl;
    if (!d.running)
        return;
    {
        std::lock_guard lock(d.stopMutex);
        d.stopping = true;
    }
    d.stopChanged.notify_all();
    d.http->stop();
    if (d.thread.joinable())
        d.thread.join();
    d.http.reset();
    d.running = false;
    std::lock_guard lock(d.logMutex);
    if (d.logFile.is_open())
        d.logFile.close();
}

bool Server::isRunning() const
{
    return m_impl->running;
}

const std::string& Server::error() const
{
    return m_impl->error;
}

int Server::port() const
{
    // -1 whenever the server is not running, even after a successful earlier start.
    return m_impl->running ? m_impl->port : -1;
}

std::string Server::baseUrl() const
{
    return m_impl->baseUrl();
}

std::string Server::baseUrl(Role role) const
{
    return roleBaseUrl(baseUrl(), role);
}

std::vector<RequestRecord> Server::requests() const
{
    std::lock_guard lock(m_impl->logMutex);
    std::vector<RequestRecord> out;
    out.reserve(m_impl->records.size());
    for (const auto& r : m_impl->records)
        out.push_back(*r);
    return out;
}

// Compares the logged role name and the path below the prefix exactly; ("api/homePageList", Api)
// matches a request to "/api/api/homePageList".
std::vector<RequestRecord> Server::requests(Role role, const std::string& path) const
{
    std::lock_guard lock(m_impl->logMutex);
    std::vector<RequestRecord> out;
    for (const auto& r : m_impl->records) {
        if (r->role == roleName(role) && r->path == path)
            out.push_back(*r);
    }
    return out;
}

// Built from records that are not redacted, unlike the list the control endpoint returns.
base::Value Server::requestsValue() const
{
    base::Value arr = base::Value::array();
    for (const auto& r : requests())
        arr.push_back(r.toValue());
    return arr;
}

// Empties only the in-memory list; lines already in the log file stay.
void Server::clearRequests()
{
    std::lock_guard lock(m_impl->logMutex);
    m_impl->records.clear();
}

// handle notifies logChanged after each append, and the predicate then counts matches over the
// whole in-memory list, including records from before the call. It returns false at the deadline.
// match runs with logMutex held, so it must not call methods that take that lock.
bool Server::waitForRequests(const std::function<bool(const RequestRecord&)>& match, size_t count, double seconds)
{
    auto& d = *m_impl;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock lock(d.logMutex);
    return d.logChanged.wait_until(lock, deadline, [&] {
        size_t n = 0;
        for (const auto& r : d.records) {
            if (match(*r))
                ++n;
        }
        return n >= count;
    });
}

// Adding a held fault clears heldReleased, so an earlier releaseHeld does not let the new fault
// through at once. A fault for a path already present replaces it in place and keeps its position
// in the match order.
void Server::setFault(const std::string& path, const Fault& fault)
{
    if (fault.held) {
        std::lock_guard lock(m_impl->stopMutex);
        m_impl->heldReleased = false;
    }
    std::lock_guard lock(m_impl->faultMutex);
    for (auto& [p, f] : m_impl->faults) {
        if (p == path) {
            f = fault;
            return;
        }
    }
    m_impl->faults.emplace_back(path, fault);
}

// Removes only an entry whose path is exactly this one; a pattern ending in '*' must be cleared by
// that same pattern.
void Server::clearFault(const std::string& path)
{
    std::lock_guard lock(m_impl->faultMutex);
    std::erase_if(m_impl->faults, [&](const auto& e) { return e.first == path; });
}

void Server::clearFaults()
{
    std::lock_guard lock(m_impl->faultMutex);
    m_impl->faults.clear();
}

std::optional<Fault> Server::Impl::takeFault(const std::string& path)
{
    std::lock_guard lock(faultMutex);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        const std::string& p = it->first;
        bool match = p == path
            || (!p.empty() && p.back() == '*' && startsWith(path, std::string_view(p).substr(0, p.size() - 1)));
        if (!match)
            continue;
        Fault f = it->second;
        if (it->second.times > 0 && --it->second.times == 0)
            faults.erase(it);
        return f;
    }
    return std::nullopt;
}

// Zero or negative waits return at once; any other wait ends early when stop() sets stopping.
void Server::Impl::wait(double seconds)
{
    if (seconds <= 0)
        return;
    std::unique_lock lock(stopMutex);
    stopChanged.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
}

// Waits at most 60 seconds, until releaseHeld or stop; after that the reply goes on anyway.
void Server::Impl::waitForRelease()
{
    std::unique_lock lock(stopMutex);
    stopChanged.wait_for(lock, std::chrono::seconds(60), [this] { return stopping || heldReleased; });
}

// Frees every reply now held, and every held reply that arrives before the next held fault is set.
void Server::releaseHeld()
{
    {
        std::lock_guard lock(m_impl->stopMutex);
        m_impl->heldReleased = true;
    }
    m_impl->stopChanged.notify_all();
}

// Writes a {"note": text} line to the log file only; the in-memory list gets nothing.
void Server::logNote(const std::string& text)
{
    auto& d = *m_impl;
    std::lock_guard lock(d.logMutex);
    if (d.logFile.is_open()) {
        d.logFile << base::toJson(base::Value{{"note", text}}) << '\n';
        d.logFile.flush();
    }
}

// The status is set under logMutex, the lock that requests() copies under, so a reader sees either
// 0 or the final status. The file line is written when the reply is set up, before any body is
// streamed, so the file follows that order and not the order of arrival.
void Server::Impl::finish(const std::shared_ptr<RequestRecord>& rec, int status)
{
    std::lock_guard lock(logMutex);
    rec->status = status;
    if (logFile.is_open()) {
        logFile << base::toJson(rec->redacted().toValue()) << '\n';
        logFile.flush();
    }
}

// An empty or unknown role name gives 404. The bodies endpoint handlers return get their
// placeholders expanded with the client's base URL, the media directory and the current time. A
// bare role prefix with no handler answers {"role": name}.
Reply Server::Impl::answer(const RequestRecord& rec, const std::string& remoteAddr, const std::string& base)
{
    auto role = roleByName(rec.role);
    if (!role)
        return Reply::notFound();
    std::map<std::string, std::string> vars;
    if (const Handler* h = endpoints.find(*role, rec.path, vars)) {
        Call call{rec, content, state, std::move(vars), remoteAddr, base};
        Reply reply = (*h)(call);
        reply.body = expandPlaceholders(reply.body, Expansion{base, options.mediaDir, serverNowSeconds()});
        return reply;
    }
    if (rec.path.empty()) {
        base::Value v = base::Value::object();
        v["role"] = rec.role;
        return Reply::json(v);
    }
    return Reply::notFound();
}

void Server::Impl::handle(const httplib::Request& req, httplib::Response& res)
{
    // Ranges are answered here; the library must not cut the reply a second time.
    const_cast<httplib::Request&>(req).ranges.clear();

    // Control requests skip the log and the faults entirely.
    if (startsWith(req.path, kControlPrefix)) {
        control(req, res);
        return;
    }

    auto rec = std::make_shared<RequestRecord>();
    rec->time = serverNowSeconds();
    rec->method = req.method;
    rec->target = req.path;
    // The query is parsed from the raw target, so pairs keep the order and duplicates of the
    // request.
    size_t q = req.target.find('?');
    if (q != std::string::npos)
        rec->query = parsePairs(req.target.substr(q + 1));
    for (const auto& [k, v] : req.headers) {
        // The library lists these connection entries among the headers; they are not fields the
        // client sent.
        if (k != "REMOTE_ADDR" && k != "REMOTE_PORT" && k != "LOCAL_ADDR" && k != "LOCAL_PORT")
            rec->headers.emplace_back(k, v);
    }
    rec->body = req.body;
    std::string contentType = req.get_header_value("Content-Type");
    // A body that starts like JSON stays only in body, even when it is sent as form-encoded.
    if (startsWith(contentType, "application/x-www-form-urlencoded") && !req.body.empty() && req.body.front() != '{'
        && req.body.front() != '[')
        rec->form = parsePairs(req.body);

    // "/<prefix>/<path below it>"
    std::string rest = req.path.size() > 1 ? req.path.substr(1) : std::string();
    // For example, "/api/api/homePageList" gives first "api" and path "api/homePageList", while
    // "/foo/bar" gives no role and path "foo/bar".
    size_t slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    rec->path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if ("/" + first == kMediaPrefix)
        rec->role = "media";
    else if ("/" + first == kWebPrefix)
        rec->role = "web";
    else if (roleByName(first))
        rec->role = first;
    else
        rec->path = rest;

    // taken before the request shows in the log, so a test that saw it logged knows its fault is spoken for
    auto fault = takeFault(req.path);
    {
        std::lock_guard lock(logMutex);
        // a long session keeps the newest requests only; the log file keeps them all
        if (records.size() >= kMaxRecords)
            records.erase(records.begin(), records.begin() + kMaxRecords / 10);
        records.push_back(rec);
    }
    logChanged.notify_all();

    // Base URLs in replies follow the Host the client used, so generated links reach the sandbox
    // the same way.
    std::string host = req.get_header_value("Host");
    std::string base = host.empty() ? baseUrl() : "http://" + host;

    int status = 200;
    std::string type;
    Body body;
    std::vector<std::pair<std::string, std::string>> headers;

    if (rec->role == "media") {
        const std::string& rel = rec->path;
        // Matches only a name with something between "live/" and ".m3u8"; "live/a.m3u8" passes,
        // "live/.m3u8" does not.
        if (startsWith(rel, "live/") && rel.size() > 5 + 5 && rel.compare(rel.size() - 5, 5, ".m3u8") == 0) {
            // a channel with segments of its own plays them, any other the shared ones
            const std::string folder = liveChannelFolder(rel);
            const int own = countLiveSegments(options.mediaDir, folder);
            int segments = own > 0 ? own : countLiveSegments(options.mediaDir);
            if (segments > 0) {
                type = "application/vnd.apple.mpegurl";
                body.text = livePlaylist(segments, kLiveSegmentSeconds, serverNowSeconds(), 4, own > 0 ? folder : "");
                headers.emplace_back("Cache-Control", "no-cache");
            } else {
                status = 404;
            }
        } else if (auto file = resolveMediaFile(options.mediaDir, rel)) {
            struct stat st { };
            if (::stat(file->c_str(), &st) != 0) {
                status = 404;
            } else {
                uint64_t size = static_cast<uint64_t>(st.st_size);
                // The ETag changes with the file's size or its modification time, for example
                // "\"1000-1700000000\"".
                std::string etag =
                    "\"" + std::to_string(size) + "-" + std::to_string(static_cast<long long>(st.st_mtime)) + "\"";
                type = mediaContentType(*file);
                const std::string lastModified = httpDate(st.st_mtime);
                headers.emplace_back("Accept-Ranges", "bytes");
                headers.emplace_back("ETag", etag);
                headers.emplace_back("Last-Modified", lastModified);
                body.isFile = true;
                body.file = *file;
                body.offset = 0;
                body.length = size;
                std::string rangeHeader = req.get_header_value("Range");
                std::string ifRange = req.get_header_value("If-Range");
                // An If-Range that matches neither the ETag nor the Last-Modified, or an
                // ignoreRange fault, sends the whole file with status 200.
                bool rangeAllowed =
                    (ifRange.empty() || ifRange == etag || ifRange == lastModified) && !(fault && fault->ignoreRange);
                ByteRange range;
                RangeParse parsed =
                    rangeHeader.empty() || !rangeAllowed ? RangeParse::None : parseRange(rangeHeader, size, range);
                // Range bounds are inclusive: first 100 and last 199 of a 1000-byte file send 100
                // bytes with "bytes 100-199/1000".
                if (parsed == RangeParse::Satisfiable) {
                    status = 206;
                    body.offset = range.first;
                    body.length = range.last - range.first + 1;
                    headers.emplace_back("Content-Range",
                                         "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/"
                                             + std::to_string(size));
                } else if (parsed == RangeParse::Unsatisfiable) {
                    // The empty body and the Content-Range set here keep the error handler in
                    // start from treating this as the library's own rejection.
                    status = 416;
                    body = Body{};
                    headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
                }
            }
        } else {
            status = 404;
        }
        // Every 404 under the media prefix, whatever its cause, gets the HTML status page.
        if (status == 404) {
            type = "text/html; charset=utf-8";
            body = Body{};
            body.text = statusPage(404);
        }
    } else if (rec->role == "web") {
        Reply reply = webPage(*rec, base, content.dir());
        for (auto& field : reply.headers)
            headers.push_back(std::move(field));
        status = reply.status;
        type = reply.contentType;
        body.text = std::move(reply.body);
    } else {
        Reply reply = answer(*rec, req.remote_addr, base);
        for (auto& field : reply.headers)
            headers.push_back(std::move(field));
        status = reply.status;
        type = reply.contentType;
        body.text = std::move(reply.body);
    }

    // Order matters. The hold comes first, then the delay. The status page replaces the body and
    // drops Content-Range. A fault body replaces whatever body is there, so a fault with both a
    // status and a body sends that body with that status. Truncation and emptying come next, and
    // contentType overrides everything.
    if (fault) {
        if (fault->held)
            waitForRelease();
        wait(fault->delay);
        if (fault->status > 0) {
            status = fault->status;
            type = "text/html; charset=utf-8";
            body = Body{};
            body.text = statusPage(status);
            std::erase_if(headers, [](const auto& h) { return h.first == "Content-Range"; });
        }
        if (fault->body) {
            body = Body{};
            body.text = *fault->body;
        }
        // File bodies are not truncated here. "{\"a\":1}" (7 bytes) becomes its first 3 bytes,
        // "{\"a"; bodies under 4 bytes become a fixed fragment.
        if (fault->malformedJson && !body.isFile) {
            // a proper prefix of a JSON text is never valid JSON
            body.text = body.text.size() >= 4 ? body.text.substr(0, body.text.size() / 2) : std::string("{\"broken\":");
        }
        if (fault->emptyBody)
            body = Body{};
        if (!fault->contentType.empty())
            type = fault->contentType;
    }

    res.status = status;
    for (const auto& [k, v] : headers)
        res.set_header(k, v);
    // A cut at or beyond the body's length is dropped, so the full body is sent.
    int64_t cut = fault ? fault->cutAfter : -1;
    uint64_t length = body.size();
    if (cut >= 0 && static_cast<uint64_t>(cut) >= length)
        cut = -1;
    // A text body with no cut is set directly; everything else goes through the content provider
    // below.
    if (!body.isFile && cut < 0) {
        res.set_content(body.text, type.empty() ? "text/plain" : type);
    } else if (length == 0) {
        res.set_content("", type.empty() ? "text/plain" : type);
    } else {
        auto shared = std::make_shared<Body>(std::move(body));
        uint64_t limit = cut >= 0 ? static_cast<uint64_t>(cut) : length;
        // A throttle paces the body in small pieces.
        shared->bytesPerSecond = fault ? fault->bytesPerSecond : 0;
        if (shared->bytesPerSecond > 0) {
            // About 20 pieces per second, each between 1 and 64 KiB; at 100000 B/s, pieces are
            // 5000 bytes with 0.05 s of pause before each.
            shared->piece = std::clamp<uint64_t>(static_cast<uint64_t>(shared->bytesPerSecond) / 20, 1024, 64 * 1024);
            // The pause goes through wait, so stop() cuts it short.
            shared->pause = [this](double seconds) { wait(seconds); };
        }
        // The declared length is the full body. Stopping at limit therefore leaves the client
        // short of bytes and ends the connection.
        res.set_content_provider(length, type, [shared, limit](size_t offset, size_t len, httplib::DataSink& sink) {
            if (offset >= limit)
                return false; // drop the connection: the rest of the body never comes
            size_t n = std::min<uint64_t>({len, limit - offset, shared->piece});
            if (shared->pause)
                shared->pause(static_cast<double>(n) / static_cast<double>(shared->bytesPerSecond));
            if (!shared->isFile)
                return sink.write(shared->text.data() + offset, n);
            // The file is reopened for each piece, and read at the span's offset plus the
            // provider's offset.
            int fd = ::open(shared->file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            std::string buf(n, '\0');
            ssize_t got = ::pread(fd, buf.data(), n, static_cast<off_t>(shared->offset + offset));
            ::close(fd);
            // A failed or empty read ends the reply early, like a cut.
            if (got <= 0)
                return false;
            return sink.write(buf.data(), static_cast<size_t>(got));
        });
    }
    // The status is final here, even though a provider body is still to be streamed.
    finish(rec, status);
}

// Handles the endpoints under the control prefix: the redacted request list, clearing it, and
// setting, clearing and listing faults. Anything else gets a JSON 404.
void Server::Impl::control(const httplib::Request& req, httplib::Response& res)
{
    std::string path = req.path.substr(kControlPrefix.size());
    auto ok = [&res] { res.set_content(R"({"ok":true})", "application/json"); };
    if (path == "/requests" && req.method == "GET") {
        base::Value arr = base::Value::array();
        {
            std::lock_guard lock(logMutex);
            for (const auto& r : records)
                arr.push_back(r->redacted().toValue());
        }
        res.set_content(base::toJson(arr), "application/json; charset=utf-8");
    } else if ((path == "/requests" && req.method == "DELETE") || (path == "/requests/clear" && req.method == "POST")) {
        std::lock_guard lock(logMutex);
        records.clear();
        ok();
    } else if (path == "/fault" && req.method == "POST") {
        auto v = base::parseJson(req.body);
        auto fault = v ? Fault::fromValue(*v) : std::nullopt;
        std::string target = v ? base::getString(*v, "path") : "";
        if (!fault || target.empty()) {
            res.status = 400;
            res.set_content(R"({"error":"expected {\"path\": ..., fault fields}"})", "application/json");
            return;
        }
        std::lock_guard lock(faultMutex);
        // An existing fault for the same path is removed and the new one goes to the end, so in
        // takeFault it now comes after older patterns that may also match.
        std::erase_if(faults, [&](const auto& e) { return e.first == target; });
        faults.emplace_back(target, *fault);
        ok();
    } else if ((path == "/faults" && req.method == "DELETE") || (path == "/faults/clear" && req.method == "POST")) {
        std::lock_guard lock(faultMutex);
        faults.clear();
        ok();
    } else if (path == "/faults" && req.method == "GET") {
        base::Value arr = base::Value::array();
        {
            std::lock_guard lock(faultMutex);
            for (const auto& [p, f] : faults) {
                // Each fault is listed with its path added to its own fields.
                base::Value v = f.toValue();
                v["path"] = p;
                arr.push_back(std::move(v));
            }
        }
        res.set_content(base::toJson(arr), "application/json");
    } else {
        res.status = 404;
        res.set_content(R"({"error":"unknown control"})", "application/json");
    }
}

} // namespace sandbox
