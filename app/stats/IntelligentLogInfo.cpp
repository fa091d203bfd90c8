/*
 * Builds and sends the recommendation-engine records. Each sender builds a fresh record with the
 * shared user, device and data-type fields, then fills the fields its type needs. It turns the
 * record into a dictionary of texts for that type and hands it to sendLogWithParamDic. That call
 * sends at once when a network is reachable and then flushes every stored record; offline it
 * stores the record's JSON with its type text for a later flush. setPlayItemInfoIntelTag stands
 * apart and only writes a tag into the current play context.
 */
#include "app/stats/IntelligentLogInfo.h"
#include "platform/base/Json.h"

#include <cstdio>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/PlayContext.h"
#include "app/model/IntelligentStaticInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

// Formats with "%f", six digits after the point: 1.5 becomes "1.500000".
std::string decimal(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// A coordinate setting as "%f"; "" when it is 0 or missing.
std::string coordinate(const char* key)
{
    const double value = base::Settings::standard().getDouble(key);
    return value == 0 ? std::string() : decimal(value);
}

std::string operationText(uint32_t operation)
{
    static const char* const kTexts[] = {"share",   "collection", "subScription", "addChannel",
                                         "comment", "download",   "play"};
    // The index follows IntelligentOperation: 5 gives "download", 6 gives "play", and 7 or more
    // gives the empty text.
    return operation < std::size(kTexts) ? kTexts[operation] : "";
}

std::shared_ptr<IntelligentLogInfo> common()
{
    // These are the fields every record type carries; each initData method adds the rest for its
    // type.
    auto info = std::make_shared<IntelligentLogInfo>();
    info->userId = DeviceInfo::GetLoginUserId();
    info->deviceId = DeviceInfo::GetUserKey();
    info->dataType = "videoapp";
    return info;
}

// The stored type text of a row as the type it is sent with: 0 to 3, anything else 0.
uint32_t storedType(const std::string& text)
{
    const int64_t value = base::intValue(text);
    // For example "2" gives 2, while "7" or "-1" gives 0, so an out-of-range stored type is resent
    // as a launch record.
    return value >= 0 && value <= 3 ? static_cast<uint32_t>(value) : 0;
}

void sendRecord(const IntelligentLogInfo& info, IntelligentLogType type)
{
    const auto logType = static_cast<uint32_t>(type);
    // A dictionary is absent only for a type above 3, so the four IntelligentLogType values always
    // reach the sender.
    if (auto dic = info.getIntelligentLogInfoToDicWithType(logType))
        IntelligentLogInfo::sendLogWithParamDic(*dic, logType);
}

} // namespace

std::shared_ptr<IntelligentLogInfo> IntelligentLogInfo::initDataWithLaunch()
{
    auto info = common();
    info->mos = "iphone_" + DeviceInfo::GetSystemVersion();
    info->screen = DeviceInfo::GetDeviceScreen();
    info->publishid = DeviceInfo::GetPublishID();
    info->net = DeviceInfo::GetNetWorkState();
    info->gv = AppBundle::shortVersion();
    info->district = DeviceInfo::GetDeviceIntelligentDistrict();
    info->city = DeviceInfo::GetDeviceIntelligentCity();
    info->province = DeviceInfo::GetDeviceIntelligentProvince();
    info->country = DeviceInfo::GetDeviceCountry();
    info->longitude = coordinate("longitude");
    info->latitude = coordinate("latitude");
    // The clock reading times 1000, in the same six-decimal form as the coordinates.
    info->date = decimal(base::Clock::current().now() * 1000);
    info->device = DeviceInfo::GetUserDevice();
    info->carrierName = DeviceInfo::getOperatorName();
    return info;
}

std::shared_ptr<IntelligentLogInfo> IntelligentLogInfo::initDataWithChange()
{
    auto info = common();
    info->net = DeviceInfo::GetNetWorkState();
    info->carrierName = DeviceInfo::getOperatorName();
    return info;
}

std::shared_ptr<IntelligentLogInfo> IntelligentLogInfo::initDataWithSearchWithKeyword(const std::string& keyword)
{
    auto info = common();
    info->net = DeviceInfo::GetNetWorkState();
    info->keyword = keyword;
    return info;
}

std::shared_ptr<IntelligentLogInfo> IntelligentLogInfo::initDataWithOperation(
    uint32_t operation, const std::string& keyword, const std::string& title, const std::string& type,
    const std::string& act, const std::string& duration)
{
    auto info = common();
    info->net = DeviceInfo::GetNetWorkState();
    info->operation = operationText(operation);
    info->keyword = keyword;
    info->title = title;
    info->type = type;
    info->act = act;
    info->duration = duration;
    return info;
}

