/*
 * Turns one ad of the video-ad reply into an unsaved ADVideoInfo row and folds its event-log
 * address lists into joined strings. It also ranks an ad by its position.
 */
#include "app/model/ADVideoInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/base/Strings.h"

using store::AttributeType;

namespace {

// A non-empty list of addresses joined with "|||"; nothing otherwise.
std::optional<std::string> joinedAddresses(const base::Value* eventlog, const char* key)
{
    // Example: {"start": ["a", "b"]} gives "a|||b"; no event log, no array, or an empty array
    // gives nothing.
    const base::Value* list = eventlog ? base::getArray(*eventlog, key) : nullptr;
    if (!list || list->empty())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& url : *list)
        urls.push_back(base::asString(url));
    return base::join(urls, "|||");
}

} // namespace

store::EntityDescription ADVideoInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/ADVideoInfo.def"
    e.objectClass<ADVideoInfo>();
    return e;
}

std::shared_ptr<ADVideoInfo> ADVideoInfo::saveADVideoInfo(const base::Value& ad, const std::string& unitId)
{
    if (!ad.is_object())
        return nullptr;
    auto& ctx = OrvelDB::context();
    const base::Value* data = base::getObject(ad, "data");
    // Without "data" a blank row is made, so the result still carries the unit id and reset send
    // flags.
    auto row =
        std::dynamic_pointer_cast<ADVideoInfo>(data ? ctx.importObject(kEntityName, *data) : ctx.create(kEntityName));
    if (!row)
        return nullptr;
    const base::Value* eventlog = data ? base::getObject(*data, "eventlog") : nullptr;
    row->setOptString("start", joinedAddresses(eventlog, "start"));
    row->setOptString("end", joinedAddresses(eventlog, "end"));
    row->setOptString("middle", joinedAddresses(eventlog, "middle"));
    // Set after the import so the unit id replaces whatever the import put in that attribute.
    row->setAdId(unitId);
    row->isSendLogEnd = false;
    row->isSendLogMiddle = false;
    // A negative length becomes 0; duration lives on the object and is not stored.
    row->duration = row->length() > 0 ? row->length() : 0;
    return row;
}

int ADVideoInfo::style() const
{
    std::string p = pos();
    // Exact, case-sensitive matches only.
    if (p == "sponsorhead")
        return 2;
    if (p == "head")
        return 1;
    return 0;
}
