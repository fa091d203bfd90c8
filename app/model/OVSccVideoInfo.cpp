/*
 * Keeps the user's history, favourites and offline-cache rows in one store entity, told apart by
 * sccType, and builds each row from whichever model class the user was on. Every add goes through
 * getGuidOfVideoInfo for the identifier and saveVideoBaseInfo for the copied fields. History and
 * favourites then reuse an existing row of the same guid and type, while each cache call makes a
 * new row. createDate is set from the clock on each add or refresh and drives every list's order
 * through fetchRows. Deleting a cache row also removes it from the download manager and deletes
 * its file, but only inside the offline folder.
 */
#include "app/model/OVSccVideoInfo.h"
#include "platform/base/Json.h"

#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringVQValid.h"
#include "app/model/DownloadManagerContext.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/ModelValues.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVVideoFile.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;
using Row = std::shared_ptr<OVSccVideoInfo>;

namespace {

// Stored as createDate. Every list orders by it, so setting it again moves a row to the front of a
// newest-first list.
double ovSccVideoInfoNow()
{
    return base::Clock::current().now();
}

// Nothing when the attribute is missing or its text fails StringVQValid, so an invalid identifier
// or address counts as none.
std::optional<std::string> validText(const store::ManagedObject& row, const char* key)
{
    auto text = row.getOptString(key);
    if (!text || !StringVQValid::isValid(*text))
        return std::nullopt;
    return text;
}

// Rows matching the predicate, ordered by createDate and descending when newestFirst; the sort
// pair's second value is the ascending flag. History and favourites pass kListLimit, while the
// cache queries keep the default.
OVSccVideoInfoList fetchRows(const Predicate& predicate, bool newestFirst, size_t limit = 0)
{
    store::FetchRequest request;
    request.entity = OVSccVideoInfo::kEntityName;
    request.predicate = predicate;
    request.sort = {{"createDate", !newestFirst}};
    request.limit = limit;
    return store::castAll<OVSccVideoInfo>(OrvelDB::context().fetch(request));
}

// Copies an attribute as it is stored (an empty one stays empty).
void copy(OVSccVideoInfo& row, const char* key, const store::ManagedObject& from, const char* fromKey)
{
    row.setValue(key, from.value(fromKey));
}

// Shared by the two feed classes, whose fields carry the meb_ prefix. imageList is text turned
// into an array, and only its first image becomes videoImg; with no image, videoImg stays unset.
void fillFromFeedRow(OVSccVideoInfo& row, const store::ManagedObject& from)
{
    copy(row, "duration", from, "meb_duration");
    copy(row, "guid", from, "meb_guid");
    std::string images = from.getString("imageList");
    if (!images.empty()) {
        auto list = GeneralUtils::stringChangeToArray(images);
        if (list && !list->empty())
            row.setVideoImg(list->front());
    }
    copy(row, "title", from, "title");
    copy(row, "name", from, "meb_name");
    copy(row, "searchPath", from, "meb_searchPath");
    copy(row, "itemId", from, "itemId");
    row.setIsFM(false);
    copy(row, "memberType", from, "memberType");
}

// The offline file of a row: the stored path, or the file of that name in the current
// offline folder when the application's folder has moved. Nothing outside the folder.
std::optional<std::string> offlineFile(const std::string& localPath)
{
    if (localPath.empty())
        return std::nullopt;
    const std::string folder = DownloadManagerContext::offlineVideoDirectory();
    std::string path = localPath;
    // A relative path, or one that no longer exists, is looked up by its last component in the
    // current folder. rfind gives npos when there is no slash, and npos + 1 wraps to 0, so the
    // whole text is then the name: "a.mp4" and "/old/Offline/a.mp4" both look for a.mp4.
    if (path.front() != '/' || !base::fs::exists(path)) {
        auto moved = base::fs::confinedPath(folder, localPath.substr(localPath.rfind('/') + 1));
        if (!moved)
            return std::nullopt;
        path = *moved;
    }
    // Only an existing entry that is not a directory is returned, so a directory is never removed.
    if (!base::fs::exists(path) || base::fs::isDirectory(path))
        return std::nullopt;
    // Checked after the lookup as well, so an absolute stored path that exists must still lie
    // inside the offline folder.
    if (!base::fs::isInside(folder, path)) {
        base::logWarning("offline cache: refused to delete a file outside the offline folder: " + path);
        return std::nullopt;
    }
    return path;
}

// Takes the row out of the download queue and removes its file; the caller saves.
void removeCacheRow(const Row& row)
{
    if (!row)
        return;
    // Only a row that is not finished is passed to the download manager for removal.
    if (row->downloadState() != OVSccVideoInfo::kFinished)
        DownloadManagerContext::removeDownloadOf(row);
    if (auto file = offlineFile(row->localPath()))
        base::fs::remove(*file); // a file that will not go is left behind; the row goes
    // The row is deleted whether or not a file was found or removed.
    OrvelDB::context().deleteObject(row);
}

} // namespace

