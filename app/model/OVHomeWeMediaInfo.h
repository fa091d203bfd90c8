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

    OV_TEXT_ATTRIBUTE(weMediaID, setWeMediaID)
    OV_TEXT_ATTRIBUTE(name, setName)
    OV_TEXT_ATTRIBUTE(headPic, setHeadPic)
    OV_TEXT_ATTRIBUTE(banner, setBanner)
    OV_TEXT_ATTRIBUTE(desc, setDesc)
    OV_INT_ATTRIBUTE(followed, setFollowed)
    OV_TEXT_ATTRIBUTE(followNo, setFollowNo)
    OV_TEXT_ATTRIBUTE(totalNum, setTotalNum)
    OV_TEXT_ATTRIBUTE(totalPage, setTotalPage)
    OV_TEXT_ATTRIBUTE(requestType, setRequestType)
    // The sort position.
    OV_INT_ATTRIBUTE(oVHomeWeMediaInfoID, setOVHomeWeMediaInfoID)
    OVHomeWeMediaBodyInfoList bodyList() const { return getObjects<OVHomeWeMediaBodyInfo>("bodyList"); }
    void setBodyList(const OVHomeWeMediaBodyInfoList& rows) { setObjects("bodyList", rows); }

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
