#include "platform/net/Engine.h"
#include "platform/base/Json.h"

#include "platform/base/AppHome.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/net/CookieJar.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/DownloadTask.h"
#include "platform/net/Limits.h"
#include "platform/net/Reachability.h"
#include "platform/net/Task.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <random>
#include <thread>
#include <unordered_map>

namespace net::detail {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Progress reports reach the main queue at most this often.
constexpr auto ProgressInterval = std::chrono::milliseconds(50);
// A transfer that keeps asking to start over is given up after this many restarts.
constexpr int MaxRestarts = 2;

struct Transfer {
    std::shared_ptr<Task> task;
    DownloadTask* download = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Response response;

    // Header blocks: every response (redirects and 1xx included) starts a new one.
    int blockStatus = 0;
    bool redirectBlock = false;
    bool finalHeaders = false;
    // The URL of the last response that arrived (a refused redirect's target never does).
    std::string fetchedUrl;

    SteadyClock::time_point lastActivity;
    double timeout = 60;
    double deadline = 0; // total seconds; 0 for none
    int64_t maxBody = 0; // largest reply body; 0 for no limit
    bool tooLarge = false;
    int64_t keepAtMost = 0; // bytes kept of a probe's reply; 0 for all
    bool keptEnough = false; // the transfer was ended once keepAtMost bytes were in
    int writeErrno = 0;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;

    // Downloads
    int fd = -1;
    std::string partialName;
    std::string partialPath;
    int64_t offset = 0; // bytes already in the partial file when this attempt began
    int64_t written = 0; // bytes in the partial file
    int64_t expected = -1;
    bool resuming = false;
    bool httpError = false;
    bool writeFailed = false;
    bool restart = false;
    // A resumed download whose partial file already holds the whole resource (the server
    // answered 416 naming exactly that size): the reply's body is not the file's.
    bool alreadyWhole = false;
    int restarts = 0;
    SteadyClock::time_point lastProgress;
    int64_t unreported = 0;

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
        if (fd >= 0)
            ::close(fd);
    }
};

// Header names and values from callers never carry line breaks into the request.
std::string stripBreaks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

std::string trim(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    return std::string(text.substr(b, e - b));
}

bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "bytes 100-199/200": start 100, total 200 (-1 when "*").
bool parseContentRange(const std::string& value, int64_t& start, int64_t& total)
{
    auto space = value.find(' ');
    auto dash = value.find('-');
    auto slash = value.find('/');
    if (space == std::string::npos || dash == std::string::npos || slash == std::string::npos || dash < space)
        return false;
    try {
        start = std::stoll(value.substr(space + 1, dash - space - 1));
        std::string totalText = value.substr(slash + 1);
        total = totalText == "*" ? -1 : std::stoll(totalText);
    } catch (...) {
        return false;
    }
    return true;
}

std::string newPartialName()
{
    static std::mutex mutex;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    char name[64];
    std::snprintf(name, sizeof name, "Download_%016llx.tmp", static_cast<unsigned long long>(rng()));
    return name;
}

// Size of a regular file; -1 for anything else, a link at the name included.
int64_t fileSize(const std::string& path)
{
    struct stat st { };
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

// Opens a partial file for writing, never through a link planted at its name or at a folder
// above it: a new one is created here and now, a continued one must be a regular file of
// ours with no other name.
int openPartialFile(const std::string& path, bool resume)
{
    std::string folderPath = std::filesystem::path(path).parent_path().string();
    std::string name = std::filesystem::path(path).filename().string();
    int folder = base::fs::openOwnFolder(folderPath);
    if (folder < 0)
        return -1;
    int fd = -1;
    if (!resume) {
        // A leftover of ours, or whatever else stands at the name (a link goes, never its target).
        ::unlinkat(folder, name.c_str(), 0);
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } else {
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st { };
        if (fd >= 0
            && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)) {
            ::close(fd);
            fd = -1;
        }
    }
    ::close(folder);
    return fd;
}