store::EntityDescription OVSccVideoInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVSccVideoInfo.def"
    // Every list query filters on sccType and sorts on createDate, the pair this index covers.
    e.index({"sccType", "createDate"});
    e.objectClass<OVSccVideoInfo>();
    return e;
}

// ---- Identity and lookup

std::optional<std::string> OVSccVideoInfo::getGuidOfVideoInfo(const std::shared_ptr<base::Object>& model)
{
    // The identifier key depends on the class: meb_guid for the two feed classes, guid for a video
    // detail or a row, and source_id for an audio resource.
    if (auto row = std::dynamic_pointer_cast<OVHomeInfo>(model))
        return validText(*row, "meb_guid");
    if (auto row = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(model))
        return validText(*row, "meb_guid");
    if (auto row = std::dynamic_pointer_cast<OVVideoInfo>(model))
        return validText(*row, "guid");
    if (auto row = std::dynamic_pointer_cast<FMResourceInfo>(model))
        return validText(*row, "source_id");
    if (auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(model))
        return validText(*row, "guid");
    return std::nullopt;
}

Row OVSccVideoInfo::getsccVideoByGuid(const std::string& guid, int64_t sccType)
{
    // An empty guid matches nothing, without a query.
    if (guid.empty())
        return nullptr;
    // The same guid may have one row in each list; sccType picks the list.
    return std::dynamic_pointer_cast<OVSccVideoInfo>(OrvelDB::context().findFirstMatching(
        kEntityName, Predicate::format("guid == %@ AND sccType == %@", guid, sccType)));
}

namespace {

bool hasRow(const std::shared_ptr<base::Object>& model, int64_t sccType)
{
    auto guid = OVSccVideoInfo::getGuidOfVideoInfo(model);
    // A model without a valid identifier is never in a list.
    return guid && OVSccVideoInfo::getsccVideoByGuid(*guid, sccType) != nullptr;
}

} // namespace

bool OVSccVideoInfo::isCollectVideo(const std::shared_ptr<base::Object>& model)
{
    return hasRow(model, kCollect);
}

bool OVSccVideoInfo::isDownLoadVideoInfo(const std::shared_ptr<base::Object>& model)
{
    return hasRow(model, kCache);
}

bool OVSccVideoInfo::isSeenVideo(const std::shared_ptr<base::Object>& model)
{
    return hasRow(model, kHistory);
}

std::optional<std::string> OVSccVideoInfo::hadSeenTimeForVideoInfo(const std::string& guid)
{
    // The stored position text of the history row, or nothing when the video has no history row.
    if (auto row = getsccVideoByGuid(guid, kHistory))
        return row->getOptString("seenTime");
    return std::nullopt;
}

std::optional<std::string> OVSccVideoInfo::hadSeenTimeForVideoInfo(const std::shared_ptr<base::Object>& model)
{
    auto guid = getGuidOfVideoInfo(model);
    return guid ? hadSeenTimeForVideoInfo(*guid) : std::nullopt;
}

// ---- History

Row OVSccVideoInfo::saveSeenVideoInfo(const std::shared_ptr<base::Object>& model, const std::string& seenTime)
{
    // Less than one whole second played is not worth a history row.
    if (!StringVQValid::isValid(seenTime) || base::intValue(seenTime) <= 0)
        return nullptr;
    auto guid = getGuidOfVideoInfo(model);
    if (!guid)
        return nullptr;
    // An existing history row is reused, so a guid has one history row and playing again only
    // updates its position and date.
    Row row = getsccVideoByGuid(*guid, kHistory);
    if (!row) {
        row = saveVideoBaseInfo(model);
        if (!row)
            return nullptr;
        // saveVideoBaseInfo sets no list type, so it is set here.
        row->setSccType(kHistory);
    }
    row->setSeenTime(seenTime);
    row->setCreateDate(ovSccVideoInfoNow());
    OrvelDB::save();
    return row;
}

