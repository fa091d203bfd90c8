/*
 * Carries the download side of a task: pausing into resume data, reading resume data while the
 * transfer runs, and settling the file when the outcome arrives. The engine's worker writes
 * m_snapshot under its mutex. deliver renames a finished file to m_destination when one is set;
 * otherwise it lets didFinishDownloading read the file and removes it afterwards.
 */
#include "platform/net/DownloadTask.h"

#include "platform/base/Dispatch.h"
#include "platform/net/Engine.h"

#include <cstdio>
#include <filesystem>

namespace net {

DownloadTask::DownloadTask(std::shared_ptr<const SessionConfig> config, Request request, Callbacks callbacks)
    : Task(std::move(config), std::move(request))
    , m_callbacks(std::move(callbacks))
{
    // Makes the engine write the body to a partial file rather than into memory.
    m_download = true;
}

void DownloadTask::cancel()
{
    Task::cancel();
}

void DownloadTask::cancelByProducingResumeData(std::function<void(const std::optional<std::string>&)> done)
{
    if (!claim()) {
        // Already finished or cancelled: there is nothing left to resume.
        if (done)
            base::dispatch::main([done] { done(std::nullopt); });
        return;
    }
    // m_pausing is set before the engine is asked, so discard keeps the partial file that a late
    // outcome's resume data names.
    m_state = static_cast<int>(State::Canceling);
    m_pausing = true;
    m_pauseDone = std::move(done);
    detail::underWay().begin();
    detail::Engine::instance().pause(std::static_pointer_cast<DownloadTask>(shared_from_this()));
}

std::optional<std::string> DownloadTask::currentResumeData() const
{
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    if (!m_snapshot)
        return std::nullopt;
    ResumeData data = *m_snapshot;
    // The snapshot's own count is set only when the file is opened; the live received count is
    // newer.
    data.bytesReceived = countOfBytesReceived();
    return data.encode();
}

void DownloadTask::deliver(detail::Outcome& outcome)
{
    // Cleared explicitly, since a moved-from function may still hold its target; a second delivery
    // then finds no callbacks.
    Callbacks callbacks = std::move(m_callbacks);
    m_callbacks = {};
    std::error_code ec;
    if (!outcome.error && !outcome.location.empty()) {
        std::string path = outcome.location;
        if (!m_destination.empty()) {
            std::filesystem::rename(outcome.location, m_destination, ec);
            // A failed rename removes the body and turns success into CannotCreateFile, so only
            // didComplete runs, and it reports that error.
            if (ec) {
                std::filesystem::remove(outcome.location, ec);
                outcome.error =
                    Error::make(Error::CannotCreateFile, "cannot move the download into place", outcome.response.url);
            } else {
                path = m_destination;
            }
        }
        if (!outcome.error && callbacks.didFinishDownloading)
            callbacks.didFinishDownloading(path, outcome.response);
        if (m_destination.empty())
            std::filesystem::remove(outcome.location, ec);
    }
    if (callbacks.didComplete)
        callbacks.didComplete(outcome.response, outcome.error, outcome.resumeData);
}

void DownloadTask::discard(detail::Outcome& outcome)
{
    // The task was cancelled while its outcome was on the way: a finished file is dropped,
    // and so is a kept partial file, unless the cancel was a pause that wants it.
    std::error_code ec;
    if (!outcome.location.empty())
        std::filesystem::remove(outcome.location, ec);
    if (outcome.resumeData && !m_pausing) {
        if (auto data = ResumeData::decode(*outcome.resumeData))
            std::filesystem::remove(data->tempFilePath(), ec);
    }
}

} // namespace net
