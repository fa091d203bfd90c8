#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// Diagnostic records of recent plays ("video") and failed downloads ("download") that
// feedback carries to the publisher; the five newest of each type are kept.
class PlayRecord : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "PlayRecord";
    static store::EntityDescription entityDescription();
    static constexpr size_t kKeptPerType = 5;

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/PlayRecord.def"

    static std::shared_ptr<PlayRecord> saveInfoWithItem(const std::string& item, const std::string& lastItemIp,
                                                        const std::string& guid, const std::string& fileSize,
                                                        const std::string& realSize, const std::string& type);
    // A "video" record.
    static std::shared_ptr<PlayRecord> saveInfoWithItem(const std::string& item, const std::string& lastItemIp);
    // Newest first; empty when none.
    static std::vector<std::shared_ptr<PlayRecord>> getAllPlayRecordWithType(const std::string& type);
    static std::string getCommontDateTimeInterval();
    static void deleteOtherMorePlayRecord(const std::shared_ptr<PlayRecord>& record, const std::string& type);
};
