#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of a download record ("od").
class DownloadLogInfo : public base::Object {
public:
    std::string state; // "start", "end" or "cancel"
    std::string ID;
    std::string name;
    std::string pageID; // page the download was started from

    void initData() { state = ID = name = pageID = ""; }
    void setLogInfoWithID(const std::string& itemId, const std::string& downloadState, const std::string& title,
                          const std::string& page)
    {
        ID = itemId;
        state = downloadState;
        name = title;
        pageID = page;
    }
};
