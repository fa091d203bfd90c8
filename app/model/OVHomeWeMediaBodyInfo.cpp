#include "app/model/OVHomeWeMediaBodyInfo.h"

using store::AttributeType;

store::EntityDescription OVHomeWeMediaBodyInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
    for (const char* text : {"itemId", "title", "meb_guid", "memberType", "showType", "tag", "abstractDesc",
                             "imageList", "meb_name", "meb_cpName", "meb_duration", "meb_playTime", "meb_commentNo",
                             "meb_shareTimes", "meb_createDate", "meb_updateDate", "meb_mUrl", "meb_pcUrl",
                             "meb_searchPath"})
        e.attribute(text, AttributeType::Text);
    // Stored by the self-media save itself (360-degree names converted), not by the import.
    e.toMany("videoFiles", OVVideoFile::kEntityName, "weMediaBodyInfo", {.deleteRule = store::DeleteRule::Cascade})
        .attribute("weMediaName", AttributeType::Text)
        .attribute("weMediaHeadPic", AttributeType::Text)
        .attribute("requestType", AttributeType::Text)
        .attribute("lines", AttributeType::Int32)
        .attribute("oVHomeWeMediaBodyInfoID", AttributeType::Int64)
        .identifier("oVHomeWeMediaBodyInfoID")
        .objectClass<OVHomeWeMediaBodyInfo>();
    return e;
}