std::string statusMessage(int status)
{
    return "Request failed: status " + std::to_string(status);
}

} // namespace

int errorCodeForCurl(int curlCode, bool download)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return Error::UnsupportedUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return Error::CannotFindHost;
    case CURLE_COULDNT_CONNECT: return Error::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return Error::TimedOut;
    case CURLE_TOO_MANY_REDIRECTS: return Error::TooManyRedirects;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return Error::NetworkConnectionLost;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return Error::ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER: return Error::SecureConnectionFailed;
    case CURLE_BAD_CONTENT_ENCODING: return Error::CannotDecodeRawData;
    case CURLE_WRITE_ERROR: return download ? Error::CannotWriteToFile : Error::Unknown;
    default: return Error::Unknown;
    }
}

struct Engine::Impl {
    enum class CommandKind { Start, Cancel, Pause };
    struct Command {
        CommandKind kind;
        std::shared_ptr<Task> task;
    };

    // Set by the worker once libcurl is loaded (under `mutex`), never changed after.
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<Command> commands;
    // Worker thread only.
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;

    void post(Command command)
    {
        CURLM* wake = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(std::move(command));
            wake = multi;
        }
        // before the worker has its handle it has not looked at the commands yet
        if (wake)
            curl_multi_wakeup(wake);
    }

    void run();
    void apply(Command& command);
    void startTransfer(const std::shared_ptr<Task>& task);
    bool openPartial(Transfer& t);
    bool configure(Transfer& t);
    void finishTransfer(Transfer* t, CURLcode code);
    void timeOut(Transfer* t);
    void stop(uint64_t id, bool keepPartial, std::optional<std::string>* resumeData);
    std::optional<std::string> resumeDataFor(Transfer& t);
    static void reportProgress(Transfer& t, bool force);
    void complete(Transfer* t, Outcome outcome);

    static size_t onHeader(char* buffer, size_t size, size_t count, void* user);
    static size_t onWrite(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static bool finalHeadersReached(Transfer& t);
};

Engine& Engine::instance()
{
    // Never destroyed: the worker may still be in a transfer while the process exits.
    static Engine* engine = new Engine();
    return *engine;
}

} // namespace net::detail

namespace net {

void prepareInBackground()
{
    Reachability::startWatchingLinks();
    detail::Engine::instance();
}

} // namespace net

namespace net::detail {

// libcurl (loaded on first use, with its TLS and protocol libraries) is loaded and set up
// on the worker: the loading holds the loader's lock, which every thread start waits for,
// and the thread that makes the engine goes on meanwhile.
Engine::Engine()
    : m_impl(new Impl())
{
    std::thread([impl = m_impl] {
        ensureCurlGlobal();
        CookieJar::shared();
        CURLM* multi = curl_multi_init();
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->multi = multi;
        }
        impl->run();
    }).detach();
}

void Engine::start(std::shared_ptr<Task> task)
{
    m_impl->post({Impl::CommandKind::Start, std::move(task)});
}

void Engine::cancel(std::shared_ptr<Task> task)
{
    m_impl->post({Impl::CommandKind::Cancel, std::move(task)});
}

void Engine::pause(std::shared_ptr<DownloadTask> task)
{
    m_impl->post({Impl::CommandKind::Pause, std::move(task)});
}

