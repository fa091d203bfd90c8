#pragma once

#include <memory>
#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// The details of one audio column. Its tags are not the server's: the audio player
// screen sets them to the column kind it was opened with, and a refresh keeps them.
class FMColumnInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMColumnInfo";
    static store::EntityDescription entityDescription();

    // The reply's "id".
    OV_TEXT_ATTRIBUTE(columnInfo_id, setColumnInfo_id)
    OV_TEXT_ATTRIBUTE(programName, setProgramName)
    OV_TEXT_ATTRIBUTE(shortName, setShortName)
    OV_TEXT_ATTRIBUTE(programDetails, setProgramDetails)
    OV_TEXT_ATTRIBUTE(programLogo, setProgramLogo)
    OV_TEXT_ATTRIBUTE(thumbnail, setThumbnail)
    OV_TEXT_ATTRIBUTE(img100_100, setImg100_100)
    OV_TEXT_ATTRIBUTE(img194_194, setImg194_194)
    OV_TEXT_ATTRIBUTE(img370_370, setImg370_370)
    OV_TEXT_ATTRIBUTE(img640_640, setImg640_640)
    OV_TEXT_ATTRIBUTE(compere, setCompere)
    OV_TEXT_ATTRIBUTE(creator, setCreator)
    OV_TEXT_ATTRIBUTE(column_operator, setColumn_operator)
    OV_TEXT_ATTRIBUTE(comfrom, setComfrom)
    OV_TEXT_ATTRIBUTE(programStatus, setProgramStatus)
    OV_TEXT_ATTRIBUTE(playOrder, setPlayOrder)
    OV_TEXT_ATTRIBUTE(sortRank, setSortRank)
    OV_TEXT_ATTRIBUTE(createTime, setCreateTime)
    OV_TEXT_ATTRIBUTE(crTime, setCrTime)
    OV_TEXT_ATTRIBUTE(updateTime, setUpdateTime)
    OV_TEXT_ATTRIBUTE(resourceCreateTime, setResourceCreateTime)
    OV_TEXT_ATTRIBUTE(resourceNum, setResourceNum)
    OV_TEXT_ATTRIBUTE(listenNum, setListenNum)
    OV_TEXT_ATTRIBUTE(listenNumShow, setListenNumShow)
    OV_TEXT_ATTRIBUTE(collectionNum, setCollectionNum)
    OV_TEXT_ATTRIBUTE(collectionNumShow, setCollectionNumShow)
    OV_TEXT_ATTRIBUTE(conversationNum, setConversationNum)
    OV_TEXT_ATTRIBUTE(downloadNumShow, setDownloadNumShow)
    OV_TEXT_ATTRIBUTE(subscribesNum, setSubscribesNum)
    OV_TEXT_ATTRIBUTE(subscribesNumShow, setSubscribesNumShow)
    OV_TEXT_ATTRIBUTE(videoViewNum, setVideoViewNum)
    OV_TEXT_ATTRIBUTE(isYss, setIsYss)
    OV_TEXT_ATTRIBUTE(tags, setTags)

    // The column's details from the reply's "data", replacing the stored ones and
    // keeping their tags; nothing for anything but a dictionary with an "id". Saves.
    static std::shared_ptr<FMColumnInfo> saveFMColumnInfo(const base::Value& data);
    static std::shared_ptr<FMColumnInfo> getFMColumnInfo(const std::string& columnId);
};
