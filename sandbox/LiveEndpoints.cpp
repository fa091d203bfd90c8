// Live television:
//   live_channels.json   the channel reply as it stands ({"liveInfo": [...]})
//   live_recommend.json  {"body": [...]}: the live tab's recommendations, paged by itemId
//   live_bills.json      {"bills": {channelId: [{"programTitle", "start": "HH:mm", "end": "HH:mm"}]}}:
//                        each channel's programmes of any day; "24:00" ends at the next midnight
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {

double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// "yyyy-MM-dd" read strictly; nullopt for anything else.
std::optional<std::tm> parseDay(const std::string& day)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    return tm;
}

// The day after "yyyy-MM-dd" (a valid day).
std::string nextDay(const std::string& day)
{
    std::tm tm = *parseDay(day);
    // noon UTC + 1 day, shown in publisher time (UTC+8): still the next day
    return publisherDate(static_cast<double>(timegm(&tm)) + 86400.0 - 8 * 3600.0);
}

std::string stamp(const std::string& day, const std::string& hhmm)
{
    if (hhmm == "24:00")
        return nextDay(day) + " 00:00:00";
    return day + " " + hhmm + ":00";
}

base::Value programme(const base::Value& entry, const std::string& day)
{
    base::Value p = base::Value::object();
    p["programTitle"] = base::getString(entry, "programTitle");
    p["startTime"] = stamp(day, base::getString(entry, "start"));
    p["endTime"] = stamp(day, base::getString(entry, "end"));
    return p;
}

const base::Value* billOf(const Call& call, const std::string& channelId)
{
    const base::Value* bills = base::getObject(call.content.get("live_bills"), "bills");
    return bills ? base::getArray(*bills, channelId) : nullptr;
}

Reply liveAddress(const Call& call)
{
    return call.content.has("live_channels") ? Reply::json(call.content.get("live_channels")) : Reply::notFound();
}

// 20 a page after the row whose itemId is positionId; the first page for an empty one,
// nothing after an unknown one.
Reply liveRecommend(const Call& call)
{
    const base::Value* all = base::getArray(call.content.get("live_recommend"), "body");
    int64_t pageSize = base::intValue(call.param("pageSize"));
    pageSize = std::clamp<int64_t>(pageSize <= 0 ? 20 : pageSize, 1, 100);
    const std::string position = call.param("positionId");
    size_t from = 0;
    if (!position.empty()) {
        from = all ? all->size() : 0;
        for (size_t i = 0; all && i < all->size(); ++i) {
            if (base::getString((*all)[i], "itemId") == position)
                from = i + 1;
        }
    }
    base::Value page = base::Value::array();
    for (size_t i = from; all && i < all->size() && page.size() < static_cast<size_t>(pageSize); ++i)
        page.push_back((*all)[i]);
    base::Value reply = base::Value::object();
    reply["body"] = std::move(page);
    return Reply::json(reply);
}

// Per channel the programme on air now and the one after it, in publisher time.
Reply currentLiveInfo(const Call& call)
{
    const std::string now = publisherDateTime(nowSeconds());
    const std::string today = now.substr(0, 10);
    base::Value channels = base::Value::array();
    if (const base::Value* bills = base::getObject(call.content.get("live_bills"), "bills")) {
        for (const auto& [channelId, bill] : bills->items()) {
            base::Value schedule = base::Value::array();
            for (size_t i = 0; bill.is_array() && i < bill.size(); ++i) {
                base::Value p = programme(bill[i], today);
                if (base::getString(p, "endTime") <= now)
                    continue;
                schedule.push_back(std::move(p));
                if (i + 1 < bill.size())
                    schedule.push_back(programme(bill[i + 1], today));
                break;
            }
            base::Value entry = base::Value::object();
            entry["channelId"] = channelId;
            entry["schedule"] = std::move(schedule);
            channels.push_back(std::move(entry));
        }
    }
    base::Value reply = base::Value::object();
    reply["currentLiveInfo"] = std::move(channels);
    return Reply::json(reply);
}

// The app names days by key: "1" today, "2" tomorrow, "3" the day after, in publisher
// time; any other text stands as it is.
std::string dayOfKey(const std::string& day)
{
    if (day == "1" || day == "2" || day == "3")
        return publisherDate(nowSeconds() + (day[0] - '1') * 86400.0);
    return day;
}

// A channel's bill of the asked day ("yyyy-MM-dd" or a day key); an empty one for an
// unknown channel or any other day text.
Reply liveInfo(const Call& call)
{
    const std::string day = dayOfKey(call.param("day"));
    base::Value schedule = base::Value::array();
    const base::Value* bill = billOf(call, call.param("channelId"));
    if (bill && parseDay(day)) {
        for (const auto& entry : *bill)
            schedule.push_back(programme(entry, day));
    }
    base::Value reply = base::Value::object();
    reply["schedule"] = std::move(schedule);
    return Reply::json(reply);
}

} // namespace

void addLiveEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/liveAddress", liveAddress);
    e.add(Role::Api, "api/liveRecommend", liveRecommend);
    e.add(Role::Api, "api/currentLiveInfo", currentLiveInfo);
    e.add(Role::Api, "api/liveInfo", liveInfo);
}

} // namespace sandbox
