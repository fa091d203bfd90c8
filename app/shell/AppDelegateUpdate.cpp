// The application delegate's version check, update alerts, review state inputs and the
// answers to every application alert.
#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/api/LaunchInfo.h"
#include "app/api/UpdateInfo.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Alert tags for the forced and the optional update, matched again in
// alertViewClickedButtonAtIndex.
constexpr long kForcedUpdateTag = 2012;
constexpr long kOptionalUpdateTag = 2013;
// The optional update alert is held back for one day after "later".
constexpr double kRemindAfterSeconds = 86400;
constexpr double kOpenPushDelay = 0.3;
// Key under which a push alert keeps its payload.
constexpr const char* kPushPayload = "pushPayload";

std::string firstLoginKey()
{
    // A per-version key, so each new version starts unseen: "7.0" gives "bFirstLogin7.0".
    return "bFirstLogin" + DeviceInfo::GetCurSoftVersion();
}

void markVersionSeen()
{
    base::Settings& settings = base::Settings::standard();
    settings.setInt(firstLoginKey(), 1);
    settings.synchronize();
}

bool isPushAlert(long tag)
{
    // The tags doPushNotification gives its push alerts.
    return tag == 2014 || tag == 2020 || tag == 2021;
}

// The alert text of a push payload: "aps" → "alert" as text, or its non-empty "body".
std::string pushAlertText(const base::Value& payload)
{
    if (!payload.is_object() || !payload.contains("aps") || !payload["aps"].is_object())
        return "";
    const base::Value& aps = payload["aps"];
    if (!aps.contains("alert"))
        return "";
    const base::Value& alert = aps["alert"];
    if (alert.is_string())
        return alert.get<std::string>();
    if (alert.is_object() && alert.contains("body") && alert["body"].is_string())
        return alert["body"].get<std::string>();
    return "";
}

std::string textOf(const base::Value& dic, const char* key)
{
    if (!dic.is_object() || !dic.contains(key))
        return "";
    const base::Value& v = dic[key];
    if (v.is_string())
        return v.get<std::string>();
    // Numbers come back as their JSON text, so 42 gives "42"; other types give "".
    if (v.is_number())
        return base::Value(v).dump();
    return "";
}

} // namespace

std::string AppDelegate::appStoreUrl()
{
    auto info = UpdateInfo::sharedInstance();
    // The server's URL is used only with an http or https scheme; otherwise the stored setting or
    // its default is used.
    if (info->url) {
        const std::string scheme = services::UrlOpener::schemeOf(*info->url);
        if (scheme == "http" || scheme == "https")
            return *info->url;
    }
    return base::Settings::standard().getString("appStoreUrl", "https://video.lanyu.example/download");
}

void AppDelegate::checkSoftUpdate()
{
    if (softUpdateCheck) {
        softUpdateCheck();
        return;
    }
    // Without network the check is skipped, and the version is not marked as seen.
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    // Held strongly: the reply is handled even if nothing else holds the delegate.
    auto strong = self<AppDelegate>();
    CommonNetwork::requestUpdateInfoWithBlock(
        [strong](std::shared_ptr<UpdateInfo> info) { strong->handleUpdateInfo(info); });
}

