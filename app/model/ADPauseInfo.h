#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// The pause ad unit of each ad kind, from "ADUNITID"."pause" of the ad configuration.
class ADPauseInfo : public base::Object {
public:
    // Nothing for anything but a dictionary.
    static std::shared_ptr<ADPauseInfo> saveADPauseInfo(const base::Value& dict);
    std::optional<std::string> unitOfKind(const std::string& kind) const;

    std::optional<std::string> news;
    std::optional<std::string> wemedia;
    std::optional<std::string> special;
    std::optional<std::string> focus;
    std::optional<std::string> lianbo;
};
