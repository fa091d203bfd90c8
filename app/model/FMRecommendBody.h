#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/FMResourceInfo.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMRecommendBody;
using FMRecommendBodyList = std::vector<std::shared_ptr<FMRecommendBody>>;

// One recommendation card of the audio home with the resources it shows.
class FMRecommendBody : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMRecommendBody";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMRecommendBody.def"
    std::vector<std::shared_ptr<FMResourceInfo>> bodyResourceList() const
    {
        return getObjects<FMResourceInfo>("bodyResourceList");
    }
    void setBodyResourceList(const std::vector<std::shared_ptr<FMResourceInfo>>& resources)
    {
        setObjects("bodyResourceList", resources);
    }

    // Replaces the cards with the reply's "body" list. The cards that came with a
    // resource list, in reply order; empty (nothing changed) for an absent or empty list.
    // Saves.
    static FMRecommendBodyList saveFMRecommendBody(const base::Value& bodies);
    static FMRecommendBodyList getFMRecommendBodyInfos();
};
