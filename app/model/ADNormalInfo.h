#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class ADNormalInfo;
using ADNormalInfoList = std::vector<std::shared_ptr<ADNormalInfo>>;

// One picture or text ad of an ad list, as a feed row, a carousel picture, the player
// banner, a video-information ad or a topic-page ad shows it.
class ADNormalInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADNormalInfo";
    static store::EntityDescription entityDescription();

    // Display styles: the slot kind the list was asked for, 3 for a topic page.
    static constexpr int kStyleFocus = 0;
    static constexpr int kStyleTextbar = 1;
    static constexpr int kStyleBanner = 2;
    static constexpr int kStyleTopic = 3;

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/ADNormalInfo.def"

    // The showable ads of a materials array, in reply order; empty when none is kept.
    // Not saved.
    static ADNormalInfoList saveADNormalInfo(const base::Value& materials, int64_t position, int style,
                                             const std::string& positionId);

    // Kept with the row object, not stored: the exposure was reported; the title line count.
    bool isSended = false;
    int lines = 0;
};
