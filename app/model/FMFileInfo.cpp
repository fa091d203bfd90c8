#include "app/model/FMFileInfo.h"

using store::AttributeType;

store::EntityDescription FMFileInfo::entityDescription()
{
    return store::EntityDescription(kEntityName)
        .attribute("audioStream", AttributeType::Text)
        .attribute("filePath", AttributeType::Text)
        .attribute("size", AttributeType::Text)
        .toOne("fmResourceInfo", "FMResourceInfo", "audiolistArray")
        .objectClass<FMFileInfo>();
}
