#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of an action record ("action"); the caller sets the fields.
class ActionLogInfo : public base::Object {
public:
    std::string ID; // action id
    std::string actStatus; // the action's state word
    std::string pageID;

    void initData() { ID = actStatus = pageID = ""; }
};
