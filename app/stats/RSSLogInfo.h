#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of a subscription record ("sub").
class RSSLogInfo : public base::Object {
public:
    std::string type; // "wm" a self-media account, "ch" a channel of the channel editor
    std::string action; // "yes" subscribe, "no" unsubscribe
    std::string ID;
    std::string name;

    void initData() { type = action = ID = name = ""; }
    void setLogInfoWithType(const std::string& what, bool subscribe, const std::string& itemId,
                            const std::string& title)
    {
        type = what;
        action = subscribe ? "yes" : "no";
        ID = itemId;
        name = title;
    }
};
