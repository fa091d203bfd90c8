#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVSccVideoInfo;
using OVSccVideoInfoList = std::vector<std::shared_ptr<OVSccVideoInfo>>;

// The user's own lists in one entity: history (sccType 1, with the position reached),
// favourites (2) and the offline cache (3, with the download state 0 waiting,
// 1 downloading, 2 paused, 3 finished). A row is made from the model the user was
// looking at: a feed item, a self-media list item, a video detail, an audio resource
// or another row. Queries give an empty list when nothing matches.
class OVSccVideoInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVSccVideoInfo";
    static store::EntityDescription entityDescription();

    enum SccType { kHistory = 1, kCollect = 2, kCache = 3 };
    enum DownloadState { kWaiting = 0, kDownloading = 1, kPaused = 2, kFinished = 3 };
    // The newest rows a history or favourites list shows.
    static constexpr size_t kListLimit = 100;

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVSccVideoInfo.def"

    // ---- Identity and lookup ----
    // The model's identifier when it is valid; nothing for another class.
    static std::optional<std::string> getGuidOfVideoInfo(const std::shared_ptr<base::Object>& model);
    static std::shared_ptr<OVSccVideoInfo> getsccVideoByGuid(const std::string& guid, int64_t sccType);
    static bool isCollectVideo(const std::shared_ptr<base::Object>& model);
    static bool isDownLoadVideoInfo(const std::shared_ptr<base::Object>& model);
    static bool isSeenVideo(const std::shared_ptr<base::Object>& model);
    static std::optional<std::string> hadSeenTimeForVideoInfo(const std::string& guid);
    static std::optional<std::string> hadSeenTimeForVideoInfo(const std::shared_ptr<base::Object>& model);

    // ---- History ----
    // Records the position (a text of at least one whole second) and moves the row to
    // the front; nullptr when nothing is recorded.
    static std::shared_ptr<OVSccVideoInfo> saveSeenVideoInfo(const std::shared_ptr<base::Object>& model,
                                                             const std::string& seenTime);
    static OVSccVideoInfoList getAllSeenVideoInfos(bool isFM);
    // Videos, then audio.
    static OVSccVideoInfoList getAllSeenSccInfos();
    static void deleteAllSeenVideoInfos(bool isFM);
    static void deleteSeenVideoInfo(const std::shared_ptr<OVSccVideoInfo>& row);
    static void deleteSeenVideoInfos(const OVSccVideoInfoList& rows);

    // ---- Favourites ----
    static std::shared_ptr<OVSccVideoInfo> collectVideoInfo(const std::shared_ptr<base::Object>& model);
    static void cancleCollectVideo(const std::shared_ptr<base::Object>& model);
    static OVSccVideoInfoList getAllCollectVideoInfos(bool isFM);
    static OVSccVideoInfoList getAllCollectSccInfos();
    static void deleteAllCollectVideoInfos(bool isFM);
    static void deleteCollectVideoInfo(const std::shared_ptr<OVSccVideoInfo>& row);
    static void deleteCollectVideoInfos(const OVSccVideoInfoList& rows);

    // ---- Offline cache ----
    // A new cache row with the download address and size; nullptr when the model has no
    // identifier or no file of known size.
    static std::shared_ptr<OVSccVideoInfo> cacheVideoInfo(const std::shared_ptr<base::Object>& model);
    static std::shared_ptr<OVSccVideoInfo> cacheVideoInfo(const std::shared_ptr<base::Object>& model,
                                                          int64_t downLoadState);
    static std::shared_ptr<OVSccVideoInfo> cacheVideoInfo(const std::shared_ptr<base::Object>& model,
                                                          int64_t downLoadState, const std::string& localAddress);
    static OVSccVideoInfoList getAllCacheSccInfos();
    static OVSccVideoInfoList getAllCacheVideoInfos(bool isFM);
    // Queue order: oldest first.
    static OVSccVideoInfoList getAllCacheUnFinishVideoInfos(bool isFM);
    static OVSccVideoInfoList getAllCacheFinishVideoInfos(bool isFM);
    // Rows of a download state, newest first.
    static OVSccVideoInfoList getDownLoadVideoInfo(int64_t state);
    static OVSccVideoInfoList getDownLoadVideoInfoIsFM(int64_t state, bool isFM);
    static OVSccVideoInfoList getDownLoadVideoInfoAscending(int64_t state, bool ascending);
    // The oldest waiting row.
    static std::shared_ptr<OVSccVideoInfo> getReadyDownloadVideoInfo();

    // Deletes the row and its offline file (never a file outside the offline folder); a
    // row that is not finished is first taken from the download manager.
    static void deleteCacheVideoInfo(const std::shared_ptr<OVSccVideoInfo>& row);
    static void deleteCacheVideInfosArray(const OVSccVideoInfoList& rows);
    // Rows and groups of rows, as the cache screens pass them.
    using CacheEntry = std::variant<std::shared_ptr<OVSccVideoInfo>, OVSccVideoInfoList>;
    static void deleteCacheVideoInfos(const std::vector<CacheEntry>& entries);
    static void deleteAllCacheVideoInfos(bool isFM);

    // ---- Maintenance ----
    // A new row filled from the model; nullptr for a class the lists do not keep.
    static std::shared_ptr<OVSccVideoInfo> saveVideoBaseInfo(const std::shared_ptr<base::Object>& model);
    // {"downloadurl", "size" (kilobytes)} of the file to keep offline, or nothing.
    static std::optional<base::Value> getVideoFileDownLoadInfo(const std::shared_ptr<base::Object>& model);
    // Every row becomes a video row (upgrade from a version that stored no audio).
    static void forceUpdateSccInfo();
    // Whether an upgrade from that stored version needs forceUpdateSccInfo: versions
    // compare part by part as numbers; a fresh installation (no version) never does.
    static bool needsForceUpdateFromVersion(std::string_view latestVersion);
    static void saveToPersistentStoreVideoInfo();
};
