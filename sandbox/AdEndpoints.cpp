// Ads: slot lists of the ad server ("adlist" first pages, "admore" follow-ups), the
// pre-roll ads of the video-ad interface, topic ads, launch ads and cover stories;
// the tracking pings; and the ad reports: ad counters, exposure uploads and the signed
// device-information upload.
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "sandbox/Endpoints.h"

namespace sandbox {

namespace {

// The signature suffix the sandbox shares with the client (the client's default).
constexpr const char* kSignSuffix = "lanyuvideo";

const base::Value* entryOf(const Call& call, const std::string& document, const std::string& key)
{
    const base::Value& doc = call.content.get(document);
    const base::Value* entry = doc.is_object() ? base::find(doc, key) : nullptr;
    return entry && entry->is_object() ? entry : nullptr;
}

// A slot's first page; an unknown position gets a list without ads.
Reply adList(const Call& call)
{
    std::string id = call.param("adids");
    if (const base::Value* list = entryOf(call, "ad_list", id))
        return Reply::json(*list);
    return Reply::json({{"adPositionId", id}, {"cacheTime", 600}, {"adMaterials", base::Value::array()}});
}

// The follow-up of a placeholder: the list inside an array.
Reply adMore(const Call& call)
{
    std::string id = call.param("adid");
    base::Value reply = base::Value::array();
    if (const base::Value* list = entryOf(call, "ad_more", id))
        reply.push_back(*list);
    else
        reply.push_back({{"adPositionId", id}, {"adMaterials", base::Value::array()}});
    return Reply::json(reply);
}

// The pre-roll ads of the asked units that have one, keyed by unit.
Reply videoAds(const Call& call)
{
    base::Value reply = base::Value::object();
    for (const auto& unit : base::split(call.param("ADUNITID"), ",")) {
        if (const base::Value* ads = entryOf(call, "ad_video", unit))
            reply[unit] = *ads;
    }
    return Reply::json(reply);
}

// A correct signature is md5(uid + shared suffix); a wrong one is answered but refused.
Reply deviceUpload(const Call& call)
{
    auto info = base::parseJson(call.param("clientInfo"));
    std::string uid = info && info->is_object() ? base::getString(*info, "uid") : "";
    std::string sign = info && info->is_object() ? base::getString(*info, "sign") : "";
    bool good = !uid.empty() && sign == base::md5Hex(uid + kSignSuffix);
    if (good)
        return Reply::json({{"code", 1}});
    return Reply::json({{"code", 0}, {"msg", "签名错误"}});
}

Reply emptyObject(const Call&)
{
    return Reply::text("{}", "application/javascript");
}

} // namespace

void addAdEndpoints(Endpoints& e)
{
    e.add(Role::Ad, "adlist", adList);
    e.add(Role::Ad, "admore", adMore);
    e.add(Role::Ad, "mvad", videoAds);
    e.add(Role::Ad, "ping", [](const Call&) { return Reply::text("", "image/gif"); });
    e.add(Role::TopicAd, "topicVideoAdversApi", [](const Call& call) {
        base::Value reply = base::Value::array();
        reply.push_back(call.content.get("ad_topic"));
        return Reply::json(reply);
    });
    e.add(Role::LaunchAd, "coverVideoAdversApi",
          [](const Call& call) { return Reply::json(call.content.get("ad_launch")); });
    e.add(Role::Api, "api/launchAD", [](const Call& call) { return Reply::json(call.content.get("ad_cover_story")); });

    e.add(Role::Stat, "appap.js", emptyObject);
    e.add(Role::AdExpose, "ad/adExposure.php", emptyObject);
    e.add(Role::DevUpload, "LogReceiver/savelog", deviceUpload);
}

} // namespace sandbox
