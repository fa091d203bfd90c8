#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/media/Error.h"

namespace media {

// Copies the sound track of a local media file into an .m4a file without
// re-encoding (pass-through), with the index at the front for network use. The
// file is written under a temporary name and renamed when complete, so a failed
// or cancelled export never leaves a partial file behind.
class AudioExportSession : public base::Object {
public:
    enum class Status { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

    AudioExportSession(std::string sourcePath, std::string outputPath);
    static std::shared_ptr<AudioExportSession> make(std::string sourcePath, std::string outputPath);

    void setShouldOptimizeForNetworkUse(bool optimize) { m_faststart = optimize; }
    bool shouldOptimizeForNetworkUse() const { return m_faststart; }
    const std::string& sourcePath() const { return m_source; }
    const std::string& outputPath() const { return m_output; }

    // Runs on a worker thread; the completion runs on the main thread once the
    // status is Completed, Failed or Cancelled.
    void exportAsynchronously(std::function<void(AudioExportSession&)> completion);
    void cancelExport();
    Status status() const { return m_status.load(); }
    const std::optional<Error>& error() const { return m_error; }

    // The export itself, for callers already on a worker thread.
    static std::optional<Error> exportAudioTrack(const std::string& source, const std::string& output, bool faststart,
                                                 const std::atomic<bool>* cancel = nullptr);

private:
    std::string m_source;
    std::string m_output;
    bool m_faststart = true;
    std::atomic<Status> m_status{Status::Unknown};
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::optional<Error> m_error;
};

} // namespace media
