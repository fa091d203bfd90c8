/*
 * Replaces the audio home's recommendation cards with a reply's list. Each card's resources are
 * attached, cut to the count the card shows.
 */
#include "app/model/FMRecommendBody.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription FMRecommendBody::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMRecommendBody.def"
    e.toMany("bodyResourceList", "FMResourceInfo", "bodyFMInfo");
    e.objectClass<FMRecommendBody>();
    return e;
}

FMRecommendBodyList FMRecommendBody::saveFMRecommendBody(const base::Value& bodies)
{
    FMRecommendBodyList cards;
    // Returning before the truncate keeps the stored cards when the reply has none.
    if (!bodies.is_array() || bodies.empty())
        return cards;
    auto& ctx = OrvelDB::context();
    ctx.truncate(kEntityName);
    for (const auto& entry : bodies) {
        auto card = std::dynamic_pointer_cast<FMRecommendBody>(ctx.importObject(kEntityName, entry));
        if (!card)
            continue;
        const base::Value* resources = base::getArray(entry, "resourceInfo");
        // The card stays in the store but is left out of the returned list.
        if (!resources)
            continue; // kept, without resources
        auto stored = FMResourceInfo::saveBodyResourceInfo(*resources, card->cardTitle());
        // Example: a showNum of 3 with five saved resources attaches the first three; a count at
        // or above the list size, or below zero, attaches them all.
        int64_t shown = base::intValue(card->showNum());
        if (shown >= 0 && static_cast<size_t>(shown) < stored.size())
            stored.resize(static_cast<size_t>(shown));
        card->setBodyResourceList(stored);
        cards.push_back(std::move(card));
    }
    OrvelDB::save();
    return cards;
}

FMRecommendBodyList FMRecommendBody::getFMRecommendBodyInfos()
{
    return store::castAll<FMRecommendBody>(OrvelDB::context().findAll(kEntityName));
}
