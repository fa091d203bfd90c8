/*
 * Keeps per-channel play counters in the app's object store, one per search path and type, with
 * the count stored as a string. savePushTagInfo reads any existing counter through
 * getInfoWithSearchPath, creates a new row carrying the summed count, then deletes the old row and
 * saves. getPushTag scans every row of a type for the most recently stamped one with enough plays,
 * and deleteAllLogModel clears a type. Each write ends with OrvelDB::save.
 */
#include "app/model/PushTag.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/base/Value.h"
#include "platform/store/Predicate.h"

using store::AttributeType;

store::EntityDescription PushTag::entityDescription()
{
    store::EntityDescription e(kEntityName);
// The .def include expands each attribute and column into an entry on e, so both macros must be
// defined before it.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/PushTag.def"
    e.objectClass<PushTag>();
    return e;
}

void PushTag::savePushTagInfo(const std::string& searchPath, const std::string& type, double recordTime, int32_t times)
{
    if (searchPath.empty() || type.empty())
        return;
    // The lookup maps any type other than "SP" to "PSP", while the new row below stores `type`
    // unchanged.
    auto existing = getInfoWithSearchPath(searchPath, type);
    // The sum is 64-bit: a stored "5" plus times 3 gives the string "8".
    int64_t total = times;
    if (existing)
        total += base::intValue(existing->times());
    // The new row is created before the old one is deleted, so a failed create leaves the old
    // counter in place.
    auto row = OrvelDB::context().create<PushTag>(kEntityName);
    if (!row)
        return;
    row->setSearchPath(searchPath);
    row->setType(type);
    row->setTimes(std::to_string(total));
    row->setRecordTime(recordTime);
    if (existing)
        OrvelDB::context().deleteObject(existing);
    OrvelDB::save();
}

std::shared_ptr<PushTag> PushTag::getInfoWithSearchPath(const std::string& searchPath, const std::string& type)
{
    const std::string kind = type == "SP" ? "SP" : "PSP";
    return std::dynamic_pointer_cast<PushTag>(OrvelDB::context().findFirstMatching(
        kEntityName, store::Predicate::format("searchPath == %@ AND type == %@", searchPath, kind)));
}

std::string PushTag::getPushTag(const std::string& type, int32_t count)
{
    std::shared_ptr<PushTag> newest;
    for (const auto& row : store::castAll<PushTag>(
             OrvelDB::context().findAllMatching(kEntityName, store::Predicate::equal("type", type)))) {
        if (base::intValue(row->times()) < count)
            continue;
        // A missing recordTime counts as 0, and on a tie the row found first is kept.
        if (!newest || row->recordTime().value_or(0) > newest->recordTime().value_or(0))
            newest = row;
    }
    return newest ? newest->searchPath() : std::string();
}

void PushTag::deleteAllLogModel(const std::string& type)
{
    OrvelDB::context().deleteMatching(kEntityName, store::Predicate::equal("type", type));
    OrvelDB::save();
}
