/*
 * Builds a topic's detail model from a reply: the mapped texts, the raw "extendData", and the
 * sub-topics built through OVSubTopicDetailInfo. The sub-topics are then sorted by their text sort
 * positions with a number-aware comparison. After sorting, the first video of the first sub-topic
 * is marked as the channel video.
 */
#include "app/model/OVTopicDetailInfo.h"
#include "platform/base/Json.h"

#include <algorithm>

namespace {

bool isNumber(const std::string& text)
{
    // Only plain digit strings under 18 characters count as numbers, which keeps std::stoll inside
    // its range; "", "-1" and "1.5" are not numbers.
    return !text.empty() && text.size() < 18
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Sort positions are numbers written as text: "9" comes before "10". Positions that are
// not numbers follow all numbers, in text order, so that the order stays one order when
// both kinds are mixed.
bool orderedBefore(const std::string& a, const std::string& b)
{
    const bool numberA = isNumber(a), numberB = isNumber(b);
    // A number goes before a non-number: orderedBefore("3", "a") is true and orderedBefore("a",
    // "3") is false.
    if (numberA != numberB)
        return numberA;
    if (numberA)
        return std::stoll(a) < std::stoll(b);
    return a < b;
}

} // namespace

const JsonMapper<OVTopicDetailInfo>& OVTopicDetailInfo::jsonMapper()
{
    static const auto mapper = JsonMapper<OVTopicDetailInfo>()
                                   .text("topicShareURL", &OVTopicDetailInfo::topicShareURL)
                                   .text("title", &OVTopicDetailInfo::title, base::limits::kMaxShortTextBytes)
                                   .text("smallPoster", &OVTopicDetailInfo::smallPoster)
                                   .text("largePoster", &OVTopicDetailInfo::largePoster)
                                   .text("desc", &OVTopicDetailInfo::desc);
    return mapper;
}

std::shared_ptr<OVTopicDetailInfo> OVTopicDetailInfo::saveTopicDetailInfo(const base::Value& dict,
                                                                          const std::string& topicType,
                                                                          const std::string& topicId)
{
    auto topic = JsonModel::modelWithDictionary<OVTopicDetailInfo>(dict);
    if (!topic)
        return nullptr;
    // The value is copied as it is, whatever kind it holds.
    if (const base::Value* extend = base::find(dict, "extendData"))
        topic->extendData = *extend;

    const base::Value* subTopics = base::getArray(dict, "subTopicList");
    // A topic without a sub-topic list is still returned, with an empty subTopicList.
    if (!subTopics || subTopics->empty())
        return topic;
    for (const auto& element : *subTopics)
        if (auto sub = OVSubTopicDetailInfo::saveSubTopicDetailInfo(element, topic->topicShareURL, topicType, topicId))
            topic->subTopicList.push_back(std::move(sub));
    // A list in which no sub-topic kept a video makes the whole topic nullptr.
    if (topic->subTopicList.empty())
        return nullptr;
    // stable_sort keeps sub-topics with equal positions in reply order. Both front() calls below
    // have an element to take, since subTopicList is non-empty here and every kept sub-topic has a
    // video.
    std::stable_sort(topic->subTopicList.begin(), topic->subTopicList.end(),
                     [](const auto& a, const auto& b) { return orderedBefore(a->orderCount, b->orderCount); });
    // The topic's lead video.
    topic->subTopicList.front()->detailList.front()->setIsChannelVideo(true);
    return topic;
}
