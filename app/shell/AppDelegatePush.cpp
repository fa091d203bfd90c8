// The application delegate's push messages: the device token and its registration with
// the tags that describe the user, and every received payload kept, then opened at once
// (launched or resumed by it) or after an alert (in front).
#include "app/api/CommonNetwork.h"
#include "app/api/UpdateInfo.h"
#include "app/foundation/DeviceInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/PushVideoTag.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/UserNotifications.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"

namespace {

// Pause between checks for the tab root while a launch or resume push waits.
constexpr double kTabRootRetrySeconds = 1.0;
// Pause before a launch or resume push opens its resource.
constexpr double kOpenSeconds = 1.5;
// Pause before a push alert is shown in front.
constexpr double kAlertSeconds = 1.0;
// Tokens shorter than this are never registered by sendToken.
constexpr size_t kMinTokenLength = 10;
// The version of the tag scheme, which is not the application's own version.
constexpr const char* kTagVersion = "7.0.1";
// Payloads kept at most; the oldest goes first.
constexpr size_t kMaxKeptPayloads = 50;

// Non-object payloads give empty text, so their id and type come out empty.
std::string text(const base::Value& dic, const char* key)
{
    return dic.is_object() ? base::getString(dic, key) : std::string();
}

// True when the running system version compares lower than the given one.
bool systemBelow(const char* version)
{
    return base::compareVersions(DeviceInfo::GetSystemVersion(), version) < 0;
}

void hideKeyboard()
{
    // Only posts the notification; observers of it do whatever hiding follows.
    base::NotificationCenter::defaultCenter().post(ui::kKeyboardWillHideNotification);
}

} // namespace

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& bytes)
{
    // The token's bytes as hexadecimal digits.
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        // Each byte becomes two lowercase digits, high half first: bytes 0x0A and 0xFF give
        // "0aff".
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    token = hex;
    // The token is kept even when sendToken registers nothing, so a later sendToken call can still
    // use it.
    sendToken();
}

unsigned AppDelegate::willPresentNotification(const base::Value& payload, bool isRemote)
{
    // Only remote notifications are recorded, but badge, sound and alert are requested for every
    // notification shown in front.
    if (isRemote)
        pushInfo(payload);
    return services::UserNotifications::Badge | services::UserNotifications::Sound | services::UserNotifications::Alert;
}

void AppDelegate::didReceiveNotificationResponse(const base::Value& payload, bool isRemote)
{
    if (isRemote)
        pushInfo(payload);
}

void AppDelegate::didReceiveRemoteNotification(const base::Value& payload)
{
    pushInfo(payload);
}

void AppDelegate::didReceiveRemoteNotification(const base::Value& payload, std::function<void(int)> completion)
{
    // From system 10 on the notification centre's callbacks deliver the payload.
    if (systemBelow("10.0"))
        pushInfo(payload);
    // The completion runs with 0 whether or not the payload was recorded.
    if (completion)
        completion(0);
}

void AppDelegate::sendToken()
{
    // An installed handler replaces the built-in registration entirely; otherwise registration
    // runs only when "kRemotePushNotification" is 2.
    if (sendTokenHandler) {
        sendTokenHandler();
        return;
    }
    if (base::Settings::standard().getInt("kRemotePushNotification") == 2)
        sendToken(token);
}

// Joins with a comma and skips empty parts: ("a","") gives "a", ("","b") gives "b", ("a","b")
// gives "a,b".
std::string AppDelegate::getTag(const std::string& list, const std::string& newTag)
{
    if (newTag.empty())
        return list;
    if (list.empty())
        return newTag;
    return list + "," + newTag;
}

std::string AppDelegate::pushTagList()
{
    base::Settings& settings = base::Settings::standard();
    // Order of tags: dev, publish id, region, operator name, server date, tag-scheme version, then
    // the two counted channels.
    std::string tags = getTag(PushVideoTag::getDev(), PushVideoTag::getPublishID());
    tags = getTag(tags, settings.getString("PushAddress"));
    tags = getTag(tags, DeviceInfo::GetOperatorChineseName());
    tags = getTag(tags, settings.getString("serverDate"));
    tags = getTag(tags, std::string("VER:") + kTagVersion);
    tags = getTag(tags, PushVideoTag::getPushSPTag());
    tags = getTag(tags, PushVideoTag::getPushPSPTag());
    return tags;
}

