#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// A topic-page ad in its plain form; the exposure sender pings its addresses.
class ADTopicInfo : public base::Object {
public:
    // From an ad of the topic ad list ("img", "adid", "opentype", "url", "pv", "adpvurl",
    // "NeedMoreAd"); nothing unless it is a placeholder or has a picture.
    static std::shared_ptr<ADTopicInfo> initADInfo(const base::Value& dict);
    // From an ad of a "more" reply ("imageURL", "adId", "adAction"); nothing without a picture.
    static std::shared_ptr<ADTopicInfo> initADInfoWithMore(const base::Value& dict);

    std::optional<std::string> imgURL;
    std::optional<std::string> type;
    std::optional<std::string> ADURL;
    std::optional<std::string> adid;
    std::vector<std::string> impressions;
    std::vector<std::string> adpvurls;
    bool needMoreAd = false;
};
