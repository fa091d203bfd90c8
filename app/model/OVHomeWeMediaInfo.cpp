/*
 * Stores a reply's self-media pages per request type, each an account row that owns its video rows
 * through the cascading "bodyList". saveHomeWeMediaInfo keeps or clears the stored pages by
 * refresh kind. It then imports each element's "weMedia" account, numbers it after the current row
 * count, and attaches the videos that OVHomeWeMediaBodyInfo keeps, or drops the page. A single
 * save at the end commits the deletes and imports. getLoacalHomeWithRequestType reads pages back
 * in number order, so pages appear in the order they were stored.
 */
#include "app/model/OVHomeWeMediaInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription OVHomeWeMediaInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVHomeWeMediaInfo.def"
    // The page's videos are read only through it.
    e.toMany("bodyList", "OVHomeWeMediaBodyInfo", "weMediaInfo", {.deleteRule = store::DeleteRule::Cascade});
    e.objectClass<OVHomeWeMediaInfo>();
    return e;
}

OVHomeWeMediaInfoList OVHomeWeMediaInfo::saveHomeWeMediaInfo(const base::Value& pages, const std::string& requestType,
                                                             unsigned refreshType)
{
    // An empty reply returns before anything is deleted, so the stored pages stay.
    if (!pages.is_array() || pages.empty())
        return {};
    auto& ctx = OrvelDB::context();
    OVHomeWeMediaInfoList result;
    // Kind 2 starts the result with the stored pages; any other kind deletes them, and the save
    // below commits that.
    if (refreshType == 2)
        result = getLoacalHomeWithRequestType(requestType);
    else
        deleteInfoWithRequestType(requestType);

    // "recommend" and "subscribeAll" store an account once per request type. Subscription pages
    // hand their account to the video rows. "new" and "hot" keep pages that have no videos.
    const bool oncePerAccount = requestType == "recommend" || requestType == "subscribeAll";
    const bool withAccount = requestType == "subscribe" || requestType == "subscribeAll";
    const bool keptWithoutVideos = requestType == "new" || requestType == "hot";
    size_t videos = 0;
    for (const auto& element : pages) {
        const base::Value* account = base::getObject(element, "weMedia");
        if (!account)
            continue;
        if (oncePerAccount) {
            std::string id = base::getString(*account, "weMediaID");
            // An empty id skips this check; the page is then dropped by the check after the
            // import.
            if (!id.empty()
                && ctx.count(kEntityName, Predicate::format("weMediaID == %@ AND requestType == %@", id, requestType))
                    > 0)
                continue;
        }
        // Counted over every request type, before the import. For example, with 5 rows stored,
        // this page gets number 6.
        const int64_t stored = static_cast<int64_t>(ctx.count(kEntityName));
        auto page = std::dynamic_pointer_cast<OVHomeWeMediaInfo>(ctx.importObject(kEntityName, *account));
        if (!page)
            continue;
        if (page->weMediaID().empty() || page->name().empty()) {
            ctx.deleteObject(page);
            continue;
        }
        page->setOVHomeWeMediaInfoID(stored + 1);
        page->setRequestType(requestType);

        OVHomeWeMediaBodyInfoList rows;
        // A missing or empty "bodyList" leaves the page without rows, which the branches below
        // judge.
        if (const base::Value* body = base::getArray(element, "bodyList"); body && !body->empty())
            rows = OVHomeWeMediaBodyInfo::saveHomeWeMediaBodyInfo(*body, requestType, withAccount ? page : nullptr,
                                                                  refreshType);
        // A page with videos is kept with them, and a "new" or "hot" page is kept empty. Any other
        // page without videos leaves the context and does not count toward the limit below.
        if (!rows.empty()) {
            videos += rows.size();
            page->setBodyList(rows);
            result.push_back(page);
        } else if (keptWithoutVideos) {
            page->setBodyList({});
            result.push_back(page);
        } else {
            ctx.deleteObject(page);
            continue;
        }
        // The subscriptions strip shows a few videos only.
        if (requestType == "subscribe" && videos >= 3)
            break;
    }
    OrvelDB::save();
    return result;
}

// Ascending by the number saveHomeWeMediaInfo gives each page.
OVHomeWeMediaInfoList OVHomeWeMediaInfo::getLoacalHomeWithRequestType(const std::string& requestType)
{
    return store::castAll<OVHomeWeMediaInfo>(OrvelDB::context().findAllSorted(
        kEntityName, "oVHomeWeMediaInfoID", true, Predicate::format("requestType == %@", requestType)));
}

void OVHomeWeMediaInfo::deleteInfoWithRequestType(const std::string& requestType)
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("requestType == %@", requestType));
}

// "subscribeAll", "new" and "hot" pages stay.
void OVHomeWeMediaInfo::deleteUserWemediaInfo()
{
    OrvelDB::context().deleteMatching(
        kEntityName, Predicate::format("requestType == %@ OR requestType == %@", "recommend", "subscribe"));
}
