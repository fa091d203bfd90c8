/*
 * Describes the live channel entity to the store: its attributes and columns come from the .def
 * list, and its rows map to OVLiveChannelInfo.
 */
#include "app/model/OVLiveChannelInfo.h"

using store::AttributeType;

store::EntityDescription OVLiveChannelInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVLiveChannelInfo.def"
    e.objectClass<OVLiveChannelInfo>();
    return e;
}