void AppDelegate::sendToken(const std::string& deviceToken)
{
    // Without network or with a short token nothing is sent, and nothing here retries.
    if (deviceToken.size() < kMinTokenLength || !DeviceInfo::isNetWorkAvaliable())
        return;
    const std::string tags = pushTagList();
    // Captured before the request so that only channels holding content when the list was built
    // are cleared afterwards.
    const bool hadSP = !PushVideoTag::getPushSPTag().empty();
    const bool hadPSP = !PushVideoTag::getPushPSPTag().empty();
    // The first reply's status is ignored: the "replace" call follows whatever "put" returned, and
    // it falls back to the saved list when the new one is empty.
    CommonNetwork::registerPush(deviceToken, "put", tags, [deviceToken, tags, hadSP, hadPSP](std::string) {
        const std::string replaced = tags.empty() ? base::Settings::standard().getString("savedTag") : tags;
        CommonNetwork::registerPush(deviceToken, "replace", replaced, [tags, hadSP, hadPSP](std::string status) {
            // The counted channels start again only once the server has them.
            if (status != "success")
                return;
            if (hadSP)
                PushVideoTag::cleanSP();
            if (hadPSP)
                PushVideoTag::cleanPSP();
            base::Settings& settings = base::Settings::standard();
            // The list is saved only after a successful replace, so savedTag always reflects what
            // the server accepted.
            settings.setString("savedTag", tags);
            settings.synchronize();
        });
    });
}

void AppDelegate::pushInfo(const base::Value& payload)
{
    auto& notifications = services::UserNotifications::shared();
    // Below system 8.0 the badge is always reset; from 8.0 on, a local notification is sent only
    // while the badge is above zero.
    if (notifications.applicationIconBadgeNumber() > 0 || systemBelow("8.0")) {
        if (systemBelow("8.0"))
            resetIOS7BadegNumber();
        else
            sendLocalNotification();
    }
    // Anything that is not yet an array is replaced, so the reference taken next is valid.
    if (!pushNotiArray.is_array())
        pushNotiArray = base::Value::array();
    auto& kept = pushNotiArray.get_ref<base::Value::array_t&>();
    // With 50 payloads kept, a new one drops index 0 and the size stays 50; the newest is always
    // last.
    if (kept.size() >= kMaxKeptPayloads)
        kept.erase(kept.begin());
    kept.push_back(payload);
    remoteNotiUserInfo = payload;
    // The new payload becomes the current one before doPushNotification decides how to open it.
    doPushNotification();
}

void AppDelegate::doPushNotification()
{
    // Without a current payload nothing happens, including retries that find it cleared.
    if (remoteNotiUserInfo.is_null())
        return;
    LogStatistics::launchAppType = 1;
    const base::Value payload = remoteNotiUserInfo;
    pushID = text(payload, "id");
    pushType = base::toLower(text(payload, "type"));
    std::weak_ptr<base::Object> weak = weak_from_this();

    // Launched or resumed: each retry re-reads remoteNotiUserInfo, so a payload that arrives while
    // waiting for the tab root is the one handled.
    if (isLaunch || isAppRunningInBack) {
        if (!getCurrentTabController()) {
            // One retry chain at a time, however many messages wait.
            if (m_pushRetryPending)
                return;
            m_pushRetryPending = true;
            base::dispatch::after(kTabRootRetrySeconds, [weak] {
                if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock())) {
                    self->m_pushRetryPending = false;
                    self->doPushNotification();
                }
            });
            return;
        }
        isLaunch = false;
        // A payload without an id opens nothing.
        std::optional<std::string> id;
        if (payload.is_object() && payload.contains("id"))
            id = pushID;
        // pushSingleResource reads remoteNotiUserInfo when it runs, 1.5 s later, not the payload
        // copied here.
        base::dispatch::after(kOpenSeconds, [weak, id] {
            if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
                self->pushSingleResource(id);
        });
        return;
    }

    // In front, only an object with "id" or "url" leads anywhere; any other payload stays in the
    // kept list and nothing is shown.
    if (!payload.is_object() || (!payload.contains("id") && !payload.contains("url")))
        return;
    // A missing alert becomes a null value, which alertResolve turns into its fixed error message.
    const base::Value alert = payload.contains("aps") && payload["aps"].is_object() && payload["aps"].contains("alert")
        ? payload["aps"]["alert"]
        : base::Value();
    auto ask = [this, weak, payload](base::Value dic) {
        // The alert carries its payload, so its answer acts on exactly that one.
        dic["payload"] = payload;
        base::dispatch::after(kAlertSeconds, [weak, dic] {
            if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
                self->showAlertwithDic(dic);
        });
    };
    auto withTag = [&](long tag) {
        base::Value dic = alertResolve(alert);
        dic["tag"] = tag;
        return dic;
    };
    // Video kinds ask with tag 2014; linked, web and vrlive kinds with 2021; "text" with 2020 and
    // no message. "awaken" opens without an alert, while vrlive on a low device and unknown types
    // go to pushNotSupport and the open log.
    if (pushType == "video" || pushType == "live" || pushType == "liveroom") {
        hideKeyboard();
        ask(withTag(2014));
    } else if (pushType == "lianbo" || pushType == "focus" || pushType == "cmpptopic" || pushType == "web") {
        ask(withTag(2021));
    } else if (pushType == "awaken") {
        hideKeyboard();
        awakenAlert(payload);
    } else if (pushType == "vrlive") {
        if (DeviceInfo::checkIsLowIPhone()) {
            pushNotSupport();
            sendOpenPushLog();
        } else {
            hideKeyboard();
            ask(withTag(2021));
        }
    } else if (pushType == "text") {
        ask(base::Value{{"tag", 2020}});
    } else {
        pushNotSupport();
        sendOpenPushLog();
    }
}

