/*
 * Turns the adMaterials array of an ad reply into ADNormalInfo rows in the OrvelDB context. The
 * store imports each material, which is then kept only if the requested style can show it. A kept
 * ad gets its position, action type, joined tracking URLs, photo and download lists, and title
 * line count. Dropped materials are deleted from the context. Kept ones are returned in reply
 * order and left for the caller to save.
 */
#include "app/model/ADNormalInfo.h"
#include "platform/base/Json.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Strings.h"

using store::AttributeType;

namespace {

std::vector<std::string> texts(const base::Value& list)
{
    std::vector<std::string> out;
    for (const auto& v : list)
        out.push_back(base::asString(v));
    return out;
}

// Gives nullptr when the dictionary is absent, lacks the key or holds an empty list, so an empty
// list counts the same as a missing one.
const base::Value* nonEmptyArray(const base::Value* dict, const char* key)
{
    const base::Value* list = dict ? base::getArray(*dict, key) : nullptr;
    return list && !list->empty() ? list : nullptr;
}

// A topic page spans the full width only for "videolarge"; the other styles also do so for
// "photos" and "biglarge".
bool fullWidth(int style, const std::string& showType)
{
    if (style == ADNormalInfo::kStyleTopic)
        return showType == "videolarge";
    return showType == "photos" || showType == "videolarge" || showType == "biglarge";
}

} // namespace

store::EntityDescription ADNormalInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/ADNormalInfo.def"
    // Links each ad to the ADNormalList that owns it; the inverse is that list's adInfoList.
    e.toOne("listInfo", "ADNormalList", "adInfoList");
    e.objectClass<ADNormalInfo>();
    return e;
}

ADNormalInfoList ADNormalInfo::saveADNormalInfo(const base::Value& materials, int64_t position, int style,
                                                const std::string& positionId)
{
    ADNormalInfoList kept;
    if (!materials.is_array())
        return kept;
    auto& ctx = OrvelDB::context();
    for (const auto& material : materials) {
        auto ad = std::dynamic_pointer_cast<ADNormalInfo>(ctx.importObject(kEntityName, material));
        if (!ad)
            continue;
        const base::Value* conditions = base::getObject(material, "adConditions");
        const base::Value* action = base::getObject(material, "adAction");

        // A topic ad takes adConditions.index, or 0 without conditions. Every other style takes
        // the position passed in.
        ad->setPosition(style == kStyleTopic ? (conditions ? base::getInt(*conditions, "index") : 0) : position);

        // An ad is kept when it needs more ads, or when it has an image and text; a banner needs
        // only the image. So a focus ad with an image and empty text is dropped.
        bool showable = ad->needMoreAd() || (!ad->imageURL().empty() && (style == kStyleBanner || !ad->text().empty()));
        // Ads a textbar list does not show as a row.
        if (style == kStyleTextbar && (ad->showType() == "banner" || ad->showType() == "video"))
            showable = false;
        if (!showable) {
            // The import already put the object in the context, so a dropped ad is deleted there
            // rather than left behind.
            ctx.deleteObject(ad);
            continue;
        }

        if (conditions && base::getString(*conditions, "showType") == "app")
            ad->setActionType("dev_app");
        else if (action && base::getString(*action, "type") == "webfull")
            ad->setActionType("webfull");
        else
            ad->setActionType("browser");

        // Lists are joined with "|||": ["a","b"] becomes "a|||b". Without a non-empty list the
        // imported value stays, whereas async_click below is set to empty.
        if (const base::Value* pv = nonEmptyArray(action, "pvurl"))
            ad->setImpression(base::join(texts(*pv), "|||"));
        if (const base::Value* pv = nonEmptyArray(action, "adpvurl"))
            ad->setAdpvurl(base::join(texts(*pv), "|||"));
        const base::Value* clicks = nonEmptyArray(action, "async_click");
        ad->setAsync_click(clicks ? base::join(texts(*clicks), "|||") : "");
        ad->setLoadingUrl(action ? base::getString(*action, "loadingurl") : "");

        const base::Value* photos = nonEmptyArray(&material, "photos");
        // Absent photo and download lists are stored as nullopt.
        ad->setOptString("photos", photos ? GeneralUtils::arrayChanegToString(texts(*photos)) : std::nullopt);
        const base::Value* downloads = nonEmptyArray(action, "async_download");
        ad->setOptString("async_download",
                         downloads ? GeneralUtils::arrayChanegToString(texts(*downloads)) : std::nullopt);

        ad->lines = TitleLineCount::count(ad->text(),
                                          fullWidth(style, ad->showType()) ? TitleLineCount::Layout::FullWidth
                                                                           : TitleLineCount::Layout::PictureBeside);
        ad->setAdPositionId(positionId);
        // Each kept ad starts out as not yet reported.
        ad->isSended = false;
        kept.push_back(std::move(ad));
    }
    return kept;
}
