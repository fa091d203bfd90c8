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

    OV_TEXT_ATTRIBUTE(itemId, setItemId)
    OV_TEXT_ATTRIBUTE(title, setTitle)
    OV_TEXT_ATTRIBUTE(meb_guid, setMeb_guid)
    OV_TEXT_ATTRIBUTE(memberType, setMemberType)
    OV_TEXT_ATTRIBUTE(showType, setShowType)
    OV_TEXT_ATTRIBUTE(tag, setTag)
    OV_TEXT_ATTRIBUTE(abstractDesc, setAbstractDesc)
    OV_TEXT_ATTRIBUTE(imageList, setImageList)
    OV_TEXT_ATTRIBUTE(meb_name, setMeb_name)
    OV_TEXT_ATTRIBUTE(meb_cpName, setMeb_cpName)
    OV_TEXT_ATTRIBUTE(meb_duration, setMeb_duration)
    OV_TEXT_ATTRIBUTE(meb_playTime, setMeb_playTime)
    OV_TEXT_ATTRIBUTE(meb_commentNo, setMeb_commentNo)
    OV_TEXT_ATTRIBUTE(meb_shareTimes, setMeb_shareTimes)
    OV_TEXT_ATTRIBUTE(meb_createDate, setMeb_createDate)
    OV_TEXT_ATTRIBUTE(meb_updateDate, setMeb_updateDate)
    OV_TEXT_ATTRIBUTE(meb_mUrl, setMeb_mUrl)
    OV_TEXT_ATTRIBUTE(meb_pcUrl, setMeb_pcUrl)
    OV_TEXT_ATTRIBUTE(meb_searchPath, setMeb_searchPath)
    OV_TEXT_ATTRIBUTE(weMediaName, setWeMediaName)
    OV_TEXT_ATTRIBUTE(weMediaHeadPic, setWeMediaHeadPic)
    OV_TEXT_ATTRIBUTE(requestType, setRequestType)
    OV_INT_ATTRIBUTE(lines, setLines)
    OVVideoFileList videoFiles() const { return getObjects<OVVideoFile>("videoFiles"); }
    void setVideoFiles(const OVVideoFileList& files) { setObjects("videoFiles", files); }

    // The valid videos of a page's "bodyList" (title, guid and item id), in order; the
    // subscription pages pass their account, whose name and picture the rows carry.
    // Not saved: the page save saves.
    static OVHomeWeMediaBodyInfoList saveHomeWeMediaBodyInfo(const base::Value& videos, const std::string& requestType,
                                                             const std::shared_ptr<OVHomeWeMediaInfo>& account,
                                                             unsigned refreshType);
    // Not saved.
    static void deleteInfoWithRequestType(const std::string& requestType);
};
