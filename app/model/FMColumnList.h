#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMColumnList;
using FMColumnListRows = std::vector<std::shared_ptr<FMColumnList>>;

// One entry of the list of audio columns (programmes).
class FMColumnList : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMColumnList";
    static store::EntityDescription entityDescription();

    OV_TEXT_ATTRIBUTE(fmColoum_id, setFmColoum_id)
    OV_TEXT_ATTRIBUTE(programName, setProgramName)
    OV_TEXT_ATTRIBUTE(programLogo, setProgramLogo)
    OV_TEXT_ATTRIBUTE(thumbnail, setThumbnail)
    OV_TEXT_ATTRIBUTE(img100_100, setImg100_100)
    OV_TEXT_ATTRIBUTE(img130_130, setImg130_130)
    OV_TEXT_ATTRIBUTE(img180_240, setImg180_240)
    OV_TEXT_ATTRIBUTE(img194_194, setImg194_194)
    OV_TEXT_ATTRIBUTE(img297_194, setImg297_194)
    OV_TEXT_ATTRIBUTE(img370_370, setImg370_370)
    OV_TEXT_ATTRIBUTE(img640_640, setImg640_640)
    OV_TEXT_ATTRIBUTE(playerBackground, setPlayerBackground)
    OV_TEXT_ATTRIBUTE(listenNumShow, setListenNumShow)
    OV_TEXT_ATTRIBUTE(downloadNumShow, setDownloadNumShow)
    OV_TEXT_ATTRIBUTE(subscribesNumShow, setSubscribesNumShow)
    OV_TEXT_ATTRIBUTE(resourceNum, setResourceNum)
    OV_TEXT_ATTRIBUTE(resourceId, setResourceId)
    OV_TEXT_ATTRIBUTE(resourceTitle, setResourceTitle)
    OV_TEXT_ATTRIBUTE(resourceCreateTime, setResourceCreateTime)
    OV_TEXT_ATTRIBUTE(reProgramName, setReProgramName)
    OV_TEXT_ATTRIBUTE(reProgramDetails, setReProgramDetails)
    OV_TEXT_ATTRIBUTE(reCompere, setReCompere)
    OV_TEXT_ATTRIBUTE(rePlayerBackground, setRePlayerBackground)
    OV_TEXT_ATTRIBUTE(isYss, setIsYss)

    // A page of the column list; the first page replaces the stored entries. The rows in
    // order; left for the next save of the store.
    static FMColumnListRows saveFMColumnList(const base::Value& columns, bool isUpdate);
};
