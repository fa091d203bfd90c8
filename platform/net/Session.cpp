/*
 * Creates tasks that share the session's configuration through one shared_ptr, so a task keeps it
 * alive after the session is gone. A data task carries either a plain completion, a completion
 * that takes the reply, or a waiter for a synchronous call. send, get and post also resume the
 * task at once. sendSync blocks the calling thread on a condition variable until an outcome is
 * stored in its waiter. Download tasks are made from a request or from encoded resume data, and
 * download adapts a plain completion to the didComplete callback.
 */
#include "platform/net/Session.h"
#include "platform/base/Json.h"

#include "platform/net/Engine.h"

namespace net {

std::vector<std::string> SessionConfig::standardJsonContentTypes()
{
    return {
        "application/json",         "text/json", "text/xml", "text/html", "text/javascript", "application/javascript",
        "application/x-javascript", "text/plain"};
}

namespace {

// Task constructors are not public; these let the session make them.
struct DataTaskMaker : Task {
    DataTaskMaker(std::shared_ptr<const SessionConfig> config, Request request)
        : Task(std::move(config), std::move(request))
    {
    }
};

} // namespace

Session::Session(Config config)
    : m_config(std::make_shared<const Config>(std::move(config)))
{
}

std::shared_ptr<Task> Session::dataTask(Request request, Completion completion)
{
    std::shared_ptr<Task> task = std::make_shared<DataTaskMaker>(m_config, std::move(request));
    task->m_completion = std::move(completion);
    return task;
}

std::shared_ptr<Task> Session::dataTaskTakingReply(Request request, ReplyTakingCompletion completion)
{
    std::shared_ptr<Task> task = std::make_shared<DataTaskMaker>(m_config, std::move(request));
    task->m_takingCompletion = std::move(completion);
    return task;
}

std::shared_ptr<Task> Session::send(Request request, Completion completion)
{
    auto task = dataTask(std::move(request), std::move(completion));
    task->resume();
    return task;
}

std::shared_ptr<Task> Session::get(std::string url, Params query, Completion completion)
{
    return send(Request::get(std::move(url), std::move(query)), std::move(completion));
}

std::shared_ptr<Task> Session::post(std::string url, const Params& form, Completion completion)
{
    Request request = Request::post(std::move(url));
    request.setFormBody(form);
    return send(std::move(request), std::move(completion));
}

Session::Result Session::sendSync(Request request)
{
    std::shared_ptr<Task> task = std::make_shared<DataTaskMaker>(m_config, std::move(request));
    auto waiter = std::make_shared<detail::SyncWaiter>();
    // Shared ownership lets the task still hold the waiter after this function has returned.
    task->m_sync = waiter;
    task->resume();
    std::unique_lock<std::mutex> lock(waiter->mutex);
    // The predicate covers spurious wake-ups and an outcome that arrived before the wait began.
    waiter->cond.wait(lock, [&] { return waiter->outcome.has_value(); });
    return Result{std::move(waiter->outcome->response), std::move(waiter->outcome->error)};
}

namespace {
struct DownloadTaskMaker : DownloadTask {
    DownloadTaskMaker(std::shared_ptr<const SessionConfig> config, Request request, Callbacks callbacks)
        : DownloadTask(std::move(config), std::move(request), std::move(callbacks))
    {
    }
};
} // namespace

std::shared_ptr<DownloadTask> Session::downloadTask(Request request, DownloadTask::Callbacks callbacks)
{
    return std::make_shared<DownloadTaskMaker>(m_config, std::move(request), std::move(callbacks));
}

std::shared_ptr<DownloadTask> Session::downloadTask(const std::string& resumeData, DownloadTask::Callbacks callbacks)
{
    auto data = ResumeData::decode(resumeData);
    // Undecodable resume data still yields a task: a GET of an empty URL with no resume point.
    std::shared_ptr<DownloadTask> task =
        std::make_shared<DownloadTaskMaker>(m_config, Request::get(data ? data->url : ""), std::move(callbacks));
    if (data) {
        task->m_resumeFrom = data;
        // m_snapshot is written under m_snapshotMutex, so the task starts out with the decoded
        // data as its snapshot as well.
        std::lock_guard<std::mutex> lock(task->m_snapshotMutex);
        task->m_snapshot = data;
    }
    return task;
}

std::shared_ptr<DownloadTask> Session::download(Request request, std::string destination, Completion completion)
{
    DownloadTask::Callbacks callbacks;
    // The adapter drops the third argument, the resume data, and calls the completion only when
    // one was given.
    callbacks.didComplete = [completion = std::move(completion)](const Response& response,
                                                                 const std::optional<Error>& error,
                                                                 const std::optional<std::string>&) {
        if (completion)
            completion(response, error);
    };
    auto task = downloadTask(std::move(request), std::move(callbacks));
    // The destination and m_keepPartial are set before resume, so the transfer starts with them.
    task->m_destination = std::move(destination);
    task->m_keepPartial = false;
    task->resume();
    return task;
}

} // namespace net
