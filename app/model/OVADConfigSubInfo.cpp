/*
 * Builds the slot list from one configuration array, keeping reply order. Entries are dropped when
 * they are not objects or when channelId or adId is empty. numberOf accepts number, string or
 * boolean values through base::asInt; any other type gives no value.
 */
#include "app/model/OVADConfigSubInfo.h"
#include "platform/base/Json.h"

namespace {

std::optional<int64_t> numberOf(const base::Value& dict, const char* key)
{
    const base::Value* v = base::find(dict, key);
    if (!v || !(v->is_number() || v->is_string() || v->is_boolean()))
        return std::nullopt;
    return base::asInt(*v);
}

} // namespace

OVADConfigSubInfoList OVADConfigSubInfo::saveADInfo(const base::Value& slots)
{
    OVADConfigSubInfoList kept;
    if (!slots.is_array())
        return kept;
    for (const auto& entry : slots) {
        if (!entry.is_object())
            continue;
        auto slot = std::make_shared<OVADConfigSubInfo>();
        slot->channelId = base::getString(entry, "channelId");
        if (slot->channelId.empty())
            continue;
        slot->pos = numberOf(entry, "pos");
        slot->index = numberOf(entry, "index");
        slot->adId = base::getString(entry, "adId");
        if (slot->adId.empty())
            continue;
        // A missing pos reads as 0, so only slots that state pos 1 are kept.
        if (slot->pos.value_or(0) != 1)
            continue;
        kept.push_back(std::move(slot));
    }
    return kept;
}
