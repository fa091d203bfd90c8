#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/FMResourceInfo.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMRecommendHeader;
using FMRecommendHeaderList = std::vector<std::shared_ptr<FMRecommendHeader>>;

// One banner entry of the audio home, with its one audio resource.
class FMRecommendHeader : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMRecommendHeader";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMRecommendHeader.def"
    std::shared_ptr<FMResourceInfo> headerResourceInfo() const
    {
        return getObject<FMResourceInfo>("headerResourceInfo");
    }
    void setHeaderResourceInfo(const std::shared_ptr<FMResourceInfo>& resource)
    {
        setObject("headerResourceInfo", resource);
    }

    // Replaces the banners with the reply's "header" list: an entry is kept when it has
    // an id (the first of a repeated id), a title and a resource. The kept banners;
    // empty (nothing changed) for an absent or empty list. Saves.
    static FMRecommendHeaderList saveFMRecommendHeader(const base::Value& headers);
    static FMRecommendHeaderList getFMRecommendHeader();
};
