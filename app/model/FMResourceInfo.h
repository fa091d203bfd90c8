#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/FMFileInfo.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMResourceInfo;
using FMResourceInfoList = std::vector<std::shared_ptr<FMResourceInfo>>;

// One audio resource (an episode of an audio programme) with its audio files, the
// choice of the file to play or keep offline, and the saves of the audio replies that
// bring resources (a column's pages, the banners and cards of the audio home).
class FMResourceInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMResourceInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMResourceInfo.def"
    std::vector<std::shared_ptr<FMFileInfo>> audiolistArray() const
    {
        return getObjects<FMFileInfo>("audiolistArray");
    }
    void setAudiolistArray(const std::vector<std::shared_ptr<FMFileInfo>>& files)
    {
        setObjects("audiolistArray", files);
    }

    // The address of the first file whose extension is "mp3" in any letter case.
    std::optional<std::string> getAudioPlayUrl() const;
    // The first file whose extension is exactly "mp3" (the one that can be kept offline).
    std::shared_ptr<FMFileInfo> getMP3FMFileInfo() const;

    // A page of a column's resources with their files; every resource of the page takes
    // the programme's first name: on the first page the first resource's title, on a
    // later page the name stored for the programme. The rows in reply order; saves.
    static FMResourceInfoList saveFMResourceInfo(const base::Value& resources, bool isUpdate);
    // The resource of a banner (an empty card title) or a card; nothing for anything but a dictionary. Saves.
    static std::shared_ptr<FMResourceInfo> saveHeaderResourceInfo(const base::Value& dict,
                                                                  const std::string& cardTitle);
    static FMResourceInfoList saveBodyResourceInfo(const base::Value& resources, const std::string& cardTitle);
    // The programme's stored first name ("" when none), handed on to the card and banner
    // resources of that resource id that have none.
    static std::string getNewsetNameWithGroupID(const std::string& programId, const std::string& sourceId);
    static void setNewsetNameWith(const std::string& sourceId, const std::string& firstName);
    static void deleteFMResourceInfo();
};
