#pragma once

#include "platform/net/ResumeData.h"
#include "platform/net/Task.h"

#include <functional>
#include <optional>
#include <string>

namespace net {

// A download into a partial file in the app's tmp/ folder. It can be paused into resume
// data (the partial file is kept) and continued later by a Range request, also after a
// restart of the process.
class DownloadTask : public Task {
public:
    // Every callback runs on the main queue.
    struct Callbacks {
        // A resumed task learnt where it continues: the offset (0 when the server ignored the
        // range and the download starts over) and the expected total (-1 when unknown).
        std::function<void(int64_t offset, int64_t expectedTotal)> didResume;
        // The final response's headers are in and the body is about to be written to the
        // partial file (a good moment to keep currentResumeData against a crash).
        std::function<void(const Response& response)> didReceiveResponse;
        // Bytes arrived; totals include a resumed offset; expected is -1 when unknown.
        std::function<void(int64_t bytesWritten, int64_t totalWritten, int64_t totalExpected)> didWriteData;
        // The whole body is in `location`; the file is removed when the callback returns,
        // so move or copy it inside the callback.
        std::function<void(const std::string& location, const Response& response)> didFinishDownloading;
        // Always last. On failure, resume data comes along when the partial file holds at
        // least one byte (the file is then kept); a plain cancel brings none.
        std::function<void(const Response& response, const std::optional<Error>& error,
                           const std::optional<std::string>& resumeData)>
            didComplete;
    };

    // Cancels without resume data; the partial file is removed.
    void cancel() override;
    // Stops the download and keeps its partial file: `done` gets the encoded resume data
    // (nullopt when nothing arrived yet), then didComplete runs with Cancelled and the same data.
    void cancelByProducingResumeData(std::function<void(const std::optional<std::string>& resumeData)> done);
    // Resume data for what has arrived so far, without stopping (nullopt before the partial
    // file exists). Lets a caller keep it against a crash.
    std::optional<std::string> currentResumeData() const;

protected:
    DownloadTask(std::shared_ptr<const SessionConfig> config, Request request, Callbacks callbacks);
    void deliver(detail::Outcome& outcome) override;
    void discard(detail::Outcome& outcome) override;

private:
    Callbacks m_callbacks;
    // Set for a task made from resume data.
    std::optional<ResumeData> m_resumeFrom;
    // Set by Session::download: the finished file is renamed there and the partial file is
    // never kept.
    std::string m_destination;
    bool m_keepPartial = true;
    // What the transfer knows so far, for currentResumeData (written by the worker).
    mutable std::mutex m_snapshotMutex;
    std::optional<ResumeData> m_snapshot;
    std::function<void(const std::optional<std::string>&)> m_pauseDone;
    std::atomic<bool> m_pausing{false};

    friend class Session;
    friend class detail::Engine;
};

} // namespace net
