#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// The newest client version as the update request reports it. One per process, never
// stored; empty until the update reply arrives. Main thread.
class UpdateInfo : public base::Object {
public:
    static std::shared_ptr<UpdateInfo> sharedInstance();

    // Fills every field from the update reply; the newest version also goes to the
    // setting "Service_AppVersion".
    void saveUpdateInfo(const base::Value& reply);

    std::optional<std::string> version; // "currentVersion", spaces removed
    bool showTips = false; // "showTips": false only for none, "", "NO" or "no"
    bool forceState = false; // "forceUpdate" as an integer, not 0
    std::optional<std::string> tips; // "updateTips"
    std::optional<std::string> url; // "updateUrl"
    std::vector<std::string> contents; // "updateDetail"
};
