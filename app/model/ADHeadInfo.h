#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// The pre-roll ("head") ad units of each ad kind, from "ADUNITID"."head" of the ad
// configuration. A kind the configuration lacks, or gives as anything but a list, has none.
class ADHeadInfo : public base::Object {
public:
    using Units = std::optional<std::vector<std::string>>;

    // Nothing for anything but a dictionary.
    static std::shared_ptr<ADHeadInfo> saveADHeadInfo(const base::Value& dict);
    // The units of an ad kind ("news", "wemedia", "special", "focus", "lianbo").
    const Units& unitsOfKind(const std::string& kind) const;

    Units news;
    Units wemedia;
    Units special;
    Units focus;
    Units lianbo;
};
