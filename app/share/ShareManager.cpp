/*
 * Reads the networks' credentials from a JSON keys file, registers the sharing client with them
 * and logs the names of any that are missing. Each parameter builder maps the share kind through
 * contentTypeOf and leaves the set empty when the kind has no content kind. The WeChat builders
 * share one helper and the QQ builders another, each pair differing only in the network.
 * sendShareRecord sends the share log and, after a success, the recommendation log too.
 */
#include "app/share/ShareManager.h"

#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/ShareLogInfo.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

#include <vector>

namespace sp = services::platform;

namespace {

// The keys file is a small JSON object; anything larger is not it.
constexpr uint64_t kKeysFileMaxBytes = 64 * 1024;

// The credentials of the networks as the keys file gives them: {"appKey": …,
// "sinaWeibo": {"appKey", "appSecret", "redirectUri"}, "wechat": {"appId", "appSecret"},
// "qq": {"appId", "appKey"}, "alipay": {"appId"}}.
base::Value readKeys()
{
    // A file that cannot be read, or that does not parse to a JSON object, gives an empty object,
    // so registration still goes ahead without credentials.
    const std::string path = ShareManager::keysFilePath();
    auto text = base::fs::readFile(path, kKeysFileMaxBytes);
    if (!text) {
        base::logWarning("share: no keys file (setting " + std::string(ShareManager::kKeysFileSetting)
                         + "); the networks are registered without keys");
        return base::Value::object();
    }
    auto keys = base::parseJson(*text);
    if (!keys || !keys->is_object()) {
        base::logWarning("share: the keys file is not a JSON object; the networks are registered without keys");
        return base::Value::object();
    }
    return *keys;
}

std::string keyOf(const base::Value& keys, const char* network, const char* field)
{
    // A missing section gives an empty string, which put then notes as missing.
    const base::Value* section = base::getObject(keys, network);
    return section ? base::getString(*section, field) : std::string();
}

// Writes a credential that is present; notes the missing ones by name (never a value).
void put(base::Value& record, const char* key, const std::string& value, std::vector<std::string>& missing,
         const char* label)
{
    // An empty credential is never written, so the record gets no blank fields, only a note of the
    // credential's name.
    if (value.empty())
        missing.push_back(label);
    else
        record[key] = value;
}

void logMissing(const std::vector<std::string>& missing)
{
    if (missing.empty())
        return;
    std::string names;
    // E.g. {"qq.appId", "wechat.appId"} becomes "qq.appId, wechat.appId": the separator goes
    // before every name but the first.
    for (const auto& m : missing)
        names += (names.empty() ? "" : ", ") + m;
    base::logWarning("share: missing in the keys file: " + names);
}

} // namespace

std::string ShareManager::keysFilePath()
{
    std::string path = base::Settings::standard().getString(kKeysFileSetting);
    // An empty setting falls back to ShareKeys.json in the app home's library.
    return path.empty() ? base::AppHome::library() + "/ShareKeys.json" : path;
}

void ShareManager::initSharePlatform()
{
    // The keys are read once here, and onConfigure reads them by reference for each network.
    const base::Value keys = readKeys();
    std::vector<std::string> missing;
    // The top-level appKey is noted only when the key object has content; an empty one, which
    // readKeys falls back to, is not itemised.
    if (base::getString(keys, "appKey").empty() && !keys.empty())
        missing.push_back("appKey");

    // This order is the order the networks are registered in.
    const std::vector<int> platforms{sp::SinaWeibo, sp::Wechat, sp::QQ, sp::AlipayFriends};
    // Connects each network's client libraries by name; QQ needs two, and unlisted networks get
    // none.
    auto onImport = [](int platform, services::LibraryConnector& connector) {
        switch (platform) {
        case sp::SinaWeibo: connector.connect("WeiboSDK"); break;
        case sp::Wechat: connector.connect("WXApi"); break;
        case sp::QQ:
            connector.connect("QQApiInterface");
            connector.connect("TencentOAuth");
            break;
        case sp::AlipayFriends: connector.connect("APOpenAPI"); break;
        default: break;
        }
    };
    auto onConfigure = [&keys, &missing](int platform, base::Value& record) {
        // Without any keys the notes go to a throwaway list, so an absent file gives only
        // readKeys's single warning and not every credential's name as well.
        const bool haveKeys = !keys.empty();
        std::vector<std::string> none;
        std::vector<std::string>& notes = haveKeys ? missing : none;
        switch (platform) {
        case sp::SinaWeibo:
            put(record, "app_key", keyOf(keys, "sinaWeibo", "appKey"), notes, "sinaWeibo.appKey");
            put(record, "app_secret", keyOf(keys, "sinaWeibo", "appSecret"), notes, "sinaWeibo.appSecret");
            put(record, "redirect_uri", keyOf(keys, "sinaWeibo", "redirectUri"), notes, "sinaWeibo.redirectUri");
            // Weibo and QQ also get auth_type "both", whether or not their keys are present.
            record["auth_type"] = "both";
            break;
        case sp::Wechat:
            put(record, "app_id", keyOf(keys, "wechat", "appId"), notes, "wechat.appId");
            put(record, "app_secret", keyOf(keys, "wechat", "appSecret"), notes, "wechat.appSecret");
            break;
        case sp::QQ:
            put(record, "app_id", keyOf(keys, "qq", "appId"), notes, "qq.appId");
            put(record, "app_key", keyOf(keys, "qq", "appKey"), notes, "qq.appKey");
            record["auth_type"] = "both";
            break;
        case sp::AlipayFriends: put(record, "app_id", keyOf(keys, "alipay", "appId"), notes, "alipay.appId"); break;
        default: break;
        }
    };
    // Both callbacks capture locals by reference, so they hold only while this function runs.
    // logMissing reports what onConfigure noted before registerApp returned.
    services::SharingClient::shared().registerApp(base::getString(keys, "appKey"), platforms, onImport, onConfigure);
    logMissing(missing);
}

