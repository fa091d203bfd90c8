// The news tab's two record streams, each with a parameter set of its own: the
// news-app stream (launch and end, switched by the remote configuration) and the
// news-SDK stream (entry, stay, pages, list items and ads).
#include "app/stats/LogStatistics.h"
#include "platform/base/Json.h"

#include "app/api/CommonNetwork.h"
#include "app/api/iPhoneConfigure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/Statistics.h"
#include "app/stats/StatisticsRecord.h"
#include "platform/base/Clock.h"

namespace {

// Launch and end records of the news app go out only when the remote configuration exists, passes
// isRatio(false) and has a funCode of exactly 1. A missing configuration turns both off.
// sendLogForNewsApp itself does not check this.
bool newsAppAllowed()
{
    auto configure = iPhoneConfigure::shareInstance()->newsAppStatisticConfigure;
    return configure && configure->isRatio(false) && configure->funCode == 1;
}

// Both streams share these eleven pairs and differ only in datatype, softversion, publishid and
// sig. A twelfth pair, idfa, is added last and only when DeviceInfo::getIDAC yields a value.
net::Params newsParams(const char* datatype, const std::string& softversion, const char* publishid,
                       const std::string& sig)
{
    net::Params params = {
        {"datatype", datatype},
        {"mos", DeviceInfo::GetMobileOS()},
        {"softversion", softversion},
        {"publishid", publishid},
        {"userkey", DeviceInfo::GetUserKey()},
        {"ua", DeviceInfo::GetUserDevice()},
        {"logintime", DeviceInfo::GetLoginTime()},
        {"uname", DeviceInfo::GetDeviceUserName()},
        {"sver", "V1"},
        {"sig", sig},
        {"isupdate", LogStatistics::getIsUpdate()},
    };
    if (auto idfa = DeviceInfo::getIDAC())
        params.emplace_back("idfa", *idfa);
    return params;
}

std::string loginStatus()
{
    return OVLoginUserInfo::isLogin() ? "on" : "off";
}

// Both launch methods use this record: an "in" record with type "direct", the login state as "on"
// or "off", and an empty loc.
std::string entryRecord(const std::string& time)
{
    return StatisticsRecord(time, "in").add("type", "direct").add("status", loginStatus()).add("loc", "").text();
}

// The row keeps the network state at the time it is stored. End records always come here and are
// never sent at once; other records come here only when offline.
void storeRow(const std::string& method, const std::string& record)
{
    Statistics::insertLogModelWithMethod(method, DeviceInfo::GetNetWorkState(), record);
}

// Only the exact text "POST" maps to "newssdk_post". Any other method, such as "post" or an empty
// string, is stored as "newssdk_get".
std::string sdkRowMethod(const std::string& method)
{
    return method == "POST" ? "newssdk_post" : "newssdk_get";
}

// Without a callback the log is sent fire-and-forget through requestSendLog. With one,
// requestDeliverLog reports the outcome. net and session are appended after the basic news-app
// pairs.
void sendNewsApp(const std::string& network, const std::string& record, std::function<void(bool)> done)
{
    net::Params params = LogStatistics::getBasicInfoForNewsApp();
    params.emplace_back("net", network);
    params.emplace_back("session", record);
    if (done)
        CommonNetwork::requestDeliverLog(params, "appsta.js", std::move(done));
    else
        CommonNetwork::requestSendLog(params, "appsta.js");
}

// Chooses one of four requests by callback and method. For example, "POST" with no callback goes
// through requestSendPOSTLog, and "GET" with a callback through requestDeliverLog.
void sendNewsSDK(const std::string& network, const std::string& record, const std::string& method,
                 std::function<void(bool)> done)
{
    net::Params params = LogStatistics::getBasicInfoForNewsSDK();
    params.emplace_back("net", network);
    params.emplace_back("session", record);
    const bool post = method == "POST";
    if (!done) {
        if (post)
            CommonNetwork::requestSendPOSTLog(params, "appsta.js");
        else
            CommonNetwork::requestSendLog(params, "appsta.js");
    } else if (post) {
        CommonNetwork::requestDeliverPOSTLog(params, "appsta.js", std::move(done));
    } else {
        CommonNetwork::requestDeliverLog(params, "appsta.js", std::move(done));
    }
}

// A text of a dictionary entry, numbers written out.
std::string entryText(const base::Value& entry, const char* key)
{
    // A missing key gives an empty string, so the field still keeps its place in a colon-joined
    // value.
    const base::Value* value = base::find(entry, key);
    return value ? base::asString(*value) : std::string();
}

// The parts of a value that joins several with ":", each escaped against ":" too.
std::string colonJoined(std::initializer_list<std::string> parts)
{
    // Parts {"a", "", "c"} become "a::c", assuming no part needs escaping. Each part is escaped
    // against ":", so a colon inside a part cannot add a field.
    std::string out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            out += ":";
        first = false;
        out += StatisticsRecord::escapeValue(part, ":");
    }
    return out;
}

} // namespace

net::Params LogStatistics::getBasicInfoForNewsApp()
{
    // The news-app stream always reports softversion "5.4.0" and publishid "4002", whatever
    // version is running.
    return newsParams("newsapp", "5.4.0", "4002", DeviceInfo::GetNewsAppSigValue());
}

net::Params LogStatistics::getBasicInfoForNewsSDK()
{
    // The SDK stream reports the running soft version and publishid "53004".
    return newsParams("news_sdk", DeviceInfo::GetCurSoftVersion(), "53004", DeviceInfo::GetNewsSDKSigValue());
}