OVSccVideoInfoList OVSccVideoInfo::getAllSeenVideoInfos(bool isFM)
{
    // 1 is kHistory. Newest first, at most kListLimit rows.
    return fetchRows(Predicate::format("sccType == 1 AND isFM == %@", isFM), true, kListLimit);
}

OVSccVideoInfoList OVSccVideoInfo::getAllSeenSccInfos()
{
    // Videos then audio, each half capped on its own, so up to twice kListLimit rows.
    OVSccVideoInfoList list = getAllSeenVideoInfos(false);
    OVSccVideoInfoList audio = getAllSeenVideoInfos(true);
    list.insert(list.end(), audio.begin(), audio.end());
    return list;
}

void OVSccVideoInfo::deleteAllSeenVideoInfos(bool isFM)
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("sccType == 1 AND isFM == %@", isFM));
    OrvelDB::save();
}

void OVSccVideoInfo::deleteSeenVideoInfo(const Row& row)
{
    // Any row is deleted whatever its list, and the favourites deletes reuse this. A null row
    // still saves.
    if (row)
        OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}

void OVSccVideoInfo::deleteSeenVideoInfos(const OVSccVideoInfoList& rows)
{
    for (const auto& row : rows)
        if (row)
            OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}

// ---- Favourites

Row OVSccVideoInfo::collectVideoInfo(const std::shared_ptr<base::Object>& model)
{
    auto guid = getGuidOfVideoInfo(model);
    if (!guid)
        return nullptr;
    // Collecting an existing favourite keeps its row and only refreshes createDate, moving it to
    // the front.
    Row row = getsccVideoByGuid(*guid, kCollect);
    if (!row) {
        row = saveVideoBaseInfo(model);
        if (!row)
            return nullptr;
        row->setSccType(kCollect);
    }
    row->setCreateDate(ovSccVideoInfoNow());
    OrvelDB::save();
    return row;
}

void OVSccVideoInfo::cancleCollectVideo(const std::shared_ptr<base::Object>& model)
{
    if (auto guid = getGuidOfVideoInfo(model))
        if (auto row = getsccVideoByGuid(*guid, kCollect))
            OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}

OVSccVideoInfoList OVSccVideoInfo::getAllCollectVideoInfos(bool isFM)
{
    // 2 is kCollect.
    return fetchRows(Predicate::format("sccType == 2 AND isFM == %@", isFM), true, kListLimit);
}

OVSccVideoInfoList OVSccVideoInfo::getAllCollectSccInfos()
{
    OVSccVideoInfoList list = getAllCollectVideoInfos(false);
    OVSccVideoInfoList audio = getAllCollectVideoInfos(true);
    list.insert(list.end(), audio.begin(), audio.end());
    return list;
}

void OVSccVideoInfo::deleteAllCollectVideoInfos(bool isFM)
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("sccType == 2 AND isFM == %@", isFM));
    OrvelDB::save();
}

void OVSccVideoInfo::deleteCollectVideoInfo(const Row& row)
{
    // Deletes the row only; unlike deleteCacheVideoInfo, no file or download is touched.
    deleteSeenVideoInfo(row);
}

void OVSccVideoInfo::deleteCollectVideoInfos(const OVSccVideoInfoList& rows)
{
    deleteSeenVideoInfos(rows);
}

// ---- Offline cache

Row OVSccVideoInfo::cacheVideoInfo(const std::shared_ptr<base::Object>& model)
{
    // Unlike history and favourites, there is no lookup of an existing row: each call adds a new
    // cache row.
    if (!getGuidOfVideoInfo(model))
        return nullptr;
    Row row = saveVideoBaseInfo(model);
    if (!row)
        return nullptr;
    row->setSccType(kCache);
    auto info = getVideoFileDownLoadInfo(model);
    double sizeKB = info ? base::getDouble(*info, "size") : 0;
    // The negated test also rejects NaN. Missing download info, or a zero, negative or infinite
    // size, removes the new row again and records nothing.
    if (!(sizeKB > 0) || !std::isfinite(sizeKB)) {
        OrvelDB::context().deleteObject(row);
        return nullptr;
    }
    // The size is in kilobytes and is stored in bytes: 1.5 gives 1536.
    row->setTotalLength(std::llround(sizeKB * 1024));
    row->setMediaUrl(ModelValues::replyText(*info, "downloadurl"));
    row->setCreateDate(ovSccVideoInfoNow());
    OrvelDB::save();
    return row;
}

