// Launch and configuration: the launch information, the client update, the web
// recommendations, the tab-bar skin and the function switches.
#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkDelegate.h"
#include "app/api/LaunchInfo.h"
#include "app/api/UpdateInfo.h"
#include "app/api/iPhoneConfigure.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"

namespace {

// A change stamp differs from the stored one unless the setting holds the same text
// (a missing stamp always differs). A new stamp replaces the setting; none removes it.
bool stampChanged(const std::optional<std::string>& stamp, const std::string& key)
{
    // Returns false and writes nothing only when the stamp exists, the stored value is a string,
    // and the two texts match. For example, stamp "5" against stored "5" gives false; stamp "6"
    // against stored "5" stores "6" and gives true. A missing stamp removes the key and gives true
    // on every call, even when nothing was stored.
    auto& settings = base::Settings::standard();
    auto stored = settings.object(key);
    bool same = stamp && stored && stored->is_string() && stored->get<std::string>() == *stamp;
    if (same)
        return false;
    if (stamp)
        settings.setString(key, *stamp);
    else
        settings.remove(key);
    return true;
}

// Seconds the device clock runs ahead of the server's; 0 without a usable server time.
double clockOffset(const std::optional<std::string>& serverTime)
{
    // A missing or empty server time gives an offset of 0, so the device clock is taken as
    // correct.
    if (!serverTime || serverTime->empty())
        return 0;
    // The server time is read as milliseconds, and the check below turns any result that is zero,
    // negative or NaN into an offset of 0.
    double millis = base::doubleValue(*serverTime);
    // A time that does not read as a positive number is no time at all.
    if (!(millis > 0))
        return 0;
    // Milliseconds become seconds before the subtraction. With a server time of "5000" (5 s) and a
    // device clock at 7 s, the offset is 2, meaning the device runs 2 s ahead.
    return base::Clock::current().now() - millis / 1000.0;
}

// The reply is saved into the shared LaunchInfo first, so every stamp and flag read below comes
// from this reply. Each stamp is then compared with its stored value, and a changed one starts its
// own follow-up work.
void handleLaunchReply(const base::Value& reply, const std::function<void(std::shared_ptr<LaunchInfo>)>& block)
{
    auto info = LaunchInfo::sharedInstance();
    info->saveLaunchInfo(reply);
    auto delegate = CommonNetwork::delegate();
    auto& settings = base::Settings::standard();

    // A changed channel stamp starts a fresh channel-recommendation request with no position, and
    // its result is not awaited here.
    if (stampChanged(info->channelUpdate, "needChannelUpdate"))
        CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt, {});
    // The live-channel stamp is only kept up to date; a change starts no request.
    stampChanged(info->liveTypeUpdate, "liveChannelUpdate");
    if (stampChanged(info->myMediaUpdate, "myMediaUpdate"))
        delegate->requestWeMediaTypeList();
    // A new server date resets the upload count to 0 before asking for the device upload.
    if (stampChanged(info->serverDate, "serverDate")) {
        // one device upload for each new server date
        delegate->setUpLoadTimes(0);
        delegate->upLoadUserInfo();
    }

    // The raw server time is kept beside the offset derived from it, and is removed when the reply
    // has none.
    if (info->serverTime)
        settings.setString("serverTime", *info->serverTime);
    else
        settings.remove("serverTime");
    // The same offset is persisted and handed to the delegate, so both agree until the next launch
    // reply.
    double offset = clockOffset(info->serverTime);
    settings.setDouble("timeDifference", offset);
    delegate->setTimeDifference(offset);
    // The flush covers every write made in this function, including those done inside
    // stampChanged.
    settings.synchronize();

    // The review flag is set before the status check, so the check sees this launch's value.
    delegate->setIsInReview(info->isInReview);
    delegate->checkUpdateAndLaunchRequestStatus();
    // The callback gets the shared instance that was just filled, not a separate copy.
    if (block)
        block(info);
}

} // namespace