void LogStatistics::sendLaunchAppLogForNewsApp(const std::string& recordTime)
{
    if (!newsAppAllowed())
        return;
    sendLogForNewsApp(entryRecord(recordTime));
}

void LogStatistics::sendEndAppLogForNewsApp(float seconds)
{
    if (!newsAppAllowed())
        return;
    // The end record carries the stay as odur and is stored as a "newsapp" row rather than sent.
    storeRow("newsapp", StatisticsRecord(getRecordTime(), "end").addSeconds("odur", seconds).text());
}

void LogStatistics::sendLogForNewsApp(const std::string& record)
{
    // Offline, the record goes into a "newsapp" row and readLog is not called. Online, it is sent
    // with no callback and readLog runs after the send.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        storeRow("newsapp", record);
        return;
    }
    sendNewsApp(DeviceInfo::GetNetWorkState(), record, {});
    readLog();
}

void LogStatistics::sendSavedLogForNewsApp(const base::Value& dic, std::function<void(bool)> done)
{
    // Offline, a resend reports false at once and sends nothing. The network comes from the stored
    // row, not from the current state. The wrapper lets a null done pass without being called.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (done)
            done(false);
        return;
    }
    sendNewsApp(base::getString(dic, "network"), base::getString(dic, "session"), [done](bool delivered) {
        if (done)
            done(delivered);
    });
}

void LogStatistics::sendLaunchAppLogForNewsSDK()
{
    // The start time is noted before the entry record, and GetUseNewsSDKTotalTime measures from
    // it.
    startNewsSDKTime = base::Clock::current().now();
    sendLogForNewsSDK(entryRecord(getRecordTime()), "GET");
}

void LogStatistics::sendEndAppLogForNewsSDK()
{
    // The end time is set first, so the stored odur covers start to this moment. Example: start
    // 100.0 and end 130.5 give odur 30.5.
    endNewsSDKTime = base::Clock::current().now();
    storeRow("newssdk_get",
             StatisticsRecord(getRecordTime(), "end").addSeconds("odur", GetUseNewsSDKTotalTime()).text());
}

void LogStatistics::sendNewsSDKPageLog(const std::string& pageId, const std::string& type, const std::string& ref,
                                       const std::string& tag, const std::string& blt, const std::string& sw,
                                       const std::string& simid, const std::string& refType, const std::string& rToken)
{
    // Page and duration records always use GET.
    sendLogForNewsSDK(StatisticsRecord(getRecordTime(), "page")
                          .add("id", pageId)
                          .add("type", type)
                          .add("ref", ref)
                          .add("tag", tag)
                          .add("blt", blt)
                          .add("sw", sw)
                          .add("simid", simid)
                          .add("reftype", refType)
                          .add("rToken", rToken)
                          .text(),
                      "GET");
}

void LogStatistics::sendNewsSDKPageDurLogInfo(const std::string& pageId, const std::string& type,
                                              const std::string& dur)
{
    sendLogForNewsSDK(
        StatisticsRecord(getRecordTime(), "duration").add("type", type).add("id", pageId).add("sec", dur).text(),
        "GET");
}

void LogStatistics::sendPageInfoLog(const base::Value& array)
{
    // A non-array or empty value sends nothing. Otherwise each entry becomes one pageinfo record
    // with its own record time, and all of them go out together as one POST.
    if (!array.is_array() || array.empty())
        return;
    std::vector<std::string> records;
    for (const auto& entry : array) {
        records.push_back(StatisticsRecord(getRecordTime(), "pageinfo")
                              .addEscaped("pinfo",
                                          colonJoined({entryText(entry, "listId"), entryText(entry, "index"),
                                                       entryText(entry, "refType"), entryText(entry, "channelId")}))
                              .add("rToken", entryText(entry, "rToken"))
                              .text());
    }
    sendLogForNewsSDK(StatisticsRecord::join(records), "POST");
}

void LogStatistics::sendADPVLog(const std::string& position, const std::string& adId, const std::string& channelId,
                                bool isFirst)
{
    // The ad impression packs position, ad id and channel as one colon-joined ainfo. first is
    // "yes" or "no".
    sendLogForNewsSDK(StatisticsRecord(getRecordTime(), "adinfo")
                          .addEscaped("ainfo", colonJoined({position, adId, channelId}))
                          .add("first", isFirst ? "yes" : "no")
                          .text(),
                      "POST");
}

void LogStatistics::sendADClickLog(const std::string& position, const std::string& adId, const std::string& channelId)
{
    sendLogForNewsSDK(
        StatisticsRecord(getRecordTime(), "adclick").add("loc", position).add("id", adId).add("ch", channelId).text(),
        "POST");
}

void LogStatistics::sendLogForNewsSDK(const std::string& record, const std::string& method)
{
    // This mirrors sendLogForNewsApp, except that the offline row's name follows the method
    // through sdkRowMethod.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        storeRow(sdkRowMethod(method), record);
        return;
    }
    sendNewsSDK(DeviceInfo::GetNetWorkState(), record, method, {});
    readLog();
}

void LogStatistics::sendSavedLogForNewsSDK(const base::Value& dic, std::function<void(bool)> done)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (done)
            done(false);
        return;
    }
    // The stored method decides GET or POST: anything other than exactly "POST" is resent as GET.
    sendNewsSDK(base::getString(dic, "network"), base::getString(dic, "session"), base::getString(dic, "method"),
                [done](bool delivered) {
                    if (done)
                        done(delivered);
                });
}

float LogStatistics::GetUseNewsSDKTotalTime()
{
    // The difference of the two Clock readings, narrowed to float.
    return static_cast<float>(endNewsSDKTime - startNewsSDKTime);
}
