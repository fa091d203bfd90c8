/*
 * Handles the per-definition media-file rows of playable items. The save functions import one
 * unsaved row per reply dictionary and rename the 360-degree use types to on-demand ones. The
 * lookup functions pick a row from such a list by use type, with fixed fallback orders for
 * playback. deleteAllVideoFiles removes rows that no owner links to any more.
 */
#include "app/model/OVVideoFile.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;

store::EntityDescription OVVideoFile::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVVideoFile.def"
    // A row can hang off any of three owners; deleteAllVideoFiles treats a row with none of them
    // as having no owner.
    e.toOne("homeInfo", "OVHomeInfo", "videoFiles");
    e.toOne("weMediaBodyInfo", "OVHomeWeMediaBodyInfo", "videoFiles");
    e.toOne("videoInfo", "OVVideoInfo", "infoFiles");
    e.objectClass<OVVideoFile>();
    return e;
}

OVVideoFileList OVVideoFile::saveHomePageVideofileInfo(const base::Value& files, bool isVRVideo)
{
    OVVideoFileList rows;
    if (!files.is_array())
        return rows;
    // This holds the address of the last "VRmp42M" row seen, for use after the loop.
    std::string vr2MUrl;
    for (const auto& dict : files) {
        auto row = std::dynamic_pointer_cast<OVVideoFile>(OrvelDB::context().importObject(kEntityName, dict));
        if (!row)
            continue;
        const std::string type = row->useType();
        // The mapping is "VRmp41M" to "mp4350k", "VRmp42M" to "mp4500k" and "VRmp44M" to "mp41M";
        // any other type stays as sent.
        if (type == "VRmp41M") {
            row->setUseType("mp4350k");
        } else if (type == "VRmp42M") {
            row->setUseType("mp4500k");
            vr2MUrl = row->mediaUrl();
        } else if (type == "VRmp44M") {
            row->setUseType("mp41M");
        }
        rows.push_back(std::move(row));
    }
    // A 360-degree video plays its 2M stream for the highest definition too.
    if (isVRVideo && !vr2MUrl.empty()) {
        // Without an "mp41M" row in the list, nothing changes.
        if (auto top = getVideoFile(rows, "mp41M"))
            top->setMediaUrl(vr2MUrl);
    }
    return rows;
}

OVVideoFileList OVVideoFile::saveWeMediaVideofileInfo(const base::Value& files, bool isVRVideo)
{
    // Self-media rows get exactly the same handling as home-page rows.
    return saveHomePageVideofileInfo(files, isVRVideo);
}

std::shared_ptr<OVVideoFile> OVVideoFile::getVideoFile(const OVVideoFileList& files, const std::string& useType)
{
    for (const auto& file : files)
        if (file && file->useType() == useType)
            return file;
    return nullptr;
}

std::shared_ptr<OVVideoFile> OVVideoFile::getPlayAddress(const OVVideoFileList& files, const std::string& useType,
                                                         bool isLive)
{
    // A row counts only if its use type matches and its address is non-empty, so rows without an
    // address are passed over.
    auto playable = [&](const std::string& type) -> std::shared_ptr<OVVideoFile> {
        for (const auto& file : files)
            if (file && file->useType() == type && !file->mediaUrl().empty())
                return file;
        return nullptr;
    };
    if (files.empty())
        return nullptr;
    // Asking for "mp4500k" on demand when that row has no address falls through to "mp41M", then
    // to "mp4350k" (an "mp4500k" in the fallback order still has no address).
    if (auto preferred = playable(useType))
        return preferred;
    static const char* const kLiveOrder[] = {"videoH", "videoM", "videoL", "video"};
    static const char* const kOnDemandOrder[] = {"mp41M", "mp4500k", "mp4350k"};
    if (isLive) {
        for (const char* type : kLiveOrder)
            if (auto file = playable(type))
                return file;
    } else {
        for (const char* type : kOnDemandOrder)
            if (auto file = playable(type))
                return file;
    }
    return nullptr;
}

std::optional<std::string> OVVideoFile::getAuidoUrl(const OVVideoFileList& files, bool isLive)
{
    // The first matching row with a non-empty address wins.
    const std::string type = isLive ? "audio" : "mp3";
    for (const auto& file : files)
        if (file && file->useType() == type && !file->mediaUrl().empty())
            return file->mediaUrl();
    return std::nullopt;
}

void OVVideoFile::deleteAllVideoFiles()
{
    auto& ctx = OrvelDB::context();
    // A row with all three relations nil has no owner left.
    size_t removed = ctx.deleteMatching(
        kEntityName, store::Predicate::format("homeInfo == nil AND videoInfo == nil AND weMediaBodyInfo == nil"));
    // The store is saved only when at least one row was removed.
    if (removed > 0)
        OrvelDB::save();
}
