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

    OV_TEXT_ATTRIBUTE(body_id, setBody_id)
    OV_TEXT_ATTRIBUTE(cardTitle, setCardTitle)
    OV_TEXT_ATTRIBUTE(cardDesc, setCardDesc)
    // The column the card's "more" link lists.
    OV_TEXT_ATTRIBUTE(nodeId, setNodeId)
    OV_TEXT_ATTRIBUTE(jumpType, setJumpType)
    OV_TEXT_ATTRIBUTE(defaultList, setDefaultList)
    // How many resources the card shows, as text.
    OV_TEXT_ATTRIBUTE(showNum, setShowNum)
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