Row OVSccVideoInfo::cacheVideoInfo(const std::shared_ptr<base::Object>& model, int64_t downLoadState)
{
    // The base overload has already saved; the state is set here and saved again.
    Row row = cacheVideoInfo(model);
    if (!row)
        return nullptr;
    row->setDownloadState(downLoadState);
    OrvelDB::save();
    return row;
}

Row OVSccVideoInfo::cacheVideoInfo(const std::shared_ptr<base::Object>& model, int64_t downLoadState,
                                   const std::string& localAddress)
{
    Row row = cacheVideoInfo(model);
    if (!row)
        return nullptr;
    row->setDownloadState(downLoadState);
    row->setLocalPath(localAddress);
    OrvelDB::save();
    return row;
}

OVSccVideoInfoList OVSccVideoInfo::getAllCacheSccInfos()
{
    // No isFM filter, so video and audio cache rows come together.
    return fetchRows(Predicate::format("sccType == 3"), true);
}

OVSccVideoInfoList OVSccVideoInfo::getAllCacheVideoInfos(bool isFM)
{
    return fetchRows(Predicate::format("sccType == 3 AND isFM == %@", isFM), true);
}

OVSccVideoInfoList OVSccVideoInfo::getAllCacheUnFinishVideoInfos(bool isFM)
{
    // 3 is kFinished. Unfinished rows come oldest first, which is the queue order.
    return fetchRows(Predicate::format("sccType == 3 AND downloadState != 3 AND isFM == %@", isFM), false);
}

OVSccVideoInfoList OVSccVideoInfo::getAllCacheFinishVideoInfos(bool isFM)
{
    return fetchRows(Predicate::format("sccType == 3 AND downloadState == 3 AND isFM == %@", isFM), true);
}

OVSccVideoInfoList OVSccVideoInfo::getDownLoadVideoInfo(int64_t state)
{
    return fetchRows(Predicate::format("sccType == 3 AND downloadState == %d", state), true);
}

OVSccVideoInfoList OVSccVideoInfo::getDownLoadVideoInfoIsFM(int64_t state, bool isFM)
{
    return fetchRows(Predicate::format("sccType == 3 AND downloadState == %d AND isFM == %@", state, isFM), true);
}

OVSccVideoInfoList OVSccVideoInfo::getDownLoadVideoInfoAscending(int64_t state, bool ascending)
{
    // ascending true gives oldest first.
    return fetchRows(Predicate::format("sccType == 3 AND downloadState == %d", state), !ascending);
}

Row OVSccVideoInfo::getReadyDownloadVideoInfo()
{
    OVSccVideoInfoList rows = getDownLoadVideoInfoAscending(kWaiting, true);
    // The oldest waiting row is the next to download; nullptr when none is waiting.
    return rows.empty() ? nullptr : rows.front();
}

void OVSccVideoInfo::deleteCacheVideoInfo(const Row& row)
{
    if (!row)
        return;
    removeCacheRow(row);
    OrvelDB::save();
}

void OVSccVideoInfo::deleteCacheVideInfosArray(const OVSccVideoInfoList& rows)
{
    // An empty list saves nothing.
    if (rows.empty())
        return;
    // Each row is removed on its own, then one save covers them all.
    for (const auto& row : rows)
        removeCacheRow(row);
    OrvelDB::save();
}

void OVSccVideoInfo::deleteCacheVideoInfos(const std::vector<CacheEntry>& entries)
{
    for (const auto& entry : entries) {
        // A group is deleted with one save, and a single row with its own save.
        if (const auto* group = std::get_if<OVSccVideoInfoList>(&entry))
            deleteCacheVideInfosArray(*group);
        else if (const auto* row = std::get_if<Row>(&entry))
            deleteCacheVideoInfo(*row);
    }
}

void OVSccVideoInfo::deleteAllCacheVideoInfos(bool isFM)
{
    deleteCacheVideInfosArray(getAllCacheVideoInfos(isFM));
}

// ---- Maintenance