void ShareManager::sendShareRecord(const std::string& code, bool success, const LogItem& item,
                                   const std::string& keyword, const std::string& title, const std::string& type)
{
    auto info = std::make_shared<ShareLogInfo>();
    info->initData();
    // With no current page, the page id is an empty string.
    info->setShareLogInfoWithPlatformType(code, success, item, OVLogsObject::shareObject()->currentPageId.value_or(""));
    LogStatistics::sendLogWithShareLogInfo(info);
    if (success)
        IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(0, keyword, title, type, "", "");
}

std::optional<services::ContentType> ShareManager::contentTypeOf(unsigned shareType, bool alipay)
{
    switch (shareType) {
    // Kind 0 maps to video except for Alipay, which gets the client's automatic kind:
    // contentTypeOf(0, true) is Auto, and contentTypeOf(3) is none.
    case 0: return alipay ? services::ContentType::Auto : services::ContentType::Video;
    case 1: return services::ContentType::Text;
    case 2: return services::ContentType::WebPage;
    case 4: return services::ContentType::Image;
    default: return std::nullopt;
    }
}

services::ShareParameters ShareManager::setSinaWiboShareParams(const std::string& title, const std::string& content,
                                                               const std::optional<services::ShareImage>& image,
                                                               const std::string& url, unsigned shareType)
{
    services::ShareParameters params;
    // An unmapped kind skips the setup, so the client receives a default-constructed parameter
    // set.
    if (auto type = contentTypeOf(shareType))
        params.setupSinaWeibo(content, title, image, url, 0, 0, "", *type);
    return params;
}

namespace {

services::ShareParameters wechat(const std::string& title, const std::string& content,
                                 const std::optional<services::ShareImage>& image, const std::string& url,
                                 unsigned shareType, int network)
{
    services::ShareParameters params;
    if (auto type = ShareManager::contentTypeOf(shareType))
        params.setupWechat(title, content, url, image, image, "", "", "", "", *type, network);
    return params;
}

services::ShareParameters qq(const std::string& title, const std::string& content,
                             const std::optional<services::ShareImage>& image, const std::string& url,
                             unsigned shareType, int network)
{
    services::ShareParameters params;
    if (auto type = ShareManager::contentTypeOf(shareType))
        params.setupQQ(title, content, url, image, image, *type, network);
    return params;
}

} // namespace

services::ShareParameters ShareManager::setWeiChatShareParams(const std::string& title, const std::string& content,
                                                              const std::optional<services::ShareImage>& image,
                                                              const std::string& url, unsigned shareType)
{
    // Session and timeline shares differ only in the network passed to the shared helper.
    return wechat(title, content, image, url, shareType, sp::WechatSession);
}

services::ShareParameters ShareManager::setWeixinTimelineShareParams(const std::string& title,
                                                                     const std::string& content,
                                                                     const std::optional<services::ShareImage>& image,
                                                                     const std::string& url, unsigned shareType)
{
    return wechat(title, content, image, url, shareType, sp::WechatTimeline);
}

services::ShareParameters ShareManager::setQQShareParams(const std::string& title, const std::string& content,
                                                         const std::optional<services::ShareImage>& image,
                                                         const std::string& url, unsigned shareType)
{
    // QQ friend and QZone shares differ only in the network passed to the shared helper.
    return qq(title, content, image, url, shareType, sp::QQFriend);
}

services::ShareParameters ShareManager::setQQzoneShareParams(const std::string& title, const std::string& content,
                                                             const std::optional<services::ShareImage>& image,
                                                             const std::string& url, unsigned shareType)
{
    return qq(title, content, image, url, shareType, sp::QZone);
}

services::ShareParameters ShareManager::setAlipayShareParams(const std::string& /*title*/, const std::string& content,
                                                             const std::optional<services::ShareImage>& image,
                                                             const std::string& url, unsigned shareType)
{
    services::ShareParameters params;
    // Alipay asks contentTypeOf for its own kind 0 mapping. The title argument is ignored, and a
    // single space goes in its place.
    if (auto type = contentTypeOf(shareType, true))
        params.setupAlipay(" ", image, content, url, *type, sp::AlipayFriends);
    return params;
}
