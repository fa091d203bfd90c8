#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVVideoFile;
using OVVideoFileList = std::vector<std::shared_ptr<OVVideoFile>>;

// The media-file row of a playable item, one per definition (useType): "mp4350k",
// "mp4500k", "mp41M" on demand; "video", "videoH", "videoM", "videoL" live; "audio"
// and "mp3" audio only. Owned by a feed item, a self-media item or a video detail.
class OVVideoFile : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVVideoFile";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVVideoFile.def"

    // New rows from the reply's file dictionaries, in reply order, with the 360-degree
    // names turned into the on-demand ones; not attached and not saved (the caller sets
    // them as its relation and saves). Empty when there are none.
    static OVVideoFileList saveHomePageVideofileInfo(const base::Value& files, bool isVRVideo);
    static OVVideoFileList saveWeMediaVideofileInfo(const base::Value& files, bool isVRVideo);

    // The first row of that definition, or nullptr.
    static std::shared_ptr<OVVideoFile> getVideoFile(const OVVideoFileList& files, const std::string& useType);
    // The row to play: the preferred definition with an address, else the first with an
    // address in the fixed order (live "videoH", "videoM", "videoL", "video"; on demand
    // "mp41M", "mp4500k", "mp4350k"); nullptr when none qualifies.
    static std::shared_ptr<OVVideoFile> getPlayAddress(const OVVideoFileList& files, const std::string& useType,
                                                       bool isLive);
    // The audio-only address ("audio" live, "mp3" on demand), or nothing.
    static std::optional<std::string> getAuidoUrl(const OVVideoFileList& files, bool isLive);
    // Start-up clean-up: removes the file rows that no item owns any more (left behind
    // by replaced pages and live-channel player items); saves.
    static void deleteAllVideoFiles();
};