void AppDelegate::handleUpdateInfo(const std::shared_ptr<UpdateInfo>& info)
{
    if (info && info->showTips && info->version) {
        const std::string version = *info->version;
        setServerVersion(version);
        // The alert text is the tips line, if any, then each content line.
        std::string text = base::join(info->contents, "\n");
        if (info->tips)
            text = *info->tips + "\n" + text;
        // An alert appears only when the running version is older than the server's.
        if (base::compareVersions(DeviceInfo::GetCurSoftVersion(), version) < 0) {
            const std::string title = "发现新版本" + version;
            if (info->forceState) {
                if (!isAlertShow) {
                    isAlertShow = true;
                    // The application cannot be used past the forced update.
                    auto tabs = getCurrentTabController();
                    // The dimming layer is added once, over the tab view, and stays after the
                    // alert is answered.
                    if (tabs && !forceUpdateLayer) {
                        forceUpdateLayer = std::make_shared<ui::View>(ui::Screen::main().bounds());
                        forceUpdateLayer->setBackgroundColor(ui::Color::black());
                        forceUpdateLayer->setAlpha(0.5);
                        tabs->view()->addSubview(forceUpdateLayer);
                    }
                    showAlertwithDic({{"message", text}, {"tag", kForcedUpdateTag}, {"title", title}});
                }
            } else {
                showUpdateViewWithVersion(version, text);
            }
        }
    }
    // The version is marked seen whatever the outcome, even with no info; the status check needs
    // info.
    markVersionSeen();
    if (info)
        checkUpdateAndLaunchRequestStatus();
}

void AppDelegate::showUpdateViewWithVersion(const std::string& version, const std::string& content)
{
    base::Settings& settings = base::Settings::standard();
    const std::string latest = settings.getString("LatestVersion");
    // Skipped when LatestVersion is already at or above this version, or when another alert is up.
    if (base::compareVersions(latest, version) >= 0)
        return;
    if (isAlertShow)
        return;
    if (settings.getString("UpdateNextTime") == "YES") {
        const double ignored = settings.getDate("LastIgnoreDate").value_or(0);
        // Example: "later" chosen at time t; at t+3600 the alert stays hidden, at t+90000 it
        // shows.
        if (base::Clock::current().now() - ignored <= kRemindAfterSeconds)
            return;
    }
    isAlertShow = true;
    showAlertwithDic({{"message", content}, {"tag", kOptionalUpdateTag}, {"title", "发现新版本" + version}});
}

void AppDelegate::showAlertwithDic(const base::Value& dic)
{
    long tag = 0;
    // A missing or non-number tag becomes 0, which the answer handler treats as "other".
    if (dic.is_object() && dic.contains("tag") && dic["tag"].is_number())
        tag = dic["tag"].get<long>();
    auto alert = GeneralUtils::initAlertWithTag(tag, textOf(dic, "message"), textOf(dic, "title"),
                                                std::weak_ptr<AlertViewDelegate>(self<AppDelegate>()));
    auto view = std::dynamic_pointer_cast<ui::AlertView>(alert);
    // If the created alert is not an AlertView, nothing is shown.
    if (!view)
        return;
    // A push alert keeps the payload it asks about.
    if (dic.is_object() && dic.contains("payload"))
        view->setAttachment(kPushPayload, std::make_shared<base::Value>(dic["payload"]));
    view->show();
}

void AppDelegate::alertViewClickedButtonAtIndex(base::Object& alert, long buttonIndex)
{
    auto* view = dynamic_cast<ui::AlertView*>(&alert);
    const long tag = view ? view->tag() : 0;
    // The forced alert opens the store; clearing isAlertShow lets it be raised again on the next
    // check.
    if (tag == kForcedUpdateTag) {
        services::UrlOpener::shared().openURL(appStoreUrl());
        isAlertShow = false;
    } else if (tag == kOptionalUpdateTag) {
        // Button 0 updates; any other button defers and records when.
        if (buttonIndex == 0) {
            OVLogsObject::sendActionLogEventType(18);
            services::UrlOpener::shared().openURL(appStoreUrl());
        } else {
            OVLogsObject::sendActionLogEventType(19);
            base::Settings& settings = base::Settings::standard();
            settings.setString("UpdateNextTime", "YES");
            settings.setDate("LastIgnoreDate", base::Clock::current().now());
            settings.synchronize();
        }
        isAlertShow = false;
    } else if (isPushAlert(tag)) {
        sendLocalNotification();
        auto payload = view ? view->attachmentOr(kPushPayload, std::shared_ptr<base::Value>()) : nullptr;
        // With an attached payload, the answer acts on that payload; 182 logs acceptance and 183
        // refusal.
        if (payload) {
            answerPushAlert(*payload, buttonIndex);
            OVLogsObject::sendActionLogEventType(buttonIndex == 1 ? 182 : 183);
        } else if (buttonIndex == 1) {
            // Without an attachment, acceptance matches a kept payload by message, and refusal
            // drops the newest kept payload.
            pushControlOptionWithMessage(view ? view->message() : "");
            OVLogsObject::sendActionLogEventType(182);
        } else {
            auto& kept = pushNotiArray.get_ref<base::Value::array_t&>();
            if (!kept.empty())
                kept.pop_back();
            OVLogsObject::sendActionLogEventType(183);
        }
    } else {
        // Any other tag, 2015 and 2016 included, only frees the alert slot.
        isAlertShow = false;
    }
}

