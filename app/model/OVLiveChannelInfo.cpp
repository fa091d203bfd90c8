#include "app/model/OVLiveChannelInfo.h"

using store::AttributeType;

store::EntityDescription OVLiveChannelInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
    e.attribute("channelId", AttributeType::Text, {.indexed = true});
    for (const char* text :
         {"cName", "title", "video", "videoH", "videoM", "videoL", "audio", "videoInReview", "img490_490",
          "smallIconURL", "bigIconURL", "shareUrl", "pcUrl", "mUrl", "liveDescription"})
        e.attribute(text, AttributeType::Text);
    e.attribute("liveIndex", AttributeType::Int32).objectClass<OVLiveChannelInfo>();
    return e;
}