// Object alerts give their "body", string alerts themselves; anything else, a missing alert
// included, gets the fixed message. An empty message leaves the key out.
base::Value AppDelegate::alertResolve(const base::Value& alert)
{
    base::Value dic = base::Value::object();
    std::string message;
    if (alert.is_object()) {
        message = base::getString(alert, "body");
    } else if (alert.is_string()) {
        message = alert.get<std::string>();
    } else {
        dic["message"] = "推送格式error";
        return dic;
    }
    if (!message.empty())
        dic["message"] = message;
    return dic;
}

void AppDelegate::pushSingleResource(const std::optional<std::string>& pushId)
{
    // Without an id, nothing is posted and no open log is sent.
    if (!pushId)
        return;
    // Copied now, so the post carries this payload even if a newer one becomes current before the
    // store sheet closes.
    const base::Value payload = remoteNotiUserInfo;
    afterClosingStoreSheet([payload] {
        base::NotificationCenter::defaultCenter().post(ViewControllerBase::kPushNotification, nullptr, payload);
    });
    sendOpenPushLog();
}

// The argument is ignored. The oldest kept payload whose type is exactly "awaken", case included,
// becomes current, takes its id from "id" or else "url", is logged and removed.
void AppDelegate::awakenAlert(const base::Value&)
{
    if (!pushNotiArray.is_array())
        return;
    auto& kept = pushNotiArray.get_ref<base::Value::array_t&>();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (text(*it, "type") != "awaken")
            continue;
        pushID = it->contains("id") ? text(*it, "id") : text(*it, "url");
        remoteNotiUserInfo = *it;
        sendOpenPushLog();
        kept.erase(it);
        // Returning right after the erase matters, since the iterator is no longer valid.
        return;
    }
}

void AppDelegate::pushNotSupport()
{
    // LatestVersion is read before the request, so the comparison in the reply uses the value at
    // call time.
    base::Settings& settings = base::Settings::standard();
    const std::string latest = settings.getString("LatestVersion");
    std::weak_ptr<base::Object> weak = weak_from_this();
    CommonNetwork::requestUpdateInfoWithBlock([weak, latest](std::shared_ptr<UpdateInfo> info) {
        auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock());
        // isAlertShow keeps a second alert from stacking; answering with tag 2015 or 2016 clears
        // it through the alert handler's default branch.
        if (!self || self->isAlertShow)
            return;
        self->isAlertShow = true;
        // Tag 2015 (upgrade offered) is used only when the server's version is above
        // LatestVersion; otherwise tag 2016.
        if (info && info->version && base::compareVersions(latest, *info->version) < 0)
            self->showAlertwithDic(
                {{"message", "亲，您当前版本暂不支持该内容播放，请升级至最新版本在播放吧~"}, {"tag", 2015}});
        else
            self->showAlertwithDic({{"message", "亲，您当前版本暂不支持该内容播放"}, {"tag", 2016}});
    });
}
