// Topics: a page of a topic channel, stored like an ordinary home channel, and one
// topic's details.
#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVTopicDetailInfo.h"

namespace {

// Both topic requests send this protocol version.
constexpr const char* kTopicProtocol = "1.0.0";

// A missing value, a non-array or an empty array all count as nothing to save.
bool commonNetworkTopicIsNonEmptyArray(const base::Value* value)
{
    return value && value->is_array() && !value->empty();
}

// Whatever the reply lacks is filled from the stored lists for this channel and showType. An error
// is reported only when both lists end up empty.
void handleTopicReply(const std::optional<base::Value>& reply, const std::string& channelId, unsigned refreshType,
                      const std::string& showType, const CommonNetwork::TopicListBlock& block)
{
    OVHomeTopicInfoList body;
    OVHomeTopicInfoList header;
    // An unusable reply falls back to both stored lists, so cached topics still reach the caller.
    if (!CommonNetwork::isUsableDictionary(reply)) {
        body = OVHomeTopicInfo::getBodyListWithChannelId(channelId, showType);
        header = OVHomeTopicInfo::getHeaderListWithChannelId(channelId, showType);
    } else {
        const base::Value* bodyList = base::find(*reply, "bodyList");
        const base::Value* headerList = base::find(*reply, "header");
        // A non-empty body replaces the stored body for this refresh type; otherwise the stored
        // body is returned.
        if (commonNetworkTopicIsNonEmptyArray(bodyList))
            body = OVHomeTopicInfo::saveTopicInfo(*bodyList, refreshType, channelId, showType, false);
        else
            body = OVHomeTopicInfo::getBodyListWithChannelId(channelId, showType);
        // A pull-up never brings a header: the stored one stays.
        if (refreshType == 2)
            header = OVHomeTopicInfo::getHeaderListWithChannelId(channelId, showType);
        else if (commonNetworkTopicIsNonEmptyArray(headerList))
            header = OVHomeTopicInfo::saveTopicInfo(*headerList, refreshType, channelId, showType, true);
    }
    if (!block)
        return;
    // NullError is sent only when neither the reply nor the store had anything to show.
    if (!header.empty() || !body.empty())
        block(std::move(body), std::move(header), std::nullopt);
    else
        block({}, {}, NetFailure::NullError);
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestTopicListWithShowType(const std::string& showType,
                                                                       unsigned refreshType,
                                                                       const std::string& channelId,
                                                                       const std::optional<std::string>& positionId,
                                                                       TopicListBlock block)
{
    // A missing channel or showType returns nullptr and never calls the callback.
    if (channelId.empty() || showType.empty())
        return nullptr;
    // The mix showType asks for 6 items per page, and every other showType asks for 20.
    net::Params params{
        {"platformType", "iPhone"},
        {"channelId", channelId},
        {"itemType", showType},
        {"pageSize", showType == "mix" ? "6" : "20"},
        {"positionId", positionId.value_or("")},
        {"protocol", kTopicProtocol},
        {"adapterNo", adapterNo()},
    };
    return GET(
        HostRole::Api, "api/topicList", std::move(params),
        [channelId, refreshType, showType, block](const std::optional<base::Value>& reply) {
            handleTopicReply(reply, channelId, refreshType, showType, block);
        },
        [block](const net::Error& error) {
            // A cancelled request is reported apart from other failures, so callers can ignore it.
            if (block)
                block({}, {}, error.isCancelled() ? NetFailure::RequestCancel : NetFailure::RequestError);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestTopicDetailWithType(
    const std::string& type, const std::string& topicId, std::function<void(std::shared_ptr<OVTopicDetailInfo>)> block)
{
    net::Params params{
        {"platformType", "iPhone"},   {"itemId", topicId},        {"itemType", type},
        {"protocol", kTopicProtocol}, {"adapterNo", adapterNo()},
    };
    return GET(
        HostRole::Api, "api/detailTopic", std::move(params),
        [type, topicId, block](const std::optional<base::Value>& reply) {
            // An unusable reply calls back with nullptr, just as a failed request does.
            std::shared_ptr<OVTopicDetailInfo> topic;
            if (isUsableDictionary(reply))
                topic = OVTopicDetailInfo::saveTopicDetailInfo(*reply, type, topicId);
            if (block)
                block(std::move(topic));
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}