// A failed request calls back with nullptr. A reply that is not a usable dictionary makes no call
// at all, so callers cannot treat the callback as always arriving.
std::shared_ptr<net::Task> CommonNetwork::requestLauchInfoWithBlock(
    std::function<void(std::shared_ptr<LaunchInfo>)> block)
{
    net::Params params{{"platformType", "iPhone"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/launchApp", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // an unusable reply ends without a callback
            if (isUsableDictionary(reply))
                handleLaunchReply(*reply, block);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}

// Unlike the launch request, an unusable reply still calls back, with nullptr, the same as a
// failure.
std::shared_ptr<net::Task> CommonNetwork::requestUpdateInfoWithBlock(
    std::function<void(std::shared_ptr<UpdateInfo>)> block)
{
    net::Params params{
        {"platformType", "iPhone"}, {"channel", "20001"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/updateClient", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // The shared UpdateInfo is only touched when the reply is usable, so an unusable reply
            // leaves earlier update data in place.
            std::shared_ptr<UpdateInfo> info;
            if (isUsableDictionary(reply)) {
                info = UpdateInfo::sharedInstance();
                info->saveUpdateInfo(*reply);
            }
            if (block)
                block(info);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}

// Only an array reply reaches the callback. Any other successful reply makes no call, while a
// failure calls back with std::nullopt.
std::shared_ptr<net::Task> CommonNetwork::requestWebViewRecommendInfoWithblock(
    std::function<void(std::optional<base::Value>)> block)
{
    net::Params params{{"platformType", "iPhone"}, {"adapterNo", adapterNo()}, {"protocol", "1.0.1"}};
    return GET(
        HostRole::Api, "api/webRecommendInfo", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (isUsableArray(reply) && block)
                block(*reply);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

// The flag passed with the skin is true for an unusable reply or a reply without a skin, false for
// a failed request, and the negation of the online flag when a skin is saved.
std::shared_ptr<net::Task> CommonNetwork::requestTabbarUpdateWithBlock(
    std::function<void(std::shared_ptr<OVTabbarUpdate>, bool)> block)
{
    net::Params params{{"platformType", "iPhone"}, {"protocol", "1.0.1"}, {"adapterNo", adapterNo()}};
    return GET(
        HostRole::Api, "api/tabbarUpdate", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (!isUsableDictionary(reply)) {
                if (block)
                    block(nullptr, true);
                return;
            }
            std::string state = base::getString(*reply, "isTabUpdate");
            // A non-empty state other than "0" counts as online. For example, "1" gives true,
            // while "0" or a missing value gives false.
            bool online = !state.empty() && state != "0";
            const base::Value* tarbar = base::getObject(*reply, "tarbar");
            if (!tarbar || tarbar->empty()) {
                // no skin in the reply: the stored one stays as it is
                if (block)
                    block(nullptr, true);
                return;
            }
            // The delegate stores the skin together with the online flag and returns the saved
            // skin, which is then reported with the flag negated; "1" therefore reports false.
            auto skin = delegate()->saveTabbarUpdate(*tarbar, online);
            if (block)
                block(skin, !online);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr, false);
        });
}

// No task is returned, so this request cannot be cancelled through its result.
void CommonNetwork::requestiPhoneConfigureWithBlock(std::function<void(std::shared_ptr<iPhoneConfigure>)> block)
{
    GET(
        HostRole::Config, "appData/video/config_iPhone.js", {},
        [block](const std::optional<base::Value>& reply) {
            // A missing, non-array or empty funList calls back with nullptr and leaves the shared
            // configuration unchanged.
            const base::Value* funList = isUsableDictionary(reply) ? base::getArray(*reply, "funList") : nullptr;
            if (!funList || funList->empty()) {
                if (block)
                    block(nullptr);
                return;
            }
            auto configure = iPhoneConfigure::shareInstance();
            configure->setConfigureData(*funList);
            if (block)
                block(configure);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}

void CommonNetwork::requestNewsChannelsWithBlock(
    std::function<void(std::optional<std::vector<std::shared_ptr<NewsChannel>>>)> block)
{
    // The news client's own identity, not this application's version.
    net::Params params{{"os", "ios"}, {"gv", "5.5.0"}, {"proid", "raridaderuvado"}, {"publishid", "53004"}};
    GET(
        HostRole::NewsClient, "totalProfile", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // Channels are saved only from a non-empty defaultChannel list; otherwise the callback
            // gets std::nullopt and nothing is saved.
            const base::Value* list = isUsableDictionary(reply) ? base::getArray(*reply, "defaultChannel") : nullptr;
            if (!list || list->empty()) {
                if (block)
                    block(std::nullopt);
                return;
            }
            // The callback gets what saveChannelsInfo returns, not the raw list.
            auto kept = NewsChannel::saveChannelsInfo(*list);
            if (block)
                block(std::move(kept));
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestADConfigurationWithCallbackBlcok(
    std::function<void(std::optional<std::string>)> block)
{
    return GET(
        HostRole::AdConfig, "pdt/cfg/vm_iphone.js", {},
        [block](const std::optional<base::Value>& reply) {
            // an empty dictionary is a valid configuration: no ads
            if (!reply || !reply->is_object()) {
                if (block)
                    block(std::nullopt);
                return;
            }
            // Each section is saved only when its key holds an object, so a reply with neither
            // still reports "success".
            if (const base::Value* videoAD = base::getObject(*reply, "videoAD")) {
                auto video = OVADConfigVideo::shareInstance();
                // The interface is overwritten on every reply that has a videoAD section, and
                // becomes empty when multinterface is missing.
                video->interface = base::getOptString(*videoAD, "multinterface");
                const base::Value* units = base::find(*videoAD, "ADUNITID");
                // A missing ADUNITID hands a null value to the save, so the model decides what no
                // units means.
                video->saveOVADConfigVideo(units ? *units : base::Value());
            }
            if (const base::Value* infoAD = base::getObject(*reply, "infoAD"))
                OVADConfigInfo::shareInstance()->saveADInfo(*infoAD);
            if (block)
                block(std::string("success"));
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}
