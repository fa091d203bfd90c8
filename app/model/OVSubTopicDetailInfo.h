#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/OVVideoInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

// One sub-topic of a topic, with its videos (never empty in a kept sub-topic).
class OVSubTopicDetailInfo : public base::Object {
public:
    // The sub-topic of a "subTopicList" element with its videos stored for the topic;
    // nothing when it has no video.
    static std::shared_ptr<OVSubTopicDetailInfo> saveSubTopicDetailInfo(const base::Value& dict,
                                                                        const std::string& shareUrlPrefix,
                                                                        const std::string& topicType,
                                                                        const std::string& topicId);

    std::string subId;
    std::string subTitle;
    // Sort position as the server writes it.
    std::string orderCount;
    std::vector<std::shared_ptr<OVVideoInfo>> detailList;
};
