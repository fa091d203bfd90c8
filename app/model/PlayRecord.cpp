/*
 * Keeps a short history of play and download diagnostics per type. Each new record is stamped with
 * the network state and a millisecond start time, saved, and its type is then trimmed to the
 * newest kKeptPerType records. Reads return a type's records newest first by startTime.
 */
#include "app/model/PlayRecord.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/Printf.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"

using store::AttributeType;

store::EntityDescription PlayRecord::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/PlayRecord.def"
    e.objectClass<PlayRecord>();
    return e;
}

std::shared_ptr<PlayRecord> PlayRecord::saveInfoWithItem(const std::string& item, const std::string& lastItemIp,
                                                         const std::string& guid, const std::string& fileSize,
                                                         const std::string& realSize, const std::string& type)
{
    auto& ctx = OrvelDB::context();
    // A failed create returns nullptr before anything is written or trimmed.
    auto record = ctx.create<PlayRecord>(kEntityName);
    if (!record)
        return nullptr;
    record->setItem(item);
    record->setLastItemIp(lastItemIp);
    record->setType(type);
    record->setGuid(guid);
    record->setFileSize(fileSize);
    record->setRealSize(realSize);
    record->setNetstatus(DeviceInfo::GetNetWorkState());
    record->setStartTime(getCommontDateTimeInterval());
    OrvelDB::save();

    // The store gives a type's records in the order they were stored: drop the oldest.
    auto records = ctx.findByAttribute(kEntityName, "type", type);
    // With seven "video" records, the loop deletes records[0] and records[1], the two stored
    // first, and leaves five.
    if (records.size() > kKeptPerType) {
        for (size_t i = 0; i < records.size() - kKeptPerType; ++i)
            ctx.deleteObject(records[i]);
    }
    OrvelDB::save();
    return record;
}

std::shared_ptr<PlayRecord> PlayRecord::saveInfoWithItem(const std::string& item, const std::string& lastItemIp)
{
    // Fills only the item and its address; guid and both sizes stay empty, and the type is
    // "video".
    return saveInfoWithItem(item, lastItemIp, "", "", "", "video");
}

std::vector<std::shared_ptr<PlayRecord>> PlayRecord::getAllPlayRecordWithType(const std::string& type)
{
    return store::castAll<PlayRecord>(OrvelDB::context().findAllSorted(kEntityName, "startTime", false,
                                                                       store::Predicate::format("type == %@", type)));
}

std::string PlayRecord::getCommontDateTimeInterval()
{
    // Gives milliseconds as whole-number text: a clock reading of 12.3456 gives "12346", since
    // %.0f rounds.
    return printfString("%.0f", base::Clock::current().now() * 1000);
}

void PlayRecord::deleteOtherMorePlayRecord(const std::shared_ptr<PlayRecord>& record, const std::string&)
{
    // A null record deletes nothing, but the save still runs.
    if (record)
        OrvelDB::context().deleteObject(record);
    OrvelDB::save();
}
