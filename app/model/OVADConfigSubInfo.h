#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

class OVADConfigSubInfo;
using OVADConfigSubInfoList = std::vector<std::shared_ptr<OVADConfigSubInfo>>;

// One configured ad slot: which ad position of the ad server fills which place of a
// channel. The player page's video-information slots belong to channel "video".
class OVADConfigSubInfo : public base::Object {
public:
    // The slots of a configuration list with a channel, an ad id and "pos" 1, in reply
    // order; empty when none survives.
    static OVADConfigSubInfoList saveADInfo(const base::Value& slots);

    std::string channelId;
    std::optional<int64_t> pos;
    // The slot's place: the order of a channel's slots, and the 1-based row of its ad.
    std::optional<int64_t> index;
    std::string adId;

    // Keys of the slot's cached list and position in the ad configuration.
    std::string infoKey() const { return "info_" + adId; }
    std::string indexKey() const { return "index_" + adId; }
};
