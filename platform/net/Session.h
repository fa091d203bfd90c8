#pragma once

#include "platform/net/DownloadTask.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/SessionConfig.h"
#include "platform/net/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace net {

// A session: a configuration under which requests run. Transfers of every session run on
// one shared worker thread (libcurl's multi interface); completions come back on the main
// queue. Only http and https are fetched, also on redirects; certificates get libcurl's
// standard checks, plus the session's public-key pins when it has any. Cookies go through
// the process-wide CookieJar. When Reachability's override says there is no network,
// every request fails at once with NotConnectedToInternet (-1009).
//
// A task keeps running when its session is gone, so a session made for one request can be
// dropped right after sending.
class Session {
public:
    using Config = SessionConfig;

    // The outcome of a synchronous request.
    struct Result {
        Response response;
        std::optional<Error> error;
    };

    explicit Session(Config config = {});

    const Config& config() const { return *m_config; }

    // A suspended task; resume() starts it.
    std::shared_ptr<Task> dataTask(Request request, Completion completion);
    // The same, the reply handed over to the completion (for large bodies kept afterwards).
    std::shared_ptr<Task> dataTaskTakingReply(Request request, ReplyTakingCompletion completion);
    // A started task.
    std::shared_ptr<Task> send(Request request, Completion completion);
    std::shared_ptr<Task> get(std::string url, Params query, Completion completion);
    // POST with the fields as a form body.
    std::shared_ptr<Task> post(std::string url, const Params& form, Completion completion);

    // Runs a request and waits for it on the calling thread (for background queues; the
    // worker never needs the main thread for it).
    Result sendSync(Request request);

    // Suspended download tasks: from a request, or continuing from resume data. Resume data
    // that cannot be read ends the task with UnsupportedUrl; resume data whose partial file
    // is gone starts the download from byte 0.
    std::shared_ptr<DownloadTask> downloadTask(Request request, DownloadTask::Callbacks callbacks);
    std::shared_ptr<DownloadTask> downloadTask(const std::string& resumeData, DownloadTask::Callbacks callbacks);

    // Downloads into `destination`, atomically: the body goes to a temporary file in tmp/
    // that is renamed to `destination` only once all of it has arrived. A failed or cancelled
    // download leaves no file behind. The completion's response has no body. Started.
    std::shared_ptr<DownloadTask> download(Request request, std::string destination, Completion completion);

    // A text the owner keeps with the session.
    const std::string& sessionDescription() const { return m_description; }
    void setSessionDescription(std::string text) { m_description = std::move(text); }

private:
    std::shared_ptr<const Config> m_config;
    std::string m_description;
};

} // namespace net
