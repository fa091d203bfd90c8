#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class IntelligentStaticInfo;
using IntelligentStaticInfoList = std::vector<std::shared_ptr<IntelligentStaticInfo>>;

// One recommendation-engine record that found no network, kept until a later record
// goes out online.
class IntelligentStaticInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "IntelligentStaticInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/IntelligentStaticInfo.def"

    // Stores one record and saves at once; nothing for an empty JSON text.
    static void saveIntelligentStaticInfoWithLogInfo(const std::string& logInfo, const std::string& type);
    // Every row, in store order.
    static IntelligentStaticInfoList findAll();
    // Removes the rows and saves at once.
    static void deleteRows(const IntelligentStaticInfoList& rows);
};
