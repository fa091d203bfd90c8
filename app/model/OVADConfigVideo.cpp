/*
 * Keeps the pre-roll request state on one shared instance. Each setter stores its field and
 * mirrors it into customDict as URL-encoded text. setAdType picks the ad kind through channelDict
 * and the pause unit of that kind. params builds the request dictionary from fixed keys, the
 * interface address's query and customString. Head units rotate through updateUnitIDForHead, and
 * queued ads are stepped with nextADInfo. Head and pause parameters stay nothing until
 * saveOVADConfigVideo has stored the units and a unit has been picked.
 */
#include "app/model/OVADConfigVideo.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "app/model/ADVideoInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"

namespace {

// The keys that the request sets itself; the interface's query may not override them.
constexpr const char* kOwnKeys[] = {"t", "CHANNEL", "ADUNITID", "c", "FID"};

// Linear scan over the five keys.
bool isOwnKey(const std::string& key)
{
    for (const char* own : kOwnKeys)
        if (key == own)
            return true;
    return false;
}

// The query of an address: after its first "?", up to any further "?".
std::string queryOf(const std::string& address)
{
    // For example, "p?a=1&b=2?c=3" gives "a=1&b=2". An address without "?" gives "", so params
    // adds no interface keys.
    auto mark = address.find('?');
    if (mark == std::string::npos)
        return "";
    std::string query = address.substr(mark + 1);
    if (auto further = query.find('?'); further != std::string::npos)
        query.resize(further);
    return query;
}

} // namespace

std::shared_ptr<OVADConfigVideo> OVADConfigVideo::shareInstance()
{
    // The lambda runs only once, so the instance is installed as the current context on the first
    // call alone.
    static const std::shared_ptr<OVADConfigVideo> instance = [] {
        auto made = std::make_shared<OVADConfigVideo>(Token{});
        VideoAdContext::setCurrent(made);
        return made;
    }();
    return instance;
}

OVADConfigVideo::OVADConfigVideo(Token)
{
    // "mCount" is set to "0" here. The loop then sets the other ten keys to empty text, so
    // customString lists them all before their setters ever run.
    setVideoCount(0);
    for (const char* key :
         {"mSubject", "mChannel", "mFrom", "mDuration", "mOpenFirst", "mVid", "mKeyword", "mProv", "mCity", "mWemedia"})
        customDict[key] = "";
    // kTypeVideo and kTypeWeMedia both select "wemedia"; a type missing from the map selects no
    // kind.
    channelDict = {
        {kTypeVideo, "wemedia"},   {kTypeFocus, "focus"},     {kTypeLianbo, "lianbo"},
        {kTypeWeMedia, "wemedia"}, {kTypeSpecial, "special"},
    };
}

void OVADConfigVideo::saveOVADConfigVideo(const base::Value& unitConfig)
{
    const base::Value* head = base::getObject(unitConfig, "head");
    const base::Value* pause = base::getObject(unitConfig, "pause");
    // A missing "head" or "pause" object clears the earlier one.
    headAD = head ? ADHeadInfo::saveADHeadInfo(*head) : nullptr;
    pauseAD = pause ? ADPauseInfo::saveADPauseInfo(*pause) : nullptr;
}

std::string OVADConfigVideo::currentKind() const
{
    auto it = channelDict.find(m_adType);
    return it == channelDict.end() ? std::string() : it->second;
}

void OVADConfigVideo::setCustom(const char* key, const std::optional<std::string>& value)
{
    // nullopt is stored as empty text, which keeps the key in customDict.
    customDict[key] = GeneralUtils::urlEncodedString(value.value_or(""));
}

void OVADConfigVideo::setAdType(uint64_t type)
{
    m_adType = type;
    std::string kind = currentKind();
    setCustom("mFrom", kind);
    // The pause unit is cleared when there is no pause configuration or no kind. Calling setAdType
    // before saveOVADConfigVideo therefore leaves it empty.
    pauseUnitID = pauseAD && !kind.empty() ? pauseAD->unitOfKind(kind) : std::nullopt;
}

void OVADConfigVideo::setDuration(double seconds)
{
    m_duration = seconds;
    // The duration is truncated toward zero, so 12.9 seconds is sent as "12".
    setCustom("mDuration", printfString("%d", static_cast<int>(seconds)));
}

void OVADConfigVideo::setOpenFirst(bool first)
{
    m_openFirst = first;
    setCustom("mOpenFirst", printfString("%d", first ? 1 : 0));
}

void OVADConfigVideo::setVideoCount(uint64_t count)
{
    m_videoCount = count;
    setCustom("mCount", printfString("%ld", static_cast<long>(count)));
}

void OVADConfigVideo::setTopicCount(uint64_t count)
{
    m_topicCount = count;
    // setVideoCount writes the same "mCount" key, so whichever of the two setters ran last decides
    // the sent count.
    setCustom("mCount", printfString("%ld", static_cast<long>(count)));
}

void OVADConfigVideo::setVideoID(const std::optional<std::string>& guid)
{
    m_videoID = guid;
    setCustom("mVid", guid);
}

void OVADConfigVideo::setChannel(const std::optional<std::string>& channelId)
{
    m_channel = channelId;
    setCustom("mChannel", channelId);
}

