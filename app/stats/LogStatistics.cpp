// The record's sending, the offline queue and the resend pass.
#include "app/stats/LogStatistics.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/Statistics.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Settings.h"

namespace {

// Stored rows whose request is on its way: further passes leave them alone.
std::vector<std::shared_ptr<Statistics>>& inFlight()
{
    // A function-local static, built on first use and shared by every pass and every completion
    // callback.
    static std::vector<std::shared_ptr<Statistics>> rows;
    return rows;
}

bool isInFlight(const std::shared_ptr<Statistics>& row)
{
    const auto& rows = inFlight();
    // Matches by pointer identity, not by content, so a row counts as in flight only when it is
    // the same object that was pushed.
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The row's request has ended: a delivered row goes, any other stays for the next pass.
void settle(const std::shared_ptr<Statistics>& row, bool delivered)
{
    auto& rows = inFlight();
    // Removes the row's entry whatever the outcome, so a row that failed is picked up again by the
    // next pass.
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    // A row that is already deleted is not deleted a second time.
    if (delivered && !row->isDeleted())
        Statistics::deleteLogModel(row);
}

base::Value rowDictionary(const Statistics& row)
{
    // Uses the keys sendSavedLog reads back: "session" for the stored record and "network" for the
    // network state at the time it was stored.
    return {{"session", row.session()}, {"network", row.network()}};
}

// The base parameters as sent: the carrier is left out when it reads exactly "Unknown".
net::Params sentBaseInfo()
{
    net::Params params = LogStatistics::getBaseInfo();
    // Only the pair with key "sp" and value exactly "Unknown" is removed; any other carrier name
    // is sent.
    std::erase_if(params, [](const auto& p) { return p.first == "sp" && p.second == "Unknown"; });
    return params;
}

void sendErrorLine(const Statistics& row, std::function<void(bool)> done)
{
    // Error lines use their own shorter key set ("softv" rather than "softversion", and no login,
    // user or push keys) instead of getBaseInfo.
    net::Params params = {
        {"datatype", LogStatistics::getAppType()},  {"mos", DeviceInfo::GetMobileOS()},
        {"softv", DeviceInfo::GetCurSoftVersion()}, {"publishid", DeviceInfo::GetPublishID()},
        {"userkey", DeviceInfo::GetUserKey()},      {"ua", DeviceInfo::GetUserDevice()},
        {"net", DeviceInfo::GetNetWorkState()},     {"re", DeviceInfo::GetDeviceScreen()},
        {"sp", DeviceInfo::getOperatorName()},
    };
    if (auto idac = DeviceInfo::getIDAC())
        params.emplace_back("idac", *idac);
    params.emplace_back("session", row.session());
    CommonNetwork::requestDeliverLog(params, "apperr.js", std::move(done));
}

} // namespace

void LogStatistics::sendLog(const std::string& record)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // The record is kept with the network state of now, which the resend later sends as "net".
        Statistics::insertLogModelWithMethod("appsta.js", DeviceInfo::GetNetWorkState(), record);
        return;
    }
    net::Params params = sentBaseInfo();
    params.emplace_back("net", DeviceInfo::GetNetWorkState());
    params.emplace_back("session", record);
    CommonNetwork::requestSendLog(params, "appsta.js");
    // Each online send is followed by a resend pass over the stored rows.
    readLog();
}

void LogStatistics::readLog()
{
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    for (const auto& row : Statistics::findAll()) {
        // Skipping rows already on their way keeps overlapping passes from requesting one row
        // twice.
        if (isInFlight(row))
            continue;
        const std::string method = row->method();
        // The callback holds the row by shared pointer, so the row lives past the loop until
        // settle runs.
        auto done = [row](bool delivered) { settle(row, delivered); };
        if (method == "appsta.js") {
            // Each row is marked before its send starts, so a callback that runs at once, as
            // done(false) can, still finds and clears the mark.
            inFlight().push_back(row);
            sendSavedLog(rowDictionary(*row), done);
        } else if (method == "apperr.js") {
            inFlight().push_back(row);
            sendErrorLine(*row, done);
        } else if (method == "newsapp") {
            inFlight().push_back(row);
            sendSavedLogForNewsApp(rowDictionary(*row), done);
        } else if (method == "newssdk_get" || method == "newssdk_post") {
            base::Value dic = rowDictionary(*row);
            // The stored method picks the HTTP method: "newssdk_post" becomes "POST" and
            // "newssdk_get" becomes "GET".
            dic["method"] = method == "newssdk_post" ? "POST" : "GET";
            inFlight().push_back(row);
            sendSavedLogForNewsSDK(dic, done);
        } else if (method == "playNums") {
            inFlight().push_back(row);
            // A second network check; without a network the row is settled at once as undelivered
            // and stays stored.
            if (DeviceInfo::isNetWorkAvaliable())
                CommonNetwork::requestDeliverPlayNumOfVideoWithGUID(row->session(), done);
            else
                done(false);
        } else {
            // Nothing sends rows of other methods: they go unsent.
            Statistics::deleteLogModel(row);
        }
    }
}

void LogStatistics::sendSavedLog(const base::Value& dic, std::function<void(bool)> done)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // The stored row stays where it is for the next pass.
        if (done)
            done(false);
        return;
    }
    net::Params params = sentBaseInfo();
    params.emplace_back("net", base::getString(dic, "network"));
    params.emplace_back("session", base::getString(dic, "session"));
    // The wrapper lets `done` be empty, in which case the request's outcome is ignored.
    CommonNetwork::requestDeliverLog(params, "appsta.js", [done](bool delivered) {
        if (done)
            done(delivered);
    });
}

net::Params LogStatistics::getBaseInfo()
{
    net::Params params = {
        {"datatype", getAppType()},
        {"mos", DeviceInfo::GetMobileOS()},
        {"softversion", DeviceInfo::GetCurSoftVersion()},
        {"publishid", DeviceInfo::GetPublishID()},
        {"userkey", DeviceInfo::GetUserKey()},
        {"ua", DeviceInfo::GetUserDevice()},
        {"logintime", DeviceInfo::GetLoginTime()},
        {"uid", DeviceInfo::GetUSerID()},
        {"openudid", DeviceInfo::GetOpenUDID()},
        {"re", DeviceInfo::GetDeviceScreen()},
        {"isupdate", getIsUpdate()},
        {"sp", DeviceInfo::getOperatorName()},
    };
    // The idac key is added only when the device returns a value.
    if (auto idac = DeviceInfo::getIDAC())
        params.emplace_back("idac", *idac);
    params.emplace_back("userid", DeviceInfo::GetLoginUserId());
    params.emplace_back("pid", getPid());
    return params;
}

std::string LogStatistics::getRecordTime()
{
    return base::formatDate(base::Clock::current().now(), "yyyy-MM-dd+HH:mm:ss");
}

std::string LogStatistics::getAppType()
{
    return "videoapp";
}

std::string LogStatistics::getIsUpdate()
{
    std::string value = base::Settings::standard().getString("isUpdateUser");
    // An unset or empty setting reads as "0".
    return value.empty() ? "0" : value;
}

std::string LogStatistics::getPid()
{
    // A push token is sent only while the setting "kRemotePushNotification" equals 2; otherwise,
    // or without an app state, the pid is empty.
    if (base::Settings::standard().getInt("kRemotePushNotification") != 2)
        return "";
    auto state = AppState::current();
    return state ? state->token : std::string();
}
