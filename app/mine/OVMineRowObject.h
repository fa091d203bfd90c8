#pragma once

#include <optional>
#include <string>

#include "platform/base/Object.h"

// One menu row of the user centre, the settings screen or the device table.
class OVMineRowObject : public base::Object {
public:
    OVMineRowObject(std::string rowName, std::string rowImg, unsigned long actionType)
        : rowName(std::move(rowName))
        , rowImg(std::move(rowImg))
        , actionType(actionType)
    {
    }
    OVMineRowObject(std::string rowName, std::string rowImg, std::string rowUrl, unsigned long actionType)
        : rowName(std::move(rowName))
        , rowImg(std::move(rowImg))
        , rowUrl(std::move(rowUrl))
        , actionType(actionType)
    {
    }

    std::string rowName;
    // A packaged picture when it begins with "mine_", else the address of one.
    std::string rowImg;
    // The page of a web row.
    std::optional<std::string> rowUrl;
    unsigned long actionType = 0;
};
