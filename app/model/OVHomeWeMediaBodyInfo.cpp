#include "app/model/OVHomeWeMediaBodyInfo.h"

using store::AttributeType;

store::EntityDescription OVHomeWeMediaBodyInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
    for (const char* text : {"itemId", "title", "memberType", "showType", "tag", "abstractDesc", "imageList"})
        e.attribute(text, AttributeType::Text);
    // Fields of the member object.
    for (const char* member :
         {"meb_guid", "meb_name", "meb_cpName", "meb_duration", "meb_playTime", "meb_commentNo", "meb_shareTimes",
          "meb_createDate", "meb_updateDate", "meb_mUrl", "meb_pcUrl", "meb_searchPath"})
        e.attribute(member, AttributeType::Text, {.keyPath = "memberItem." + std::string(member).substr(4)});
    // Stored by the self-media save itself (360-degree names converted), not by the import.
    e.toMany("videoFiles", OVVideoFile::kEntityName, "weMediaBodyInfo", {.deleteRule = store::DeleteRule::Cascade})
        .attribute("weMediaName", AttributeType::Text)
        .attribute("weMediaHeadPic", AttributeType::Text)
        .attribute("requestType", AttributeType::Text)
        .attribute("lines", AttributeType::Int32)
        .attribute("oVHomeWeMediaBodyInfoID", AttributeType::Int64)
        .identifier("oVHomeWeMediaBodyInfoID")
        .toOne("weMediaInfo", "OVHomeWeMediaInfo", "bodyList")
        .objectClass<OVHomeWeMediaBodyInfo>();
    return e;
}
