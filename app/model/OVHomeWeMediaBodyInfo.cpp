/*
 * Describes the self-media video row to the store: its .def attributes, its cascading video files,
 * and its link back to the owning page.
 */
#include "app/model/OVHomeWeMediaBodyInfo.h"

using store::AttributeType;

store::EntityDescription OVHomeWeMediaBodyInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVHomeWeMediaBodyInfo.def"
    // Stored by the self-media save itself (360-degree names converted), not by the import.
    e.toMany("videoFiles", "OVVideoFile", "weMediaBodyInfo", {.deleteRule = store::DeleteRule::Cascade});
    // The inverse of the page's "bodyList", whose cascade removes these rows with their page.
    e.toOne("weMediaInfo", "OVHomeWeMediaInfo", "bodyList");
    e.identifier("oVHomeWeMediaBodyInfoID");
    e.objectClass<OVHomeWeMediaBodyInfo>();
    return e;
}
