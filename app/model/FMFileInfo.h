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

    // The stream's kind as the server names it.
    OV_TEXT_ATTRIBUTE(audioStream, setAudioStream)
    // The file's address.
    OV_TEXT_ATTRIBUTE(filePath, setFilePath)
    // Size in kilobytes, as text.
    OV_TEXT_ATTRIBUTE(size, setSize)

    // New file rows of a resource's "audiolist", in order; not saved (the resource save saves).
    static FMFileInfoList saveFMFileInfo(const base::Value& files);
    static void deleteFMFileInfo();
};
