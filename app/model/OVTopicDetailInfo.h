#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/JsonMapper.h"
#include "app/model/OVSubTopicDetailInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

// One topic's details: share address, title, posters, description and its sub-topics
// with their videos, as the topic player screen shows and plays them.
class OVTopicDetailInfo : public base::Object {
public:
    static const JsonMapper<OVTopicDetailInfo>& jsonMapper();

    // The topic of a topic-detail reply; nothing when it is not a dictionary or when it
    // lists sub-topics of which none has a video. The topic type ("lianbo", "focus",
    // "cmpptopic") and id go to every video.
    static std::shared_ptr<OVTopicDetailInfo> saveTopicDetailInfo(const base::Value& dict, const std::string& topicType,
                                                                  const std::string& topicId);

    std::string topicShareURL;
    std::string title;
    std::string smallPoster;
    std::string largePoster;
    std::string desc;
    // The reply's "extendData", unchanged.
    base::Value extendData;
    // The sub-topics with videos, in order of their sort position.
    std::vector<std::shared_ptr<OVSubTopicDetailInfo>> subTopicList;
};
