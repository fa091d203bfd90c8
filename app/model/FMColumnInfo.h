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

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMColumnInfo.def"

    // The column's details from the reply's "data", replacing the stored ones and
    // keeping their tags; nothing for anything but a dictionary with an "id". Saves.
    static std::shared_ptr<FMColumnInfo> saveFMColumnInfo(const base::Value& data);
    static std::shared_ptr<FMColumnInfo> getFMColumnInfo(const std::string& columnId);
};
