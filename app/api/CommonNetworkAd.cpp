// Ad requests: the ads of a configured slot, topic ads, launch ads and cover stories,
// and the pre-roll ads of all ad units.
#include "app/api/CommonNetwork.h"
#include "platform/base/Json.h"
#include "app/api/CommonNetworkAdAddress.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/Printf.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADNormalList.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"

namespace {

// The last known place, "%f" each; both "" while no longitude is known.
std::pair<std::string, std::string> latLon()
{
    auto& settings = base::Settings::standard();
    double lon = settings.getDouble("longitude");
    // A longitude of exactly 0 counts as unknown, and the latitude is then dropped too. For
    // example, longitude 12.5 and latitude 48.1 give the pair {"48.100000", "12.500000"}, latitude
    // first.
    if (lon == 0)
        return {"", ""};
    return {printfString("%f", settings.getDouble("latitude")), printfString("%f", lon)};
}

bool firstIsUsableDictionary(const std::optional<base::Value>& reply)
{
    // True only for a usable array whose first element is a non-empty object; the "more" and topic
    // replies arrive wrapped this way.
    if (!CommonNetwork::isUsableArray(reply))
        return false;
    const base::Value& first = reply->front();
    return first.is_object() && !first.empty();
}

} // namespace

// Returns null without sending when the slot or its ad id is missing or no address is configured.
// Otherwise the block gets the parsed list, or null when the reply is unusable, the list can't be
// built or it holds no ads.
std::shared_ptr<net::Task> CommonNetwork::requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& info,
                                                                unsigned type, bool isMore, ADListBlock block)
{
    if (!info || info->adId.empty())
        return nullptr;
    auto config = OVADConfigInfo::shareInstance();
    // A "more" request goes to adMoreUrl and a first request to adHost; an unset address becomes
    // "" and stops the request here.
    std::string address = (isMore ? config->adMoreUrl : config->adHost).value_or("");
    if (address.empty())
        return nullptr;
    return requestRuradUdadiADInfoWithADPositionId(
        info->adId, address, isMore, [info, type, isMore, block](std::optional<base::Value> reply) {
            std::shared_ptr<ADNormalList> list;
            // The two addresses answer in different shapes: the "more" reply is an array whose
            // first element holds the list, while the first reply is the dictionary itself.
            if (isMore ? firstIsUsableDictionary(reply) : isUsableDictionary(reply)) {
                const base::Value& dict = isMore ? reply->front() : *reply;
                list = ADNormalList::saveInfo(dict, info, static_cast<int>(type), isMore);
            }
            // An empty list is reported as null, so callers test only one case for "no ads".
            if (list && list->adInfoList().empty())
                list = nullptr;
            if (block)
                block(list);
        });
}

