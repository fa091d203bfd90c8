#pragma once

#include <memory>
#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// One counter of the push tags: the plays of a channel, in normal use ("SP") or after
// opening the push message that started the application ("PSP"). At most one row per
// channel and type.
class PushTag : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "PushTag";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/PushTag.def"

    // Adds `times` to the counter of the channel and type, stamped with `recordTime`;
    // nothing for an empty channel id or type. Saves at once.
    static void savePushTagInfo(const std::string& searchPath, const std::string& type, double recordTime,
                                int32_t times);
    // The counter of the channel and type; any type other than "SP" is looked up as "PSP".
    static std::shared_ptr<PushTag> getInfoWithSearchPath(const std::string& searchPath, const std::string& type);
    // The channel id of the most recently counted row of the type whose count is at least
    // `count`, or "".
    static std::string getPushTag(const std::string& type, int32_t count);
    // Removes every counter of the type and saves at once.
    static void deleteAllLogModel(const std::string& type);
};
