#pragma once

#include <memory>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMFileInfo;
using FMFileInfoList = std::vector<std::shared_ptr<FMFileInfo>>;

// One audio file of an audio resource.
class FMFileInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMFileInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMFileInfo.def"

    // New file rows of a resource's "audiolist", in order; not saved (the resource save saves).
    static FMFileInfoList saveFMFileInfo(const base::Value& files);
    static void deleteFMFileInfo();
};
