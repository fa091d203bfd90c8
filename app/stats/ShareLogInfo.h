#pragma once

#include <string>

#include "app/stats/LogItem.h"
#include "platform/base/Object.h"

// Values of a share record ("ts").
class ShareLogInfo : public base::Object {
public:
    std::string ID; // shared item
    std::string platformType; // share target: "qq", "weixin", "zfb", "qzone", "weibo"
    std::string isSuccess; // "yes" or "no"
    std::string pageID;
    std::string editorChannelId;
    std::string statisticId; // channel path of the item
    std::string weMediaId;

    void initData() { ID = platformType = isSuccess = pageID = editorChannelId = statisticId = weMediaId = ""; }
    // Fills the record from the share target, the outcome, the shared item (by its
    // class) and the page.
    void setShareLogInfoWithPlatformType(const std::string& platform, bool success, const LogItem& shareVideo,
                                         const std::string& page);
};
