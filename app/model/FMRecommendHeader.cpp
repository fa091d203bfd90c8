/*
 * Replaces the audio home's banners with a reply's list, importing each banner with its one
 * resource. Banners that lack an id, a title or a resource are dropped.
 */
#include "app/model/FMRecommendHeader.h"
#include "platform/base/Json.h"

#include <set>

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription FMRecommendHeader::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMRecommendHeader.def"
    e.toOne("headerResourceInfo", "FMResourceInfo", "headerFMInfo");
    e.objectClass<FMRecommendHeader>();
    return e;
}

FMRecommendHeaderList FMRecommendHeader::saveFMRecommendHeader(const base::Value& headers)
{
    FMRecommendHeaderList kept;
    if (!headers.is_array() || headers.empty())
        return kept;
    auto& ctx = OrvelDB::context();
    // Reached only with a non-empty list, so an empty reply keeps the stored banners.
    ctx.truncate(kEntityName);
    std::set<std::string> seen;
    for (const auto& entry : headers) {
        if (!entry.is_object())
            continue;
        std::string id = base::getString(entry, "header_id");
        // The id is recorded before the entry is checked, so a later entry with the same id is
        // skipped whether or not the first one is kept.
        if (!seen.insert(id).second)
            continue;
        auto banner = std::dynamic_pointer_cast<FMRecommendHeader>(ctx.importObject(kEntityName, entry));
        if (!banner)
            continue;
        std::shared_ptr<FMResourceInfo> resource;
        if (const base::Value* info = base::getObject(entry, "resourceInfo"))
            resource = FMResourceInfo::saveHeaderResourceInfo(*info, "");
        banner->setHeaderResourceInfo(resource);
        // The check runs after the import and the linking because the id and title are read from
        // the imported row.
        if (banner->header_id().empty() || !resource || banner->bannerTitle().empty()) {
            ctx.deleteObject(banner);
            continue;
        }
        kept.push_back(std::move(banner));
    }
    OrvelDB::save();
    return kept;
}

FMRecommendHeaderList FMRecommendHeader::getFMRecommendHeader()
{
    return store::castAll<FMRecommendHeader>(OrvelDB::context().findAll(kEntityName));
}
