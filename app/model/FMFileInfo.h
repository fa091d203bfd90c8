#pragma once

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// One audio file of an audio resource. Declared here with its attributes; the save
// operations come with the audio programme models.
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
};
