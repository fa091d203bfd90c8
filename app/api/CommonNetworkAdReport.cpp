// Ad reporting and device upload: the ad counters, the exposure records, the pings of
// an ad's tracking addresses and the signed device description.
#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkAdAddress.h"
#include "app/api/CommonNetworkDelegate.h"
#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/ADTopicInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

// The count of device-upload retries. upLoadUserInfoWith sends nothing once it exceeds
// kMaxUpLoadTimes.
int64_t g_upLoadTimes = 0;
// Set while a counter upload is in flight, so a second call sends nothing and rows are not counted
// twice.
bool g_countersUnderWay = false;

// The counts of one counter row as they went out.
struct SentCount {
    // The row together with the values it held when its session string was built.
    std::shared_ptr<ADCount> row;
    int64_t shows;
    int64_t clicks;
    double seconds;
};

// Takes what was sent off the store: a row unchanged since is deleted, a row counted
// again meanwhile keeps only the new counts.
void takeOffSent(const std::vector<SentCount>& sent)
{
    auto& ctx = OrvelDB::context();
    for (const auto& s : sent) {
        // A row deleted in the meantime is skipped.
        if (s.row->isDeleted())
            continue;
        // Exact equality, the double seconds included, decides deletion. Otherwise only the sent
        // part is taken off: 3 shows sent against a row now at 5 leaves 2.
        if (s.row->showNum() == s.shows && s.row->clickNum() == s.clicks && s.row->videoTotalTime() == s.seconds) {
            ctx.deleteObject(s.row);
            continue;
        }
        s.row->setShowNum(s.row->showNum() - s.shows);
        s.row->setClickNum(s.row->clickNum() - s.clicks);
        s.row->setVideoTotalTime(s.row->videoTotalTime() - s.seconds);
    }
    // The store is saved once, after all rows.
    OrvelDB::save();
}

std::vector<std::string> splitAddresses(const std::string& joined)
{
    std::vector<std::string> urls;
    // Addresses are joined by "|||". Empty pieces, as from a trailing separator or "a||||||b", are
    // dropped.
    for (auto& part : base::split(joined, "|||")) {
        if (!part.empty())
            urls.push_back(std::move(part));
    }
    return urls;
}

void fire(const std::vector<std::string>& urls)
{
    if (!urls.empty())
        CommonNetwork::sendADExposeWithStarts(urls);
}

// Where the device description goes: the configured update address when it names an
// http(s) host, else the device-upload host.
std::string deviceUploadUrl()
{
    auto configured = OVADConfigInfo::shareInstance()->adUpdateUrl;
    if (configured) {
        // Any query of the configured address is dropped.
        if (auto address = AdAddress::parseWeb(*configured))
            return address->withoutQuery();
    }
    return ApiHosts::url(HostRole::DevUpload, "LogReceiver/savelog");
}

void retryDeviceUpload()
{
    // Each failure raises the shared count, both here and in the delegate, and then sends again at
    // once. The count check in upLoadUserInfoWith ends the chain.
    int64_t times = CommonNetwork::upLoadTimes() + 1;
    CommonNetwork::setUpLoadTimes(times);
    CommonNetwork::delegate()->setUpLoadTimes(times);
    CommonNetwork::upLoadUserInfoWith();
}

} // namespace

// The finished block is never called. Returns null when an upload is under way or there is nothing
// to send.
std::shared_ptr<net::Task> CommonNetwork::requestADStaticsWithFinishedBlock(std::function<void()>)
{
    if (g_countersUnderWay)
        return nullptr;
    std::vector<SentCount> sent;
    std::vector<std::string> texts;
    for (const auto& row : ADCount::getAllADCount()) {
        texts.push_back(row->getSessionString());
        // The counts are taken now, so rows counted again while the request runs keep their new
        // counts in takeOffSent.
        sent.push_back({row, row->showNum(), row->clickNum(), row->videoTotalTime()});
    }
    std::string joined = base::join(texts, ";");
    if (joined.empty())
        return nullptr;
    net::Params params{
        {"datatype", "videoapp"},
        {"mos", "iphone_" + DeviceInfo::GetSystemVersion()},
        {"userkey", DeviceInfo::GetUserKey()},
        // Encoded here and once more by the query: the statistics host reads it so.
        {"session", GeneralUtils::urlEncodedString(joined)},
    };
    // The flag is set only after the empty check, so a call with nothing to send leaves it clear.
    g_countersUnderWay = true;
    return GET(
        HostRole::Stat, "appap.js", std::move(params),
        [sent](const std::optional<base::Value>&) {
            g_countersUnderWay = false;
            takeOffSent(sent);
        },
        [](const net::Error&) {
            // The counters stay for the next start.
            g_countersUnderWay = false;
        });
}

