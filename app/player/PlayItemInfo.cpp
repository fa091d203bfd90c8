/*
 * Keeps one process-wide play context, made lazily under a mutex and installed as the current
 * PlayContext. The static kind tests and list-stepping functions all work on that shared instance
 * rather than on `this`. Stepping moves playIndex through videoList, wrapping at either end; next
 * skips ad rows while previous does not. setModelType recomputes the audio-mode flag from the kind
 * and the app state. clearPlayInfo resets the list and position but keeps the kind.
 */
#include "app/player/PlayItemInfo.h"

#include <mutex>

#include "app/foundation/AppState.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"

namespace {

bool isKind(PlayModelType kind)
{
    // Calls shareObject, so a test made before any context exists creates and installs one.
    return PlayItemInfo::shareObject()->modelType() == static_cast<uint64_t>(kind);
}

bool isPlayableRow(const std::shared_ptr<base::Object>& row)
{
    // A null row is never playable.
    return row
        && (row->isKindOf<OVVideoInfo>() || row->isKindOf<OVHomeInfo>() || row->isKindOf<OVHomeTopicInfo>()
            || row->isKindOf<OVSccVideoInfo>() || row->isKindOf<FMResourceInfo>());
}

} // namespace

std::shared_ptr<PlayItemInfo> PlayItemInfo::shareObject()
{
    // The mutex only serializes creation. A current context of another PlayContext type fails the
    // cast and is replaced by a fresh PlayItemInfo.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto context = std::dynamic_pointer_cast<PlayItemInfo>(PlayContext::current());
    if (!context) {
        context = std::make_shared<PlayItemInfo>();
        context->logChannelId = "";
        PlayContext::setCurrent(context);
    }
    return context;
}

bool PlayItemInfo::isPlayVideoType()
{
    return isKind(PlayModelType::Video);
}
bool PlayItemInfo::isPlayTopicType()
{
    return isKind(PlayModelType::Topic);
}
bool PlayItemInfo::isPlayLiveType()
{
    return isKind(PlayModelType::Live);
}
bool PlayItemInfo::playsLive() const
{
    // Unlike the static tests, this reads the instance's own kind.
    return m_modelType == static_cast<uint64_t>(PlayModelType::Live);
}
bool PlayItemInfo::isPlayVRType()
{
    return isKind(PlayModelType::VRLive);
}
bool PlayItemInfo::isPlayVRVideoType()
{
    return isKind(PlayModelType::VRVideo);
}
bool PlayItemInfo::isPlayListType()
{
    return isKind(PlayModelType::List);
}
bool PlayItemInfo::isPlayFMType()
{
    return isKind(PlayModelType::FM);
}
bool PlayItemInfo::isPlayFMDownLoadType()
{
    return isKind(PlayModelType::FMDownLoad);
}

bool PlayItemInfo::isPlayDownLoadType()
{
    return isKind(PlayModelType::DownLoad) || isKind(PlayModelType::FMDownLoad);
}

void PlayItemInfo::setModelType(uint64_t type)
{
    m_modelType = type;
    // Recomputed on every call, so a later non-audio kind turns audio mode off, unless the app
    // state's audio-entry flag forces it back on.
    isAudioMode =
        type == static_cast<uint64_t>(PlayModelType::FM) || type == static_cast<uint64_t>(PlayModelType::FMDownLoad);
    auto state = AppState::current();
    if (state && state->isFromAudioEnter)
        isAudioMode = true;
}

void PlayItemInfo::setVideoLogStartTime(double seconds)
{
    videoLogPreStartTime = videoLogStartTime;
    videoLogStartTime = seconds;
}

std::shared_ptr<base::Object> PlayItemInfo::nextPlayVideo()
{
    auto info = shareObject();
    const auto n = static_cast<int64_t>(info->videoList.size());
    // Each row is looked at once at most, so a list of nothing but ad rows ends.
    for (int64_t looked = 0; looked < n; ++looked) {
        // Past the end, or from an index left outside a shrunken list, this wraps to 0: with n=3,
        // playIndex 2 becomes 3 and then 0.
        int64_t next = info->playIndex + 1;
        info->playIndex = next >= 0 && next < n ? next : 0;
        auto row = info->videoList[static_cast<size_t>(info->playIndex)];
        if (row && row->isKindOf<ADNormalInfo>())
            continue;
        // A non-ad row of another kind ends the walk with nothing, and playIndex stays on that
        // row.
        return isPlayableRow(row) ? row : nullptr;
    }
    // Reached on an empty list, with playIndex unchanged, or on a list of nothing but ads.
    return nullptr;
}

std::shared_ptr<base::Object> PlayItemInfo::prevPlayVideo()
{
    auto info = shareObject();
    const auto n = static_cast<int64_t>(info->videoList.size());
    if (n == 0)
        return nullptr;
    // Example: with n=4, playIndex 0 becomes 3 and playIndex 2 becomes 1.
    info->playIndex = info->playIndex > 0 ? info->playIndex - 1 : n - 1;
    // An index left outside a list that has since shrunk wraps to the last row.
    if (info->playIndex >= n)
        info->playIndex = n - 1;
    auto row = info->videoList[static_cast<size_t>(info->playIndex)];
    return isPlayableRow(row) ? row : nullptr;
}

void PlayItemInfo::updatePlayIndex()
{
    auto info = shareObject();
    for (size_t i = 0; i < info->videoList.size(); ++i) {
        // Compares pointers, not contents, and takes the first match.
        if (info->videoList[i] == info->playVideo) {
            info->playIndex = static_cast<int64_t>(i);
            return;
        }
    }
}

void PlayItemInfo::clearPlayInfo()
{
    auto info = shareObject();
    info->start = 0;
    info->playIndex = 0;
    // Gives the context a fresh list of its own; a list shared from a screen is left as it was.
    info->videoList.clear();
    info->playVideo.reset();
    info->finishMedia.reset();
}