void Engine::Impl::run()
{
    for (;;) {
        std::deque<Command> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.swap(commands);
        }
        for (auto& command : pending)
            apply(command);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            CURLcode code = msg->data.result;
            if (t)
                finishTransfer(t, code);
        }

        // Idle time-outs: no byte moved for the request's time-out.
        auto now = SteadyClock::now();
        long waitMs = 1000;
        std::vector<Transfer*> expired;
        for (auto& [id, t] : transfers) {
            // Bytes held back by the progress throttle go out once the interval has passed.
            if (t->unreported > 0) {
                if (now - t->lastProgress >= ProgressInterval)
                    reportProgress(*t, true);
                else
                    waitMs = std::min<long>(waitMs, static_cast<long>(ProgressInterval.count()));
            }
            auto deadline = t->lastActivity
                + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(t->timeout));
            if (deadline <= now) {
                expired.push_back(t.get());
            } else {
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
                waitMs = std::min<long>(waitMs, static_cast<long>(ms));
            }
        }
        for (Transfer* t : expired)
            timeOut(t);

        long curlWait = -1;
        curl_multi_timeout(multi, &curlWait);
        if (curlWait >= 0)
            waitMs = std::min(waitMs, curlWait);
        if (!expired.empty())
            waitMs = 0;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long>(waitMs, 0)), nullptr);
    }
}

void Engine::Impl::apply(Command& command)
{
    switch (command.kind) {
    case CommandKind::Start: startTransfer(command.task); break;
    case CommandKind::Cancel: stop(command.task->taskIdentifier(), false, nullptr); break;
    case CommandKind::Pause: {
        auto task = std::static_pointer_cast<DownloadTask>(command.task);
        std::optional<std::string> data;
        if (transfers.count(task->taskIdentifier())) {
            stop(task->taskIdentifier(), true, &data);
        } else {
            // Not running (never started, or already ended): what is on disk can still resume.
            std::lock_guard<std::mutex> lock(task->m_snapshotMutex);
            if (task->m_snapshot) {
                ResumeData snapshot = *task->m_snapshot;
                int64_t size = fileSize(snapshot.tempFilePath());
                if (size > 0) {
                    snapshot.bytesReceived = size;
                    data = snapshot.encode();
                }
            }
        }
        base::dispatch::main([task, data, hold = underWay().holdBegun()] {
            task->m_state = static_cast<int>(Task::State::Completed);
            auto done = std::move(task->m_pauseDone);
            task->m_pauseDone = nullptr;
            if (done)
                done(data);
            Outcome outcome;
            outcome.response.url = task->m_request.fullUrl();
            outcome.error = Error::make(Error::Cancelled, "cancelled", task->m_request.fullUrl());
            outcome.resumeData = data;
            task->deliver(outcome);
        });
        break;
    }
    }
}

void Engine::Impl::startTransfer(const std::shared_ptr<Task>& task)
{
    if (task->claimed()) {
        underWay().end(); // cancelled before it reached the worker
        return;
    }
    if (transfers.count(task->taskIdentifier()))
        return;
    auto t = std::make_unique<Transfer>();
    t->task = task;
    t->url = task->m_request.fullUrl();
    t->timeout = task->m_request.timeout > 0 ? task->m_request.timeout : task->m_config->timeout;
    if (t->timeout <= 0)
        t->timeout = 60;
    const Request& request = task->m_request;
    const SessionConfig& config = *task->m_config;
    if (!task->m_download) {
        t->deadline = request.timeout > 0 ? request.timeout : config.deadline;
        t->keepAtMost = request.keepAtMost;
        if (request.keepAtMost > 0)
            t->maxBody = 0; // the kept bytes are the bound; a declared length is no reason to fail
        else if (request.maxReplyBytes > 0)
            t->maxBody = request.maxReplyBytes;
        else if (config.maxReplyBytes > 0)
            t->maxBody = config.maxReplyBytes;
        else
            t->maxBody = config.jsonContentTypes.empty() ? limits::kMaxRawReplyBytes : limits::kMaxJsonReplyBytes;
    } else {
        t->maxBody = request.maxReplyBytes;
    }
    if (task->m_download)
        t->download = static_cast<DownloadTask*>(task.get());

    if (t->download && !openPartial(*t)) {
        Outcome outcome;
        outcome.error = Error::make(Error::CannotCreateFile, "cannot create the download file", t->url);
        complete(t.get(), std::move(outcome));
        return;
    }
    if (!configure(*t)) {
        Outcome outcome;
        outcome.error = Error::make(Error::Unknown, "cannot set up the request", t->url);
        if (t->fd >= 0 && !t->partialPath.empty() && !t->resuming)
            ::unlink(t->partialPath.c_str());
        complete(t.get(), std::move(outcome));
        return;
    }
    t->lastActivity = SteadyClock::now();
    t->lastProgress = SteadyClock::now();
    Transfer* raw = t.get();
    transfers.emplace(task->taskIdentifier(), std::move(t));
    if (curl_multi_add_handle(multi, raw->easy) != CURLM_OK) {
        Outcome outcome;
        outcome.error = Error::make(Error::Unknown, "cannot start the request", raw->url);
        auto owned = std::move(transfers[raw->task->taskIdentifier()]);
        transfers.erase(raw->task->taskIdentifier());
        complete(owned.get(), std::move(outcome));
    }
}