Row OVSccVideoInfo::saveVideoBaseInfo(const std::shared_ptr<base::Object>& model)
{
    auto home = std::dynamic_pointer_cast<OVHomeInfo>(model);
    auto body = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(model);
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(model);
    auto scc = std::dynamic_pointer_cast<OVSccVideoInfo>(model);
    auto audio = std::dynamic_pointer_cast<FMResourceInfo>(model);
    // Any other class gives nullptr before a row is made.
    if (!home && !body && !video && !scc && !audio)
        return nullptr;
    // The new row is only in the context. Each caller sets the list type and saves, and
    // cacheVideoInfo deletes it again when the size check fails.
    Row row = OrvelDB::context().create<OVSccVideoInfo>(kEntityName);
    if (!row)
        return nullptr;
    // The first matching cast, in this order, decides which fields are copied.
    if (home) {
        fillFromFeedRow(*row, *home);
        copy(*row, "cpName", *home, "meb_cpName");
        copy(*row, "weMediaName", *home, "we_name");
        copy(*row, "weMediaId", *home, "we_id");
    } else if (body) {
        fillFromFeedRow(*row, *body);
        copy(*row, "weMediaName", *body, "weMediaName");
    } else if (video) {
        row->setDuration(ModelValues::numberText(video->duration()));
        copy(*row, "guid", *video, "guid");
        // A null image falls back to thumbImageUrl, and a null title falls back to name.
        copy(*row, "videoImg", *video, video->isNull("image") ? "thumbImageUrl" : "image");
        copy(*row, "title", *video, video->isNull("title") ? "name" : "title");
        copy(*row, "name", *video, "name");
        copy(*row, "searchPath", *video, "searchPath");
        copy(*row, "itemId", *video, "itemId");
        copy(*row, "cpName", *video, "cpName");
        copy(*row, "weMediaName", *video, "we_name");
        copy(*row, "weMediaId", *video, "we_id");
        row->setIsFM(false);
        copy(*row, "memberType", *video, "memberType");
    } else if (scc) {
        // A row copied from another row takes the same keys and keeps its isFM.
        for (const char* key : {"duration", "guid", "videoImg", "title", "name", "searchPath", "itemId", "cpName",
                                "weMediaName", "weMediaId", "memberType"})
            copy(*row, key, *scc, key);
        row->setIsFM(scc->isFM());
    } else {
        copy(*row, "duration", *audio, "duration");
        copy(*row, "guid", *audio, "source_id");
        copy(*row, "videoImg", *audio, "img370_370");
        copy(*row, "title", *audio, "title");
        copy(*row, "name", *audio, "programName");
        // An audio row gets an empty search path and member type. Its guid is source_id, as
        // getGuidOfVideoInfo reads it, and the play address is copied only when there is one.
        row->setSearchPath("");
        row->setIsFM(true);
        row->setMemberType("");
        if (auto url = audio->getAudioPlayUrl())
            row->setAudioUrl(*url);
        copy(*row, "fmProgramId", *audio, "programId");
    }
    return row;
}

std::optional<base::Value> OVSccVideoInfo::getVideoFileDownLoadInfo(const std::shared_ptr<base::Object>& model)
{
    base::Value info = base::Value::object();
    // Only feed items, video details and audio resources give download info; a self-media list
    // item or a row gives nothing.
    OVVideoFileList files;
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(model)) {
        files = home->videoFiles();
    } else if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(model)) {
        files = video->infoFiles();
    } else if (auto audio = std::dynamic_pointer_cast<FMResourceInfo>(model)) {
        // Audio takes its MP3 file, and the size is copied as text.
        auto file = audio->getMP3FMFileInfo();
        if (!file)
            return std::nullopt;
        if (auto url = validText(*file, "filePath"))
            info["downloadurl"] = *url;
        if (auto size = file->getOptString("size"))
            info["size"] = *size;
        return info;
    } else {
        return std::nullopt;
    }
    // The 500k MP4 is preferred, and the 350k one is taken when it is missing; with neither there
    // is nothing.
    auto file = OVVideoFile::getVideoFile(files, "mp4500k");
    if (!file)
        file = OVVideoFile::getVideoFile(files, "mp4350k");
    if (!file)
        return std::nullopt;
    if (auto url = validText(*file, "mediaUrl"))
        info["downloadurl"] = *url;
    if (auto size = file->getOptDouble("filesize"))
        info["size"] = *size;
    return info;
}

void OVSccVideoInfo::forceUpdateSccInfo()
{
    // Every row, in any list, is marked as video.
    for (auto& row : store::castAll<OVSccVideoInfo>(OrvelDB::context().findAll(kEntityName)))
        row->setIsFM(false);
    OrvelDB::save();
}

bool OVSccVideoInfo::needsForceUpdateFromVersion(std::string_view latestVersion)
{
    // Versions before 7.2.0 need the update: "7.1.9" does, while "7.2.0" and an empty text do not.
    return !latestVersion.empty() && base::compareVersions(latestVersion, "7.2.0") < 0;
}

void OVSccVideoInfo::saveToPersistentStoreVideoInfo()
{
    // Saves pending changes, such as fields a caller set on a row directly.
    OrvelDB::save();
}
