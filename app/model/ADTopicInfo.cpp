/*
 * Builds plain topic-page ads from reply dictionaries in two layouts. Both layouts use the same
 * address-list helper, and neither touches the store.
 */
#include "app/model/ADTopicInfo.h"
#include "platform/base/Json.h"

namespace {

// Collects the string entries of the array under key and skips any other kind of entry; when
// getArray finds no array the list is empty.
std::vector<std::string> addresses(const base::Value& dict, const char* key)
{
    std::vector<std::string> list;
    if (const base::Value* array = base::getArray(dict, key))
        for (const auto& url : *array)
            if (url.is_string())
                list.push_back(url.get<std::string>());
    return list;
}

} // namespace

std::shared_ptr<ADTopicInfo> ADTopicInfo::initADInfo(const base::Value& dict)
{
    if (!dict.is_object())
        return nullptr;
    auto ad = std::make_shared<ADTopicInfo>();
    ad->imgURL = base::getOptString(dict, "img");
    ad->adid = base::getOptString(dict, "adid");
    ad->type = base::getOptString(dict, "opentype");
    ad->ADURL = base::getOptString(dict, "url");
    ad->impressions = addresses(dict, "pv");
    ad->adpvurls = addresses(dict, "adpvurl");
    ad->needMoreAd = base::getBool(dict, "NeedMoreAd");
    // A placeholder is kept even without a picture: {"NeedMoreAd": true} with no "img" still
    // returns an ad, while {"img": ""} alone returns nothing.
    if (ad->needMoreAd || (ad->imgURL && !ad->imgURL->empty()))
        return ad;
    return nullptr;
}

std::shared_ptr<ADTopicInfo> ADTopicInfo::initADInfoWithMore(const base::Value& dict)
{
    if (!dict.is_object())
        return nullptr;
    auto ad = std::make_shared<ADTopicInfo>();
    ad->imgURL = base::getOptString(dict, "imageURL");
    ad->adid = base::getOptString(dict, "adId");
    if (const base::Value* action = base::getObject(dict, "adAction")) {
        ad->type = base::getOptString(*action, "type");
        ad->ADURL = base::getOptString(*action, "url");
        // In this layout only the action carries exposure addresses, so adpvurls and needMoreAd
        // keep their defaults.
        ad->impressions = addresses(*action, "pvurl");
    }
    if (ad->imgURL && !ad->imgURL->empty())
        return ad;
    return nullptr;
}
