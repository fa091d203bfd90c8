#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVHomeWeMediaInfo;
using OVHomeWeMediaInfoList = std::vector<std::shared_ptr<OVHomeWeMediaInfo>>;

// One self-media page of a feed of self-media videos: an account with its latest
// videos, stored per request type ("recommend", "subscribe", "subscribeAll", "new", "hot").
class OVHomeWeMediaInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVHomeWeMediaInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVHomeWeMediaInfo.def"
    OVHomeWeMediaBodyInfoList bodyList() const
    {
        return getObjects<OVHomeWeMediaBodyInfo>("bodyList");
    }
    void setBodyList(const OVHomeWeMediaBodyInfoList& rows)
    {
        setObjects("bodyList", rows);
    }

    // A reply's pages of a request type: kind 2 appends to the stored pages, any other
    // kind replaces them (nothing changes for an empty reply). The pages; saves.
    static OVHomeWeMediaInfoList saveHomeWeMediaInfo(const base::Value& pages, const std::string& requestType,
                                                     unsigned refreshType);
    static OVHomeWeMediaInfoList getLoacalHomeWithRequestType(const std::string& requestType);
    // Not saved (the pages' videos go with them).
    static void deleteInfoWithRequestType(const std::string& requestType);
    // The pages of the signed-in user ("recommend", "subscribe"); not saved.
    static void deleteUserWemediaInfo();
};
