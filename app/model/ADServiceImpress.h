#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// The exposure record of one ad in one ad position. Rows collect exposures while open
// and are posted to the ad server in batches of at most five once five or more rows are
// stored. One batch is under way at a time, so no row is sent twice and a finished
// upload deletes exactly the rows it took.
class ADServiceImpress : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADServiceImpress";
    static store::EntityDescription entityDescription();

    static constexpr size_t kBatchSize = 5;

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/ADServiceImpress.def"

    // Counts one exposure; nothing for an empty ad id. Saves, then starts an upload when
    // five or more rows are stored and none is under way.
    static void saveAdServiceImpress(const std::string& adId, const std::string& pid);
    static std::shared_ptr<ADServiceImpress> getADServiceImpressLogWithADId(const std::string& adId,
                                                                            const std::string& pid);
    // The body of the next upload ({"adExposure": [up to five rows]}), marking the rows
    // it takes; nothing when no row can be sent or an upload is under way.
    static std::optional<base::Value> getPostParamDic();
    // The upload under way succeeded: its rows are deleted. Saves.
    static void deleteAllSending();
    // The upload under way failed: its rows stay marked and go out with the next upload. Saves.
    static void updateAllSending();
    // Whether an upload has taken rows and not yet answered.
    static bool isUploading();
};