std::optional<base::Value> IntelligentLogInfo::getIntelligentLogInfoToDicWithType(uint32_t logType) const
{
    // Every type starts from these three keys; the pairs below refer to the members, so each key
    // takes the member's current text.
    base::Value dic = {{"userId", userId}, {"deviceId", deviceId}, {"dataType", dataType}};
    switch (static_cast<IntelligentLogType>(logType)) {
    case IntelligentLogType::Launch:
        for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"mos", mos},
                                         {"screen", screen},
                                         {"publishid", publishid},
                                         {"net", net},
                                         {"gv", gv},
                                         {"district", district},
                                         {"city", city},
                                         {"province", province},
                                         {"country", country},
                                         {"longitude", longitude},
                                         {"latitude", latitude},
                                         {"date", date},
                                         {"device", device},
                                         {"carrierName", carrierName}})
            dic[key] = value;
        return dic;
    case IntelligentLogType::Operation:
        for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"operation", operation},
                                         {"type", type},
                                         {"act", act},
                                         {"duration", duration},
                                         {"keyword", keyword},
                                         {"title", title}})
            dic[key] = value;
        return dic;
    case IntelligentLogType::Change:
        dic["net"] = net;
        dic["carrierName"] = carrierName;
        return dic;
    case IntelligentLogType::Search: dic["keyword"] = keyword; return dic;
    }
    // Reached only when the number matches no enumerator, that is for any value above 3.
    return std::nullopt;
}

void IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiLaunch()
{
    sendRecord(*initDataWithLaunch(), IntelligentLogType::Launch);
}

void IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiNetChange()
{
    sendRecord(*initDataWithChange(), IntelligentLogType::Change);
}

void IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord(const std::string& keyword)
{
    sendRecord(*initDataWithSearchWithKeyword(keyword), IntelligentLogType::Search);
}

void IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
    uint32_t operation, const std::string& keyword, const std::string& title, const std::string& type,
    const std::string& act, const std::string& duration)
{
    sendRecord(*initDataWithOperation(operation, keyword, title, type, act, duration), IntelligentLogType::Operation);
}

void IntelligentLogInfo::sendLogWithParamDic(const base::Value& dic, uint32_t logType)
{
    // Online, this record is sent first and the stored ones follow within the same call.
    if (DeviceInfo::isNetWorkAvaliable()) {
        CommonNetwork::sendIntelligentLog(static_cast<int>(logType), dic);
        sendIntelligentSaveLog();
        return;
    }
    // Offline the type is kept as text, "0" to "3"; a higher type is stored with an empty type,
    // and sendIntelligentSaveLog drops such a row unsent.
    const std::string typeText = logType <= 3 ? std::to_string(logType) : "";
    IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo(base::toJson(dic), typeText);
}

void IntelligentLogInfo::sendIntelligentSaveLog()
{
    // Every row leaves the store in this pass: a readable one is handed to the sender, an
    // unreadable one could never be sent and would otherwise stay for good.
    IntelligentStaticInfoList handled;
    for (const auto& row : IntelligentStaticInfo::findAll()) {
        // The row is added before the read check, so unreadable rows are deleted together with the
        // sent ones.
        handled.push_back(row);
        const std::string type = row->type();
        const std::string json = row->logInfo();
        std::optional<base::Value> dic;
        // An empty type or empty JSON skips parsing and leaves dic empty, which the next check
        // treats as unreadable.
        if (!type.empty() && !json.empty())
            dic = base::parseJson(json);
        if (!dic || !dic->is_object()) {
            base::logWarning("stats: a stored recommendation record that cannot be read was dropped");
            continue;
        }
        CommonNetwork::sendIntelligentLog(static_cast<int>(storedType(type)), *dic);
    }
    // A single delete after the loop, which does not wait on the outcome of any send.
    IntelligentStaticInfo::deleteRows(handled);
}

void IntelligentLogInfo::setPlayItemInfoIntelTag(const std::string& memberType, bool isEmpty)
{
    std::string tag = "video";
    if (!isEmpty) {
        // Only these seven kinds keep their own name; any other member type stays "video".
        for (const char* kind : {"focus", "cmpptopic", "lianbo", "vrlive", "live", "liveroom", "vrvideo"}) {
            if (memberType == kind) {
                // The one renamed kind: "liveroom" is tagged "liveRoom".
                tag = memberType == "liveroom" ? "liveRoom" : memberType;
                break;
            }
        }
    }
    // With no current play context the tag is computed and then dropped.
    if (auto context = PlayContext::current())
        context->IntelTag = tag;
}
