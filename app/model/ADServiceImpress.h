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

    OV_TEXT_ATTRIBUTE(adId, setAdId)
    // The ad position id the ad was shown in.
    OV_TEXT_ATTRIBUTE(pid, setPid)
    OV_INT_ATTRIBUTE(value, setValue)
    // Seconds since 1970, "%d": the first and the latest exposure.
    OV_TEXT_ATTRIBUTE(startTime, setStartTime)
    OV_TEXT_ATTRIBUTE(endTime, setEndTime)
    // 0 while the row collects exposures, 1 once an upload took it.
    OV_INT_ATTRIBUTE(isSending, setIsSending)
    OV_TEXT_ATTRIBUTE(wifiInfo, setWifiInfo)
    // The upload that took the row.
    OV_INT_ATTRIBUTE(sendBatch, setSendBatch)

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