void OVADConfigVideo::setWemeida(const std::optional<std::string>& account)
{
    m_wemeida = account;
    setCustom("mWemedia", account);
}

void OVADConfigVideo::setSubject(const std::optional<std::string>& topicId)
{
    m_subject = topicId;
    setCustom("mSubject", topicId);
}

void OVADConfigVideo::setTitle(const std::optional<std::string>& title)
{
    m_title = title;
    setCustom("mKeyword", title);
}

void OVADConfigVideo::setMProv(const std::optional<std::string>& province)
{
    m_mProv = province;
    setCustom("mProv", province);
}

void OVADConfigVideo::setMCity(const std::optional<std::string>& city)
{
    m_mCity = city;
    setCustom("mCity", city);
}

std::string OVADConfigVideo::customString() const
{
    std::string text;
    // For example, {mCount:"0", mSubject:""} gives "mCount=0&mSubject="; the leading "&" is
    // removed by substr(1), and an empty dictionary gives "".
    for (const auto& [key, value] : customDict.items())
        text += "&" + key + "=" + base::asString(value);
    return text.empty() ? text : text.substr(1);
}

std::optional<std::vector<std::string>> OVADConfigVideo::getAllUnitID() const
{
    if (!headAD)
        return std::nullopt;
    const auto& units = headAD->unitsOfKind(currentKind());
    // An empty unit list is reported like a missing one.
    if (!units || units->empty())
        return std::nullopt;
    return units;
}

std::optional<base::Value> OVADConfigVideo::paramsWithAllUnitID()
{
    auto units = getAllUnitID();
    if (!units)
        return std::nullopt;
    // The units are comma-joined into ADUNITID, so ["a","b"] gives "a,b".
    return params(base::join(*units, ","));
}

std::optional<base::Value> OVADConfigVideo::paramsWithUnitID(const std::optional<std::string>& unitId)
{
    if (!unitId)
        return std::nullopt;
    return params(*unitId);
}

std::optional<base::Value> OVADConfigVideo::params(const std::string& unitText)
{
    // The device is asked only while no province is set. An empty device answer stays nullopt, so
    // the lookup repeats on the next call.
    if (!m_mProv) {
        std::string province = DeviceInfo::GetDeviceProvince();
        std::string city = DeviceInfo::GetDeviceCity();
        setMProv(province.empty() ? std::nullopt : std::optional<std::string>(province));
        setMCity(city.empty() ? std::nullopt : std::optional<std::string>(city));
    }
    base::Value dict = base::Value::object();
    dict["t"] = "vm";
    dict["CHANNEL"] = "vm";
    dict["ADUNITID"] = unitText;
    dict["c"] = base::Clock::current().now();
    dict["FID"] = DeviceInfo::GetUserKey();
    // Query pairs without "=" are skipped, and pairs naming an own key are ignored. A repeated key
    // keeps its last value, and values are copied undecoded.
    if (interface) {
        for (const auto& item : base::split(queryOf(*interface), "&")) {
            auto equals = item.find('=');
            if (equals == std::string::npos)
                continue;
            std::string key = item.substr(0, equals);
            if (isOwnKey(key))
                continue;
            dict[key] = item.substr(equals + 1);
        }
    }
    // CUSTOM is written after the interface pairs, so an interface "CUSTOM" pair is overwritten.
    dict["CUSTOM"] = customString();
    return dict;
}

bool OVADConfigVideo::updateUnitIDForHead()
{
    const std::vector<std::string> none;
    const auto units = headAD ? headAD->unitsOfKind(currentKind()) : std::nullopt;
    const auto& list = units ? *units : none;
    bool wrapped = false;
    // With 2 units, headIndex 0 gives unit 0, then 1 gives unit 1, then 2 wraps to unit 0 and
    // returns true. With no units, headUnitID is cleared and every call returns true.
    if (headIndex >= static_cast<int64_t>(list.size()) || headIndex < 0) {
        headIndex = 0;
        wrapped = true;
    }
    headUnitID = list.empty() ? std::nullopt : std::optional<std::string>(list[static_cast<size_t>(headIndex)]);
    ++headIndex;
    return wrapped;
}

void OVADConfigVideo::resetUnitIDForHead()
{
    headIndex = 0;
    // After the reset, headUnitID is the first unit and headIndex is 1.
    updateUnitIDForHead();
}

void OVADConfigVideo::setAdInfoList(std::vector<std::shared_ptr<ADVideoInfo>> ads)
{
    m_adInfoList = std::move(ads);
    currentInfo = m_adInfoList.empty() ? nullptr : m_adInfoList.front();
    infoIndex = 0;
}

std::shared_ptr<ADVideoInfo> OVADConfigVideo::nextADInfo()
{
    auto self = shareInstance();
    // The index moves first, so with 2 queued ads the calls return ad 1, then nullptr (index back
    // to 0), then ad 1 again. Ad 0 is reached only through setAdInfoList.
    ++self->infoIndex;
    if (self->infoIndex < static_cast<int64_t>(self->m_adInfoList.size())) {
        self->currentInfo = self->m_adInfoList[static_cast<size_t>(self->infoIndex)];
        return self->currentInfo;
    }
    self->infoIndex = 0;
    self->currentInfo = nullptr;
    return nullptr;
}
