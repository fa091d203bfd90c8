/*
 * Reads one unit id per ad kind from a pause dictionary and gives back the id for a kind name.
 */
#include "app/model/ADPauseInfo.h"
#include "platform/base/Json.h"

std::shared_ptr<ADPauseInfo> ADPauseInfo::saveADPauseInfo(const base::Value& dict)
{
    if (!dict.is_object())
        return nullptr;
    auto pause = std::make_shared<ADPauseInfo>();
    // Each kind holds whatever getOptString gives for its key.
    pause->news = base::getOptString(dict, "news");
    pause->wemedia = base::getOptString(dict, "wemedia");
    pause->special = base::getOptString(dict, "special");
    pause->focus = base::getOptString(dict, "focus");
    pause->lianbo = base::getOptString(dict, "lianbo");
    return pause;
}

std::optional<std::string> ADPauseInfo::unitOfKind(const std::string& kind) const
{
    if (kind == "news")
        return news;
    if (kind == "wemedia")
        return wemedia;
    if (kind == "special")
        return special;
    if (kind == "focus")
        return focus;
    if (kind == "lianbo")
        return lianbo;
    // Any other kind name has no unit.
    return std::nullopt;
}
