// Live television: the channels with their streams, the live tab's recommendations, the
// programmes on air and a channel's day bill. A failure, a cancel and an unusable reply
// all reach the caller as an empty result.
#include "app/api/CommonNetwork.h"
#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"

namespace {

// All four live requests here send this same protocol version.
constexpr const char* kLiveProtocol = "1.0.0";

// The list under `key` of a dictionary reply; a null value when the key is missing
// (the models treat anything but a list as no list).
const base::Value& listOf(const base::Value& reply, const char* key)
{
    // A static null value lets the function return a reference that stays valid after the reply
    // itself is gone.
    static const base::Value none;
    const base::Value* list = base::find(reply, key);
    return list ? *list : none;
}

// Any object counts, empty ones included; an empty dictionary just yields empty lists from the
// models.
bool isDictionary(const std::optional<base::Value>& reply)
{
    return reply && reply->is_object();
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestOVLiveChannelInfoWithFinishBlock(
    std::function<void(std::vector<std::shared_ptr<OVLiveChannelInfo>>)> block)
{
    net::Params params{
        {"adapterNo", adapterNo()},
        {"platformType", "iPhone"},
        {"protocol", kLiveProtocol},
    };
    return GET(
        HostRole::Api, "api/liveAddress", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // The list starts empty, so a non-dictionary reply still calls back, with no channels.
            OVLiveChannelInfoList channels;
            if (isDictionary(reply))
                channels = OVLiveChannelInfo::saveLiveChannelInfos(listOf(*reply, "liveInfo"));
            if (block)
                block(std::move(channels));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOVRecommendLiveInfoPositionId(
    const std::optional<std::string>& positionId,
    std::function<void(std::vector<std::shared_ptr<OVLiveRecommendInfo>>, bool)> block)
{
    net::Params params{
        {"adapterNo", adapterNo()},  {"platformType", "iPhone"},
        {"pageSize", "20"},          {"positionId", positionId.value_or("")},
        {"protocol", kLiveProtocol},
    };
    // Only a request without any position is a first page; an empty one appends.
    const bool firstPage = !positionId.has_value();
    return GET(
        HostRole::Api, "api/liveRecommend", std::move(params),
        [block, firstPage](const std::optional<base::Value>& reply) {
            if (!isDictionary(reply)) {
                if (block)
                    block({}, false);
                return;
            }
            // Stored recommendations are cleared only after a first-page reply arrives as a
            // dictionary, so a failed refresh keeps the old rows.
            if (firstPage)
                OVLiveRecommendInfo::deleteAllOVLiveRecommendInfo();
            auto rows = OVLiveRecommendInfo::saveOVLiveRecommendInfo(listOf(*reply, "body"));
            // True marks a dictionary reply even when its body held no rows, while false marks a
            // failure or an unusable reply.
            if (block)
                block(std::move(rows), true);
        },
        [block](const net::Error&) {
            if (block)
                block({}, false);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOVCurrentLiveInfoWithFinishBlock(
    std::function<void(std::map<std::string, std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>>)> block)
{
    net::Params params{
        {"platformType", "iPhone"},
        {"protocol", kLiveProtocol},
    };
    return GET(
        HostRole::Api, "api/currentLiveInfo", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // Programmes are grouped by a string key from getCurrentChannelInfos, and the map
            // stays empty on an unusable reply.
            std::map<std::string, OVLiveScheduleList> programmes;
            if (isDictionary(reply))
                programmes = OVCurrentLiveScheduleInfo::getCurrentChannelInfos(listOf(*reply, "currentLiveInfo"));
            if (block)
                block(std::move(programmes));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOVLiveChannelInfoListOfChannelId(
    const std::string& channelId, const std::string& day,
    std::function<void(std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>)> block)
{
    // The day is sent exactly as the caller gives it; this code neither checks nor formats it.
    net::Params params{
        {"adapterNo", adapterNo()}, {"platformType", "iPhone"}, {"protocol", kLiveProtocol}, {"day", day},
        {"channelId", channelId},
    };
    return GET(
        HostRole::Api, "api/liveInfo", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            OVLiveScheduleList bill;
            if (isDictionary(reply))
                bill = OVCurrentLiveScheduleInfo::getChannelDayBillInfos(listOf(*reply, "schedule"));
            if (block)
                block(std::move(bill));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}