// Returns null when the url is not a well-formed http(s) address. Otherwise the block gets the
// reply as sent, or nullopt on any transport error, a cancelled one included.
std::shared_ptr<net::Task> CommonNetwork::requestRuradUdadiADInfoWithADPositionId(
    const std::string& positionId, const std::string& url, bool isMore,
    std::function<void(std::optional<base::Value>)> block)
{
    // Only a well-formed http(s) address is asked; its own query stays with it.
    auto address = AdAddress::parseWeb(url);
    if (!address)
        return nullptr;
    auto [lat, lon] = latLon();
    // A "more" request names its one position as adid and a first request as adids. lat and lon
    // are both "" while no place is known, and t is the clock's current value rounded to a whole
    // number by "%0.0f".
    net::Params params{
        {isMore ? "adid" : "adids", positionId},
        {"gv", DeviceInfo::GetCurSoftVersion()},
        {"uid", DeviceInfo::GetUserKey()},
        {"screen", DeviceInfo::GetADDeviceScreen()},
        {"publishid", DeviceInfo::GetPublishID()},
        {"network", DeviceInfo::GetNetWorkState()},
        {"os", "ios"},
        {"city", DeviceInfo::GetDeviceCity()},
        {"country", DeviceInfo::GetDeviceCountry()},
        {"province", DeviceInfo::GetDeviceProvince()},
        {"proid", "ruradudadi"},
        {"lat", lat},
        {"lon", lon},
        {"t", printfString("%0.0f", base::Clock::current().now())},
    };
    // withQuery keeps any query already in the configured address, and the parameters are added to
    // it.
    return sendShared(
        net::Method::Get, address->withQuery(), std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (block)
                block(reply);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

// The block gets the first ad of the topic list, or null when the reply, the list or its ads are
// missing. For example, type "a" and topic "7" ask for ztname "a_7".
std::shared_ptr<net::Task> CommonNetwork::requestADTopicInfoWithType(
    const std::string& type, const std::string& topicID, std::function<void(std::shared_ptr<ADNormalInfo>)> block)
{
    net::Params params{{"platform", "iphone"}, {"ztname", type + "_" + topicID}, {"uid", DeviceInfo::GetUserKey()}};
    return GET(
        HostRole::TopicAd, "topicVideoAdversApi", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            std::shared_ptr<ADNormalInfo> first;
            if (firstIsUsableDictionary(reply)) {
                auto list = ADNormalList::saveTopicInfo(reply->front(), ADNormalInfo::kStyleTopic);
                ADNormalInfoList ads = list ? list->adInfoList() : ADNormalInfoList();
                if (!ads.empty())
                    first = ads.front();
            }
            if (block)
                block(first);
        },
        [block](const net::Error& error) {
            // A cancelled topic request calls nothing, so a caller that cancels is not told null;
            // other failures report null.
            if (error.isCancelled())
                return;
            if (block)
                block(nullptr);
        });
}

// The first block is never called. isSuccess gets whether the launch ads could be stored.
std::shared_ptr<net::Task> CommonNetwork::requestLaunchADInfoWithBlock(std::function<void()>,
                                                                       std::function<void(bool)> isSuccess)
{
    net::Params params{
        {"os", "ios"},
        {"screen", DeviceInfo::GetADDeviceScreen()},
        {"gv", DeviceInfo::GetCurSoftVersion()},
        {"uid", DeviceInfo::GetUserKey()},
        {"publishid", DeviceInfo::GetPublishID()},
        {"city", DeviceInfo::GetDeviceCity()},
        {"country", DeviceInfo::GetDeviceCountry()},
        {"province", DeviceInfo::GetDeviceProvince()},
    };
    return GET(
        HostRole::LaunchAd, "coverVideoAdversApi", std::move(params),
        [isSuccess](const std::optional<base::Value>& reply) {
            bool stored = false;
            // The reply array is saved at level 0 under the key launchAD, as {"launchAD": [...]}.
            if (isUsableArray(reply)) {
                base::Value wrapped = base::Value::object();
                wrapped["launchAD"] = *reply;
                stored = LaunchADInfo::saveLaunchADInfo(wrapped, 0);
            } else {
                // The server has no launch ads now: the screen shows none.
                LaunchADInfo::deleteLaunchADInfoOneLevel();
            }
            if (isSuccess)
                isSuccess(stored);
        },
        [isSuccess](const net::Error&) {
            // A transport failure leaves the stored launch ads as they were; only an answered but
            // unusable reply deletes them.
            if (isSuccess)
                isSuccess(false);
        });
}

// The cover story is saved at level 1 before block is called. block gets the reply's ADInfo, or
// nullopt when it has none. An unusable reply or an error calls only isSuccess(false), never
// block.
std::shared_ptr<net::Task> CommonNetwork::requestLaunchCoverStoryWithBlock(
    std::function<void(std::optional<base::Value>)> block, std::function<void(bool)> isSuccess)
{
    net::Params params{{"platformType", "iPhone"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/launchAD", std::move(params),
        [block, isSuccess](const std::optional<base::Value>& reply) {
            if (!isUsableDictionary(reply)) {
                if (isSuccess)
                    isSuccess(false);
                return;
            }
            bool stored = LaunchADInfo::saveLaunchADInfo(*reply, 1);
            if (block) {
                const base::Value* adInfo = base::find(*reply, "ADInfo");
                block(adInfo ? std::optional<base::Value>(*adInfo) : std::nullopt);
            }
            if (isSuccess)
                isSuccess(stored);
        },
        [isSuccess](const net::Error&) {
            if (isSuccess)
                isSuccess(false);
        });
}

// The block gets at most one ad per unit id. It gets nullopt when the parameters or the address
// are missing, on any error, or when no unit yields an ad. On the setup failure it is called at
// once, before returning null.
std::shared_ptr<net::Task> CommonNetwork::requestAllADDataWithParamsCallbackBlcok(
    std::function<void(std::optional<std::vector<std::shared_ptr<ADVideoInfo>>>)> block)
{
    auto context = OVADConfigVideo::shareInstance();
    auto parameters = context->paramsWithAllUnitID();
    // The scheme is the address's own, and only http(s) is asked.
    auto address = AdAddress::parseWeb(context->interface.value_or(""));
    if (!parameters || !address) {
        if (block)
            block(std::nullopt);
        return nullptr;
    }
    // The address's own query travels in the parameters already.
    return sendShared(
        net::Method::Get, address->withoutQuery(), net::flattenParams(*parameters),
        [block](const std::optional<base::Value>& reply) {
            std::vector<std::shared_ptr<ADVideoInfo>> ads;
            // The unit ids are read again when the reply arrives, so they are matched against the
            // configuration as it stands then.
            auto units = OVADConfigVideo::shareInstance()->getAllUnitID();
            if (isUsableDictionary(reply) && units) {
                for (const auto& unit : *units) {
                    if (unit.empty())
                        continue;
                    // Each unit id is a key of the reply. Only the first entry of its "ads" array
                    // is kept, and only when that entry is a non-empty object; units missing or
                    // empty in the reply are skipped.
                    const base::Value* entry = base::getObject(*reply, unit);
                    const base::Value* list = entry && !entry->empty() ? base::getArray(*entry, "ads") : nullptr;
                    if (!list || list->empty() || !list->front().is_object() || list->front().empty())
                        continue;
                    if (auto ad = ADVideoInfo::saveADVideoInfo(list->front(), unit))
                        ads.push_back(std::move(ad));
                }
            }
            if (!block)
                return;
            // No ads is reported as nullopt, never as an empty vector.
            if (ads.empty())
                block(std::nullopt);
            else
                block(std::move(ads));
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        },
        [](HTTPSessionManager& manager) {
            // Only this request's session gets its timeout, from kAllADDataTimeout through
            // scaledTimeout.
            manager.requestSerializer.timeoutInterval = scaledTimeout(kAllADDataTimeout);
        });
}
