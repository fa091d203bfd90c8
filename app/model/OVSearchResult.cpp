/*
 * Builds one search page from a reply dictionary. It reads the three counters and turns "items"
 * into videos through OVSearchVideo::saveSearchVideo. It then points each video back at the page
 * through a weak pointer, so the page owns its videos and not the reverse.
 */
#include "app/model/OVSearchResult.h"

namespace {

std::optional<int64_t> ovSearchResultNumberOf(const base::Value& dict, const char* key)
{
    const base::Value* v = base::find(dict, key);
    // A missing key, or a value that is neither a number nor text, leaves the field unset instead
    // of zero; any other value is handed to base::asInt.
    if (!v || !(v->is_number() || v->is_string()))
        return std::nullopt;
    return base::asInt(*v);
}

} // namespace

std::shared_ptr<OVSearchResult> OVSearchResult::saveSearchVideoResult(const base::Value& reply)
{
    if (!reply.is_object())
        return nullptr;
    auto result = std::make_shared<OVSearchResult>();
    result->qtime = ovSearchResultNumberOf(reply, "QTime");
    result->maxPage = ovSearchResultNumberOf(reply, "maxPage");
    result->numFound = ovSearchResultNumberOf(reply, "numFound");
    if (const base::Value* items = base::getArray(reply, "items"))
        result->videoitems = OVSearchVideo::saveSearchVideo(*items);
    if (result->videoitems.empty())
        return nullptr;
    // The back links are set only after the empty check, so a discarded page is never made any
    // video's owner.
    for (const auto& video : result->videoitems)
        video->searchVideoResult = result;
    return result;
}