// Opens the partial file: the one named by resume data (continued by a Range request) or
// a new one in tmp/.
bool Engine::Impl::openPartial(Transfer& t)
{
    DownloadTask& task = *t.download;
    std::string tmp = base::AppHome::tmp();
    ResumeData snapshot;
    snapshot.url = t.url;
    if (task.m_resumeFrom && !t.restart) {
        snapshot = *task.m_resumeFrom;
        t.partialName = snapshot.tempFileName;
        t.partialPath = snapshot.tempFilePath();
        int64_t size = fileSize(t.partialPath);
        if (size > 0) {
            t.offset = size;
            t.written = size;
            t.resuming = true;
        }
    } else if (t.partialName.empty()) {
        t.partialName = newPartialName();
        t.partialPath = (std::filesystem::path(tmp) / t.partialName).string();
    }
    t.fd = openPartialFile(t.partialPath, t.resuming);
    if (t.fd < 0 && t.resuming) {
        // Not a file of ours to continue (a link or a second name planted there): start over.
        t.resuming = false;
        t.fd = openPartialFile(t.partialPath, false);
    }
    if (t.fd < 0)
        return false;
    if (t.resuming) {
        // Writes go to the end: after a truncation that is the start again.
        t.task->m_received = t.written;
    } else {
        snapshot.entityTag.clear();
        snapshot.lastModified.clear();
        t.offset = 0;
        t.written = 0;
    }
    snapshot.tempFileName = t.partialName;
    snapshot.bytesReceived = t.written;
    std::lock_guard<std::mutex> lock(task.m_snapshotMutex);
    task.m_snapshot = snapshot;
    return true;
}

bool Engine::Impl::configure(Transfer& t)
{
    t.easy = curl_easy_init();
    if (!t.easy)
        return false;
    const Request& request = t.task->m_request;
    const SessionConfig& config = *t.task->m_config;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(config.maxRedirects));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.timeout * 1000));
    if (t.deadline > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.deadline * 1000));
    if (config.lowSpeedBytesPerSecond > 0 && config.lowSpeedSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, config.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, config.lowSpeedSeconds);
    }
    if (t.maxBody > 0) // a declared length over the limit is refused before the body
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
    curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(CookieJar::shared().shareHandle()));
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty())
        curl_easy_setopt(e, CURLOPT_CAINFO, config.caFile.c_str());
    if (!config.pinnedPublicKeys.empty()) {
        std::string pins;
        for (const auto& pin : config.pinnedPublicKeys)
            pins += (pins.empty() ? "" : ";") + pin;
        curl_easy_setopt(e, CURLOPT_PINNEDPUBLICKEY, pins.c_str());
    }
    // Downloads keep the bytes as sent, so that offsets in the file match Range offsets.
    if (!t.download)
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");

    switch (request.method) {
    case Method::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
    case Method::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case Method::Post:
        t.body = request.body;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
        break;
    }

    Headers headers = config.headers;
    for (const auto& [name, value] : request.headers.fields())
        headers.set(name, value);
    if (t.download) {
        headers.remove("Range");
        headers.remove("If-Range");
        if (t.resuming) {
            headers.set("Range", "bytes=" + std::to_string(t.offset) + "-");
            ResumeData snapshot;
            {
                std::lock_guard<std::mutex> lock(t.download->m_snapshotMutex);
                if (t.download->m_snapshot)
                    snapshot = *t.download->m_snapshot;
            }
            if (!snapshot.validator().empty())
                headers.set("If-Range", snapshot.validator());
        }
    }
    headers.set("Expect", ""); // no 100-continue round trip before a body
    for (const auto& [name, value] : headers.fields()) {
        std::string n = stripBreaks(name);
        std::string v = stripBreaks(value);
        if (n.empty())
            continue;
        // "Name;" is how libcurl sends a field with an empty value; "Name:" would drop it.
        std::string line = v.empty() ? (n == "Expect" ? n + ":" : n + ";") : n + ": " + v;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
}

