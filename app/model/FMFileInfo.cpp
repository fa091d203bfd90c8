/*
 * Describes the stored audio file entity and its owner link.
 */
#include "app/model/FMFileInfo.h"

using store::AttributeType;

store::EntityDescription FMFileInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMFileInfo.def"
    // Each file points to one resource; this is the inverse of that resource's audiolistArray.
    e.toOne("fmResourceInfo", "FMResourceInfo", "audiolistArray");
    e.objectClass<FMFileInfo>();
    return e;
}
