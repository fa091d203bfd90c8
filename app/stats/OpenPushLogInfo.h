#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of the record of an opened push message ("openpush").
class OpenPushLogInfo : public base::Object {
public:
    std::string ID; // item id of the push
    std::string type; // push content kind

    void initData() { ID = type = ""; }
    void setLogInfoWithID(const std::string& itemId, const std::string& kind)
    {
        ID = itemId;
        type = kind;
    }
};