size_t Engine::Impl::onHeader(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t total = size * count;
    std::string_view line(buffer, total);
    t->lastActivity = SteadyClock::now();
    if (line.rfind("HTTP/", 0) == 0) {
        auto space = line.find(' ');
        t->blockStatus =
            space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        t->redirectBlock = false;
        t->response.status = t->blockStatus;
        t->response.headers.clear();
        char* effective = nullptr;
        if (curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            t->fetchedUrl = effective;
        return total;
    }
    std::string text = trim(line);
    if (text.empty()) {
        // End of a header block.
        if (t->blockStatus >= 100 && t->blockStatus < 200)
            return total;
        if (isFollowedRedirect(t->blockStatus) && t->response.headers.has("Location")) {
            t->redirectBlock = true;
            return total;
        }
        if (!finalHeadersReached(*t))
            return 0; // aborts the transfer; the worker starts it over
        return total;
    }
    if (line[0] == ' ' || line[0] == '\t') {
        t->response.headers.extendLast(text);
        return total;
    }
    auto colon = text.find(':');
    if (colon != std::string::npos)
        t->response.headers.add(trim(std::string_view(text).substr(0, colon)),
                                trim(std::string_view(text).substr(colon + 1)));
    return total;
}

// The final response's headers are in: decides what happens to a download's partial file.
// Returns false to start the transfer over without a range.
bool Engine::Impl::finalHeadersReached(Transfer& t)
{
    t.finalHeaders = true;
    int64_t length = t.response.expectedContentLength();
    if (!t.download) {
        t.task->m_expected = length;
        return true;
    }
    int status = t.blockStatus;
    if (status < 200 || status >= 300) {
        if (status == 416 && t.resuming) {
            // "bytes */N" with N the partial file's size: nothing was missing (a process ended
            // between the last byte and the finish); the partial file is the download.
            int64_t start = -1;
            int64_t total = -1;
            const std::string range = t.response.headers.value("Content-Range");
            if (range.rfind("bytes */", 0) == 0 && parseContentRange("bytes 0-0/" + range.substr(8), start, total)
                && total > 0 && total == t.offset) {
                t.alreadyWhole = true;
                t.expected = total;
                t.task->m_expected = total;
                t.task->m_received = t.written;
                return true;
            }
            t.restart = true;
            return false;
        }
        t.httpError = true;
        return true;
    }
    if (t.resuming) {
        int64_t start = -1;
        int64_t total = -1;
        if (status == 206) {
            if (!parseContentRange(t.response.headers.value("Content-Range"), start, total) || start != t.offset) {
                t.restart = true;
                return false;
            }
            t.expected = total >= 0 ? total : (length >= 0 ? t.offset + length : -1);
        } else {
            // The server sent the whole resource: start the file over.
            if (::ftruncate(t.fd, 0) != 0) {
                t.writeFailed = true;
                return false;
            }
            t.offset = 0;
            t.written = 0;
            t.expected = length;
        }
        auto task = std::static_pointer_cast<DownloadTask>(t.task);
        int64_t offset = t.offset;
        int64_t expected = t.expected;
        base::dispatch::main([task, offset, expected] {
            if (!task->claimed() && task->m_callbacks.didResume)
                task->m_callbacks.didResume(offset, expected);
        });
    } else {
        t.expected = length;
    }
    t.task->m_expected = t.expected;
    t.task->m_received = t.written;
    {
        std::lock_guard<std::mutex> lock(t.download->m_snapshotMutex);
        if (t.download->m_snapshot) {
            // A resumed 206 keeps the validators it was resumed with, unless the server names them again.
            auto etag = t.response.headers.get("ETag");
            auto modified = t.response.headers.get("Last-Modified");
            if (status != 206 || etag)
                t.download->m_snapshot->entityTag = etag.value_or("");
            if (status != 206 || modified)
                t.download->m_snapshot->lastModified = modified.value_or("");
            t.download->m_snapshot->url = t.url;
        }
    }
    // Queued before any progress report, once the snapshot holds the validators.
    auto task = std::static_pointer_cast<DownloadTask>(t.task);
    Response response = t.response;
    response.url = t.url;
    base::dispatch::main([task, response] {
        if (!task->claimed() && task->m_callbacks.didReceiveResponse)
            task->m_callbacks.didReceiveResponse(response);
    });
    return true;
}

size_t Engine::Impl::onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t total = size * count;
    t->lastActivity = SteadyClock::now();
    if (t->redirectBlock)
        return total;
    if (t->keepAtMost > 0 && !t->download) {
        size_t room =
            static_cast<size_t>(t->keepAtMost) - std::min(t->response.body.size(), static_cast<size_t>(t->keepAtMost));
        t->response.body.append(data, std::min(total, room));
        t->task->m_received = static_cast<int64_t>(t->response.body.size());
        if (total <= room)
            return total;
        t->keptEnough = true;
        return 0; // stops the transfer; finished below as a success
    }
    if (t->maxBody > 0 && !t->httpError
        && static_cast<int64_t>(total)
            > t->maxBody - (t->download ? t->written - t->offset : static_cast<int64_t>(t->response.body.size()))) {
        t->tooLarge = true;
        return 0; // stops the transfer at once
    }
    if (!t->download) {
        t->response.body.append(data, total);
        t->task->m_received += static_cast<int64_t>(total);
        return total;
    }
    if (t->httpError || t->alreadyWhole)
        return total; // an error page never lands in the file
    size_t done = 0;
    while (done < total) {
        ssize_t n = ::write(t->fd, data + done, total - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            t->writeFailed = true;
            t->writeErrno = errno;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    t->written += static_cast<int64_t>(total);
    t->unreported += static_cast<int64_t>(total);
    t->task->m_received = t->written;
    reportProgress(*t, false);
    return total;
}

int Engine::Impl::onProgress(void* user, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto* t = static_cast<Transfer*>(user);
    if (dlNow != t->lastDown || ulNow != t->lastUp) {
        t->lastDown = dlNow;
        t->lastUp = ulNow;
        t->lastActivity = SteadyClock::now();
    }
    return 0;
}

void Engine::Impl::reportProgress(Transfer& t, bool force)
{
    if (!t.download || t.unreported <= 0)
        return;
    auto now = SteadyClock::now();
    if (!force && now - t.lastProgress < ProgressInterval && t.written != t.expected)
        return;
    t.lastProgress = now;
    auto task = std::static_pointer_cast<DownloadTask>(t.task);
    int64_t bytes = t.unreported;
    int64_t written = t.written;
    int64_t expected = t.expected;
    t.unreported = 0;
    base::dispatch::main([task, bytes, written, expected] {
        if (!task->claimed() && task->m_callbacks.didWriteData)
            task->m_callbacks.didWriteData(bytes, written, expected);
    });
}

std::optional<std::string> Engine::Impl::resumeDataFor(Transfer& t)
{
    if (!t.download || !t.download->m_keepPartial || t.written <= 0)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(t.download->m_snapshotMutex);
    if (!t.download->m_snapshot)
        return std::nullopt;
    ResumeData data = *t.download->m_snapshot;
    data.bytesReceived = t.written;
    return data.encode();
}

// Stops a running transfer without an outcome (its task was cancelled or paused).
void Engine::Impl::stop(uint64_t id, bool keepPartial, std::optional<std::string>* resumeData)
{
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    if (t->download) {
        if (t->fd >= 0) {
            ::close(t->fd);
            t->fd = -1;
        }
        std::optional<std::string> data = keepPartial ? resumeDataFor(*t) : std::nullopt;
        if (!data)
            ::unlink(t->partialPath.c_str());
        if (resumeData)
            *resumeData = data;
    }
    underWay().end(); // the cancel or pause reports for it
}

void Engine::Impl::timeOut(Transfer* t)
{
    curl_multi_remove_handle(multi, t->easy);
    Outcome outcome;
    outcome.error = Error::make(Error::TimedOut, "The request timed out.", t->url);
    outcome.response = t->response;
    outcome.response.url = t->url;
    complete(t, std::move(outcome));
}

void Engine::Impl::finishTransfer(Transfer* t, CURLcode code)
{
    curl_multi_remove_handle(multi, t->easy);

    if (t->restart && t->download && t->restarts < MaxRestarts) {
        // Start over from byte 0 without a range (the partial file no longer matches).
        auto owned = std::move(transfers[t->task->taskIdentifier()]);
        transfers.erase(t->task->taskIdentifier());
        auto again = std::make_unique<Transfer>();
        again->task = owned->task;
        again->download = owned->download;
        again->url = owned->url;
        again->timeout = owned->timeout;
        again->restarts = owned->restarts + 1;
        again->restart = true; // ignore the resume data this time
        again->partialName = owned->partialName;
        again->partialPath = owned->partialPath;
        owned.reset();
        if (!openPartial(*again) || !configure(*again)) {
            Outcome outcome;
            outcome.error = Error::make(Error::CannotCreateFile, "cannot restart the download", again->url);
            ::unlink(again->partialPath.c_str());
            complete(again.get(), std::move(outcome));
            return;
        }
        again->restart = false;
        again->lastActivity = SteadyClock::now();
        again->lastProgress = SteadyClock::now();
        Transfer* raw = again.get();
        transfers.emplace(raw->task->taskIdentifier(), std::move(again));
        curl_multi_add_handle(multi, raw->easy);
        return;
    }

    Outcome outcome;
    // The last URL actually fetched: after a refused or failed redirect, libcurl's
    // effective URL names the target it never reached.
    char* effective = nullptr;
    if (!t->fetchedUrl.empty())
        t->response.url = t->fetchedUrl;
    else if (curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        t->response.url = effective;
    else
        t->response.url = t->url;
    char* ip = nullptr;
    if (curl_easy_getinfo(t->easy, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip)
        t->response.remoteAddress = ip;
    if (t->response.status == 0) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->response.status = static_cast<int>(status);
    }

    if (code != CURLE_OK && !t->keptEnough) {
        int mapped = errorCodeForCurl(code, t->download != nullptr);
        if (t->writeFailed)
            mapped = Error::CannotWriteToFile;
        std::string message = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            mapped = Error::DataLengthExceedsMaximum;
            message = "The reply is larger than the " + std::to_string(t->maxBody) + " bytes allowed for it.";
            t->response.body.clear();
        } else if (t->writeFailed && (t->writeErrno == ENOSPC || t->writeErrno == EDQUOT)) {
            message = "There is not enough free space for the download.";
        }
        outcome.error = Error::make(mapped, message, t->response.url);
    } else if (t->alreadyWhole) {
        // finished: the partial file goes along as the download
    } else if (!t->response.isSuccess() || t->httpError) {
        Error error = Error::make(Error::BadServerResponse, statusMessage(t->response.status), t->response.url);
        error.status = t->response.status;
        outcome.error = error;
    } else if (!t->download) {
        // Replies are read as JSON off the main thread and off this one (see complete).
        const auto& types = t->task->m_config->jsonContentTypes;
        if (!types.empty()) {
            std::string mime = t->response.mimeType();
            bool acceptable = std::find(types.begin(), types.end(), mime) != types.end();
            bool blank = t->response.body.find_first_not_of(" \t\r\n") == std::string::npos;
            if (!acceptable && !(mime.empty() && t->response.body.empty())) {
                outcome.error = Error::make(Error::CannotDecodeContentData,
                                            "Request failed: unacceptable content-type: " + mime, t->response.url);
            } else if (!blank) {
                outcome.jsonPending = true;
            }
        }
    }
    outcome.response = std::move(t->response);
    if (outcome.error)
        outcome.error->status = outcome.response.status;
    complete(t, std::move(outcome));
}

// Hands the outcome to the task and forgets the transfer. A download's file is settled here:
// a finished body goes along as `location`, a failed one is kept with resume data or removed.
void Engine::Impl::complete(Transfer* t, Outcome outcome)
{
    std::unique_ptr<Transfer> owned;
    if (auto it = transfers.find(t->task->taskIdentifier()); it != transfers.end() && it->second.get() == t) {
        owned = std::move(it->second);
        transfers.erase(it);
    }
    if (t->download) {
        reportProgress(*t, true);
        if (t->fd >= 0) {
            ::close(t->fd);
            t->fd = -1;
        }
        if (!outcome.error) {
            outcome.location = t->partialPath;
            const std::string& destination = t->download->m_destination;
            if (!destination.empty()) {
                // Renaming across file systems fails: bring the file next to its destination first.
                auto folder = std::filesystem::path(destination).parent_path();
                std::error_code ec;
                std::filesystem::create_directories(folder, ec);
                struct stat a { };
                struct stat b { };
                if (::stat(t->partialPath.c_str(), &a) == 0 && ::stat(folder.c_str(), &b) == 0
                    && a.st_dev != b.st_dev) {
                    auto moved = folder / ("." + t->partialName);
                    std::filesystem::remove(moved, ec); // never copied through a link left there
                    std::filesystem::copy_file(t->partialPath, moved, std::filesystem::copy_options::overwrite_existing,
                                               ec);
                    ::unlink(t->partialPath.c_str());
                    if (ec) {
                        std::filesystem::remove(moved, ec);
                        outcome.location.clear();
                        outcome.error =
                            Error::make(Error::CannotWriteToFile, "cannot write the download", outcome.response.url);
                    } else {
                        outcome.location = moved.string();
                    }
                }
            }
        } else if (!outcome.error->isCancelled()) {
            outcome.resumeData = resumeDataFor(*t);
            if (!outcome.resumeData && !t->partialPath.empty())
                ::unlink(t->partialPath.c_str());
        }
    }
    // An unregistered transfer (one that failed before it started) stays with its caller.
    if (!outcome.jsonPending) {
        t->task->finish(std::move(outcome));
        return;
    }
    // Parsed on the shared pool: a large reply never holds up the other transfers.
    base::dispatch::global([task = t->task, outcome = std::move(outcome)]() mutable {
        outcome.jsonPending = false;
        outcome.response.json = base::parseJson(outcome.response.body);
        if (!outcome.response.json) {
            outcome.error = Error::make(Error::JsonMalformed, "The data couldn't be read as JSON.",
                                        outcome.response.url, Error::JsonDomain);
            outcome.error->status = outcome.response.status;
        }
        task->finish(std::move(outcome));
    });
}

} // namespace net::detail
