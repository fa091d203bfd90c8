// The sound track of a finished video, beside it as "<guid>.m4a".

#include <filesystem>

#include "app/foundation/GeneralUtils.h"
#include "app/offline/QDDownloadManager.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "platform/media/AudioExportSession.h"

void QDDownloadManager::exportAudioTrack(const std::string& source, const std::string& output,
                                         std::function<void(bool)> done)
{
    auto session = media::AudioExportSession::make(source, output);
    session->setShouldOptimizeForNetworkUse(true);
    // done gets true only for the Completed status; any other status gives false, and a null done
    // is skipped.
    session->exportAsynchronously([done = std::move(done)](media::AudioExportSession& finished) {
        if (done)
            done(finished.status() == media::AudioExportSession::Status::Completed);
    });
}

void QDDownloadManager::generateAudioWithDownload(
    const std::shared_ptr<OVSccVideoInfo>& row, const std::function<void(std::shared_ptr<OVSccVideoInfo>)>& completion)
{
    if (!row)
        return;
    // Rows flagged isFM only get the completion, with no export.
    if (row->isFM()) {
        if (completion)
            completion(row);
        return;
    }
    const std::string video = row->localPath();
    // A row without a local path or a usable guid ends with no completion call, and so does one
    // whose video file is missing.
    if (video.empty() || !base::fs::isPlainFileName(row->guid()))
        return;
    // For example, "<Caches>/Video/g1.mp4" gives "<Caches>/Video/g1.m4a".
    const std::string audio = base::fs::join(std::filesystem::path(video).parent_path().string(), row->guid() + ".m4a");
    if (base::fs::exists(audio)) {
        if (completion)
            completion(row);
        return;
    }
    if (!base::fs::isFile(video))
        return;
    sharedQDDownloadManager()->exportAudioTrack(video, audio, [row, audio, completion](bool completed) {
        if (!completed)
            return;
        // A completed export that left a file under 1 byte starts one retry. The completion runs
        // straight away, without waiting for that retry.
        if (GeneralUtils::getFileSizeAtPath(audio) < 1)
            retrySeparateAudioWithVideo(audio);
        if (completion)
            completion(row);
    });
}

void QDDownloadManager::retrySeparateAudioWithVideo(const std::string& audioPath)
{
    base::fs::remove(audioPath);
    if (!base::hasSuffix(audioPath, ".m4a"))
        return;
    // Only a video named ".mp4" is retried; for example, ".../g1.m4a" gives ".../g1.mp4". The
    // empty sound file is removed first.
    const std::string video = audioPath.substr(0, audioPath.size() - 4) + ".mp4";
    if (!base::fs::isFile(video))
        return;
    sharedQDDownloadManager()->exportAudioTrack(video, audioPath, nullptr);
}
