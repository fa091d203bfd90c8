#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of a page record ("page"); the caller sets the fields.
class PageLogInfo : public base::Object {
public:
    std::string pageID;
    std::string title;
    std::string type;
    std::string ref; // referrer page
    std::string tag;
    std::string dur; // seconds shown, as text

    void initData() { pageID = title = type = ref = tag = dur = ""; }
};
