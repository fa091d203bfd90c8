/*
 * Turns a browser model into an address record and a set of titles. A plain value is read either
 * as a dictionary, through its "url" and "id", or as an array: a [title, address] pair, otherwise
 * the first dictionary's "url". An object is tested against each model class in a fixed order, and
 * the first class that matches supplies the fields. Missing or mistyped fields give empty strings
 * rather than an error, and a model with neither part resolves to an empty address. titles copies
 * webTitle into barTitle for every model except a news article.
 */
#include "app/webpages/WebContentSource.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVNewsObject.h"

namespace {

// The show type that resolveObject treats as a download ad.
constexpr const char* kDownloadAdShowType = "dev_app";

// Maps "" to nullopt, so an ad with an empty action address gets no silent ping.
std::optional<std::string> nonEmpty(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

// [title, address]: both strings.
bool isTitleAddressPair(const base::Value& array)
{
    // ["A", "b"] qualifies; ["A", 3] does not, and falls to firstEntryUrl, which returns ""
    // because element 0 is not a dictionary.
    return array.is_array() && array.size() >= 2 && array[0].is_string() && array[1].is_string();
}

// Any other array (a topic's extension list of dictionaries): the first element's "url".
std::string firstEntryUrl(const base::Value& array)
{
    // Only the first element is read; an empty array or a non-dictionary first element gives "".
    if (!array.is_array() || array.empty() || !array[0].is_object())
        return "";
    const base::Value* url = base::find(array[0], "url");
    return url && url->is_string() ? url->get<std::string>() : std::string();
}

WebContentAddress resolveValue(const base::Value& value)
{
    WebContentAddress out;
    if (value.is_object()) {
        const base::Value* url = base::find(value, "url");
        // A missing or non-string "url" leaves requestUrl empty.
        out.requestUrl = url && url->is_string() ? url->get<std::string>() : std::string();
        const base::Value* id = base::find(value, "id");
        // Any non-null id is converted with base::asString; a null or missing id leaves adId
        // unset.
        if (id && !id->is_null())
            out.adId = base::asString(*id);
    } else if (value.is_array()) {
        // A value that is neither dictionary nor array leaves every field empty.
        out.requestUrl = isTitleAddressPair(value) ? value[1].get<std::string>() : firstEntryUrl(value);
    }
    return out;
}

WebContentAddress resolveObject(const std::shared_ptr<base::Object>& object)
{
    WebContentAddress out;
    // If an object matched more than one of these casts, the first branch would win, so the order
    // of the branches matters.
    if (auto live = std::dynamic_pointer_cast<OVLiveRecommendInfo>(object)) {
        out.requestUrl = live->url();
        out.webImage = live->image();
        out.adId = live->channelId();
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(object)) {
        out.requestUrl = ad->actionURL();
        out.webImage = ad->imageURL();
        out.adId = ad->adId();
        if (ad->showType() == kDownloadAdShowType) {
            // The download is counted by a silent request of the action address; the
            // page shown is the ad's own loading page.
            out.silentPing = nonEmpty(ad->actionURL());
            out.requestUrl = ad->loadingUrl();
        }
    } else if (auto launch = std::dynamic_pointer_cast<LaunchADInfo>(object)) {
        out.requestUrl = launch->clickUrl();
        out.webImage = launch->image();
        out.adId = launch->adId();
    } else if (auto video = std::dynamic_pointer_cast<ADVideoInfo>(object)) {
        out.requestUrl = video->click();
        out.adId = video->adId();
    } else if (auto item = std::dynamic_pointer_cast<OVHomeInfo>(object)) {
        out.requestUrl = item->meb_clickUrl();
        // The share picture is meb_image, otherwise the first piece of imageList; if both are
        // empty, webImage stays unset.
        if (!item->meb_image().empty()) {
            out.webImage = item->meb_image();
        } else if (auto pieces = GeneralUtils::stringChangeToArray(item->imageList()); pieces && !pieces->empty()) {
            out.webImage = pieces->front();
        }
        out.adId = item->meb_guid();
    } else if (auto news = std::dynamic_pointer_cast<OVNewsObject>(object)) {
        // A news article yields only an address, "" when it has none, with no picture or id.
        out.requestUrl = news->newsUrl.value_or("");
    }
    return out;
}

} // namespace

namespace WebContentSource {

std::string pushAlertText(const base::Value& payload)
{
    // Each step checks its type first, so a non-dictionary payload or "aps" gives "" rather than
    // failing.
    const base::Value* aps = payload.is_object() ? base::find(payload, "aps") : nullptr;
    const base::Value* alert = aps && aps->is_object() ? base::find(*aps, "alert") : nullptr;
    if (!alert)
        return "";
    if (alert->is_string())
        return alert->get<std::string>();
    if (alert->is_object()) {
        const base::Value* body = base::find(*alert, "body");
        return body && body->is_string() ? body->get<std::string>() : std::string();
    }
    return "";
}

bool isNews(const WebContentModel& model)
{
    // Only the object part is checked; a value model is never treated as news.
    return std::dynamic_pointer_cast<OVNewsObject>(model.object) != nullptr;
}

WebContentAddress resolve(const WebContentModel& model)
{
    // If both parts were set, the value would take precedence over the object.
    if (model.value)
        return resolveValue(*model.value);
    if (model.object)
        return resolveObject(model.object);
    return {};
}

WebContentTitles titles(const WebContentModel& model)
{
    WebContentTitles out;
    if (model.value) {
        const base::Value& value = *model.value;
        // A dictionary gives the push alert text, a pair gives its first element, and any other
        // array leaves all three titles empty.
        if (value.is_object())
            out.webTitle = pushAlertText(value);
        else if (isTitleAddressPair(value))
            out.webTitle = value[0].get<std::string>();
    } else if (auto live = std::dynamic_pointer_cast<OVLiveRecommendInfo>(model.object)) {
        // pageTitle is filled only for object models. A launch ad or a video ad matches no branch
        // here and gets empty titles.
        out.webTitle = out.pageTitle = live->title();
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(model.object)) {
        out.webTitle = out.pageTitle = ad->text();
    } else if (auto item = std::dynamic_pointer_cast<OVHomeInfo>(model.object)) {
        out.webTitle = out.pageTitle = item->title();
    } else if (auto news = std::dynamic_pointer_cast<OVNewsObject>(model.object)) {
        out.webTitle = out.pageTitle = news->newsTitle;
        // A news article keeps its bar empty; the title serves sharing and the records.
        return out;
    }
    // barTitle follows webTitle, including "" for models that matched no branch.
    out.barTitle = out.webTitle;
    return out;
}

} // namespace WebContentSource
