#pragma once

// Internal to platform/net: the worker that runs every session's transfers.

#include "platform/base/UnderWay.h"
#include "platform/net/Error.h"
#include "platform/net/Response.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace net {
class Task;
class DownloadTask;
}

namespace net::detail {

// How a transfer ended, handed from the worker to the main queue.
struct Outcome {
    Response response;
    std::optional<Error> error;
    // A download's finished file.
    std::string location;
    std::optional<std::string> resumeData;
    // The body still to be read as JSON, off the transfer thread.
    bool jsonPending = false;
};

// Where a synchronous request waits for its outcome.
struct SyncWaiter {
    std::mutex mutex;
    std::condition_variable cond;
    std::optional<Outcome> outcome;
};

// One process-wide worker thread drives every transfer of every session on one libcurl
// multi handle. Sessions are cheap (a shared configuration): the API client's
// single-request sessions cost no thread, and a task outlives its session.
class Engine {
public:
    static Engine& instance();

    void start(std::shared_ptr<Task> task);
    // Stops a running transfer and removes its partial file; nothing when it is not running.
    void cancel(std::shared_ptr<Task> task);
    // Stops a running download, keeps its partial file and answers with resume data.
    void pause(std::shared_ptr<DownloadTask> task);

    struct Impl;

private:
    Engine();
    Impl* m_impl;
};

// The count behind requestsUnderWay(): a part begins when a task starts, or when a cancel or
// pause of it is taken; it ends once the layer has let go of that part. A part handed to the
// main queue ends with its hold, when the block that carries it is gone (run, or dropped with
// the queue).
base::UnderWay& underWay();

// Maps a libcurl result code to an error code of the URL domain.
int errorCodeForCurl(int curlCode, bool download);

} // namespace net::detail
