#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/OVVideoFile.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVHomeWeMediaBodyInfo;
class OVHomeWeMediaInfo;
using OVHomeWeMediaBodyInfoList = std::vector<std::shared_ptr<OVHomeWeMediaBodyInfo>>;

// One video row of a self-media page (OVHomeWeMediaInfo), shaped like a feed item:
// "meb_" attributes hold the fields of its member object ("memberItem").
class OVHomeWeMediaBodyInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVHomeWeMediaBodyInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVHomeWeMediaBodyInfo.def"
    OVVideoFileList videoFiles() const
    {
        return getObjects<OVVideoFile>("videoFiles");
    }
    void setVideoFiles(const OVVideoFileList& files)
    {
        setObjects("videoFiles", files);
    }

    // The valid videos of a page's "bodyList" (title, guid and item id), in order; the
    // subscription pages pass their account, whose name and picture the rows carry.
    // Not saved: the page save saves.
    static OVHomeWeMediaBodyInfoList saveHomeWeMediaBodyInfo(const base::Value& videos, const std::string& requestType,
                                                             const std::shared_ptr<OVHomeWeMediaInfo>& account,
                                                             unsigned refreshType);
    // Not saved.
    static void deleteInfoWithRequestType(const std::string& requestType);
};