void AppDelegate::pushControlOptionWithMessage(const std::string& message)
{
    base::Settings& settings = base::Settings::standard();
    if (settings.getInt(firstLoginKey()) != 1)
        markVersionSeen();
    auto& kept = pushNotiArray.get_ref<base::Value::array_t&>();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        // The first kept payload whose alert text equals the message opens. A "text" payload
        // matches any message, which fits its alerts, since those carry none.
        std::string alertText = pushAlertText(*it);
        // A text push's alert carries no message: it is taken as the one shown.
        if (base::toLower(textOf(*it, "type")) == "text")
            alertText = message;
        if (alertText == message) {
            openKeptPayload(it);
            return;
        }
    }
}

void AppDelegate::answerPushAlert(const base::Value& payload, long buttonIndex)
{
    auto& kept = pushNotiArray.get_ref<base::Value::array_t&>();
    // Matched by value equality; without a match, declining removes nothing and accepting opens
    // nothing.
    auto it = std::find(kept.begin(), kept.end(), payload);
    if (buttonIndex != 1) {
        if (it != kept.end())
            kept.erase(it);
        return;
    }
    markVersionSeen();
    if (it != kept.end())
        openKeptPayload(it);
}

void AppDelegate::openKeptPayload(base::Value::array_t::iterator payload)
{
    // Values are copied out before the erase invalidates the iterator.
    remoteNotiUserInfo = *payload;
    pushType = base::toLower(textOf(*payload, "type"));
    pushID = textOf(*payload, "id");
    pushNotiArray.get_ref<base::Value::array_t&>().erase(payload);
    std::weak_ptr<base::Object> weak = weak_from_this();
    const std::string id = pushID;
    // After 0.3 s, an installed pushSingleResourceHandler replaces pushSingleResource, which
    // itself re-reads the current payload.
    base::dispatch::after(kOpenPushDelay, [weak, id] {
        auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock());
        if (!self)
            return;
        if (self->pushSingleResourceHandler)
            self->pushSingleResourceHandler(id);
        else
            self->pushSingleResource(id);
    });
}

void AppDelegate::checkUpdateAndLaunchRequestStatus()
{
    auto update = UpdateInfo::sharedInstance();
    auto launch = LaunchInfo::sharedInstance();
    // Until both server version and server date are known, the flag keeps its earlier value.
    if (!update->version || !launch->serverDate)
        return;
    // True when the running version is at or below the server's: 7.0 against 7.0 is true.
    isLowOrSameCurrenVersion = base::compareVersions(DeviceInfo::GetCurSoftVersion(), *update->version) <= 0;
}

void AppDelegate::requestServiceVersion()
{
    // Skipped once a server version is known; the reply goes through setServerVersion, which also
    // updates the review state.
    if (!serverVersion().empty())
        return;
    std::weak_ptr<base::Object> weak = weak_from_this();
    CommonNetwork::requestUpdateInfoWithBlock([weak](std::shared_ptr<UpdateInfo> info) {
        auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock());
        if (self && info && info->version)
            self->setServerVersion(*info->version);
    });
}