// Without a body it sends nothing and never calls block. The query is built by hand with each
// value percent-encoded, and pid is left empty.
void CommonNetwork::requestADServiceWithFinishedBlock(std::function<void(bool)> block)
{
    auto body = ADServiceImpress::getPostParamDic();
    if (!body)
        return;
    auto encode = [](const std::string& value) { return net::percentEncode(value); };
    std::string path = "ad/adExposure.php?uid=" + encode(DeviceInfo::GetUserKey()) + "&av="
        + encode(AppBundle::shortVersion()) + "&proid=ruradUdadi&os=" + encode("ios_" + DeviceInfo::GetSystemVersion())
        + "&df=ios&screen=" + encode(DeviceInfo::GetADDeviceScreen()) + "&pid=";
    // A session of its own: form body, any reply bytes count as success.
    auto manager = std::make_shared<HTTPSessionManager>(ApiHosts::baseUrl(HostRole::AdExpose));
    manager->requestSerializer = HTTPSessionManager::RequestSerializer::http();
    manager->requestSerializer.timeoutInterval = scaledTimeout(HTTPSessionManager::kDefaultTimeout);
    manager->responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
    // A body that can't be turned into JSON goes out as an empty stat.
    net::Params form{{"stat", GeneralUtils::DataToJsonString(*body).value_or("")}};
    manager->POST(
        path, form,
        [block](const net::Response&) {
            if (block)
                block(true);
        },
        [block](const net::Error&) {
            if (block)
                block(false);
        });
}

void CommonNetwork::sendWirelessADwithAdobject(const std::shared_ptr<base::Object>& ad)
{
    // Only these three kinds send anything. Normal and launch ads hold their addresses in one
    // joined string, while topic ads hold a list.
    if (auto normal = std::dynamic_pointer_cast<ADNormalInfo>(ad))
        fire(splitAddresses(normal->impression()));
    else if (auto launch = std::dynamic_pointer_cast<LaunchADInfo>(ad))
        fire(splitAddresses(launch->impressions()));
    else if (auto topic = std::dynamic_pointer_cast<ADTopicInfo>(ad))
        fire(topic->impressions);
}

// Launch ads send no pv addresses here.
void CommonNetwork::sendWirelessADPvurlWithAdobject(const std::shared_ptr<base::Object>& ad)
{
    if (auto normal = std::dynamic_pointer_cast<ADNormalInfo>(ad))
        fire(splitAddresses(normal->adpvurl()));
    else if (auto topic = std::dynamic_pointer_cast<ADTopicInfo>(ad))
        fire(topic->adpvurls);
}

void CommonNetwork::sendAsynClickAdobject(const std::shared_ptr<base::Object>& ad)
{
    if (auto normal = std::dynamic_pointer_cast<ADNormalInfo>(ad))
        fire(splitAddresses(normal->async_click()));
}

void CommonNetwork::sendADExposeWithStarts(const std::vector<std::string>& urls)
{
    // Each address is sent on its own, and nothing reports back.
    for (const auto& url : urls)
        ADImpressions(url);
}

void CommonNetwork::ADImpressions(const std::string& url)
{
    // The address comes from a server: only http(s) is fetched, nothing else is opened.
    auto address = AdAddress::parseWeb(url);
    if (!address)
        return;
    // Sent and forgotten: no parameters, and no reply or error handler.
    sendShared(net::Method::Get, address->withQuery(), {}, {}, {});
}

int64_t CommonNetwork::upLoadTimes()
{
    return g_upLoadTimes;
}

void CommonNetwork::setUpLoadTimes(int64_t times)
{
    g_upLoadTimes = times;
}

base::Value CommonNetwork::deviceDescription()
{
    std::string suffix = base::Settings::standard().getString(kDeviceSignSuffixKey, kDefaultDeviceSignSuffix);
    std::string uid = DeviceInfo::GetUserKey();
    base::Value info = base::Value::object();
    info["model"] = DeviceInfo::GetDeviceModel();
    info["device"] = DeviceInfo::GetDeviceLocalName();
    info["os_version"] = DeviceInfo::GetSystemVersion();
    info["os_type"] = "iOS";
    info["screen_density"] = "";
    info["screen_width"] = DeviceInfo::GetDeviceScreenWidth();
    info["screen_height"] = DeviceInfo::GetDeviceScreenHeight();
    info["carries"] = DeviceInfo::GetNetOPeratorType();
    info["uid"] = uid;
    // The sign is the md5 of the uid followed by the suffix, which comes from the settings or else
    // the default.
    info["sign"] = DeviceInfo::md5ForKey(uid + suffix);
    info["mac"] = DeviceInfo::GetMacAddress().value_or("");
    info["language"] = DeviceInfo::GetDeviceCurrentLanguage();
    info["imei"] = DeviceInfo::GetOpenUDID();
    info["brand"] = "apple";
    info["manufacturer"] = "apple";
    // Without an advertising identifier the key is left out.
    if (auto idfa = DeviceInfo::getIDAC())
        info["idfa"] = *idfa;
    return info;
}

std::shared_ptr<net::Task> CommonNetwork::upLoadUserInfoWith(std::function<void()>)
{
    // This ends the retry chain. For example, if the limit were 3, counts 0 to 3 would send and
    // count 4 would not.
    if (g_upLoadTimes > kMaxUpLoadTimes)
        return nullptr;
    net::Params form;
    // When the description can't be turned into JSON, the form goes out without clientInfo.
    if (auto text = GeneralUtils::DataToJsonString(deviceDescription()))
        form.emplace_back("clientInfo", *text);
    std::string url = deviceUploadUrl();
    auto manager = shareInstance()->networkSession(url);
    return manager->POST(
        url, form,
        [](const net::Response& response) {
            // Only status 200 ends the chain; any other status retries just as a transport error
            // does.
            if (response.status == 200)
                return;
            base::logInfo("device upload answered " + std::to_string(response.status) + "; trying again");
            retryDeviceUpload();
        },
        [](const net::Error& error) {
            // The description carries the signature: only the outcome is logged.
            base::logInfo("device upload failed (" + std::to_string(error.code) + "); trying again");
            retryDeviceUpload();
        });
}
