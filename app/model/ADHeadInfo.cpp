/*
 * Builds an ADHeadInfo from one dictionary of the ad configuration, and looks up the list of unit
 * ids for a kind by its name.
 */
#include "app/model/ADHeadInfo.h"
#include "platform/base/Json.h"

namespace {

// A missing key or a non-list gives nullopt. A list gives its strings and numbers as text and
// skips other entries, so an empty list yields an empty vector, not nullopt.
ADHeadInfo::Units unitsOf(const base::Value& dict, const char* key)
{
    const base::Value* list = base::getArray(dict, key);
    if (!list)
        return std::nullopt;
    std::vector<std::string> units;
    for (const auto& unit : *list)
        if (unit.is_string() || unit.is_number())
            units.push_back(base::asString(unit));
    return units;
}

} // namespace

std::shared_ptr<ADHeadInfo> ADHeadInfo::saveADHeadInfo(const base::Value& dict)
{
    if (!dict.is_object())
        return nullptr;
    auto head = std::make_shared<ADHeadInfo>();
    head->news = unitsOf(dict, "news");
    head->wemedia = unitsOf(dict, "wemedia");
    head->special = unitsOf(dict, "special");
    head->focus = unitsOf(dict, "focus");
    head->lianbo = unitsOf(dict, "lianbo");
    return head;
}

const ADHeadInfo::Units& ADHeadInfo::unitsOfKind(const std::string& kind) const
{
    // The result is returned by reference, so an unknown kind refers to this lasting nullopt.
    static const Units none;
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
    return none;
}
