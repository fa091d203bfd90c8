// Audio programmes and topics:
//   fm_home.json        the audio home as it stands ({"header": [...], "body": [...]})
//   fm_columns.json     {"columns": {nodeId: [column, ...]}}: a column's programmes
//   fm_programs.json    {"programs": {pid: {"details": {...}, "audios": [newest first]}}}
//   topic_lists.json    {"channels": {channelId: {"header": [...], "bodyList": [...]}}}
//   topic_details.json  {"topics": {itemId: {..., "subTopicList": [{..., "videos": [guid, ...]}]}}}:
//                       each sub-topic's videos come from videos.json by guid
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include <algorithm>

namespace sandbox {

namespace {

constexpr int64_t kAudioPageSize = 10;

// Finds content document `doc`, its object `table`, then the entry under `key`. An empty key, as
// from a missing query parameter, returns nullptr without a lookup.
const base::Value* audioTopicEndpointsEntryOf(const Call& call, const char* doc, const char* table,
                                              const std::string& key)
{
    const base::Value* map = base::getObject(call.content.get(doc), table);
    return map && !key.empty() ? base::find(*map, key) : nullptr;
}

// Page `pagenum` (from 1; anything else reads as 1) of a list.
base::Value audioPage(const base::Value* list, const Call& call)
{
    // Zero or negative values read as page 1.
    int64_t page = std::max<int64_t>(1, base::intValue(call.param("pagenum")));
    base::Value out = base::Value::array();
    if (!list || !list->is_array())
        return out;
    // Page 3 starts at item 20. The loop stops at the list's end or after 10 items, so a page past
    // the end is an empty array.
    const auto from = static_cast<size_t>((page - 1) * kAudioPageSize);
    for (size_t i = from; i < list->size() && out.size() < static_cast<size_t>(kAudioPageSize); ++i)
        out.push_back((*list)[i]);
    return out;
}

// The programme endpoints nest their payload under "data".
Reply wrapData(base::Value data)
{
    base::Value reply = base::Value::object();
    reply["data"] = std::move(data);
    return Reply::json(reply);
}

Reply fmHome(const Call& call)
{
    // The stored document is sent as is; without it the reply is 404, not empty data.
    return call.content.has("fm_home") ? Reply::json(call.content.get("fm_home")) : Reply::notFound();
}

Reply programList(const Call& call)
{
    const base::Value* columns = audioTopicEndpointsEntryOf(call, "fm_columns", "columns", call.param("cid"));
    base::Value data = base::Value::object();
    data["reList"] = audioPage(columns, call);
    // The total length of the column, not of the page, so the client can tell whether more pages
    // follow. It is 0 for a missing column.
    data["reListCount"] = columns && columns->is_array() ? columns->size() : 0;
    return wrapData(std::move(data));
}

Reply programAudioList(const Call& call)
{
    // pid comes from the query here, but from the path in programDetails.
    const base::Value* program = audioTopicEndpointsEntryOf(call, "fm_programs", "programs", call.param("pid"));
    base::Value audios = base::Value::array();
    // Copied, so the reversal below leaves the loaded content untouched.
    if (const base::Value* list = program ? base::getArray(*program, "audios") : nullptr)
        audios = *list;
    // Stored newest first: "asc" turns the order round before paging, so asc page 1 holds the 10
    // oldest items.
    if (call.param("listorder") == "asc")
        std::reverse(audios.begin(), audios.end());
    base::Value data = base::Value::object();
    data["list"] = audioPage(&audios, call);
    data["count"] = audios.size();
    return wrapData(std::move(data));
}

Reply programDetails(const Call& call)
{
    // With no {pid} variable the key is empty, so the lookup is skipped and data is {}.
    auto pid = call.vars.find("pid");
    const base::Value* program =
        audioTopicEndpointsEntryOf(call, "fm_programs", "programs", pid == call.vars.end() ? "" : pid->second);
    const base::Value* details = program ? base::getObject(*program, "details") : nullptr;
    return wrapData(details ? *details : base::Value::object());
}

// The page after the item whose itemId is positionId (nothing after an unknown one), or
// the first page with the header for an empty position.
Reply topicList(const Call& call)
{
    const base::Value* channel = audioTopicEndpointsEntryOf(call, "topic_lists", "channels", call.param("channelId"));
    const base::Value* body = channel ? base::getArray(*channel, "bodyList") : nullptr;
    const base::Value* header = channel ? base::getArray(*channel, "header") : nullptr;
    int64_t pageSize = base::intValue(call.param("pageSize"));
    // Absent, zero or negative sizes become 20, then the value is clamped: 500 gives 100.
    pageSize = std::clamp<int64_t>(pageSize <= 0 ? 20 : pageSize, 1, 100);
    const std::string position = call.param("positionId");

    size_t from = 0;
    if (!position.empty()) {
        // An unknown position starts at the end and gives an empty page. The loop does not stop at
        // a match, so with repeated itemIds the last one wins: a match at index 4 starts the page
        // at 5.
        from = body ? body->size() : 0;
        for (size_t i = 0; body && i < body->size(); ++i) {
            if (base::getString((*body)[i], "itemId") == position)
                from = i + 1;
        }
    }
    base::Value page = base::Value::array();
    for (size_t i = from; body && i < body->size() && page.size() < static_cast<size_t>(pageSize); ++i)
        page.push_back((*body)[i]);
    base::Value reply = base::Value::object();
    reply["bodyList"] = std::move(page);
    // The header comes only with the first page.
    reply["header"] = position.empty() && header ? *header : base::Value::array();
    return Reply::json(reply);
}

// A linear scan of the "videos" array in the videos document; the first entry with this guid wins.
const base::Value* videoByGuid(const Call& call, const std::string& guid)
{
    const base::Value* videos = base::getArray(call.content.get("videos"), "videos");
    for (size_t i = 0; videos && i < videos->size(); ++i) {
        if (base::getString((*videos)[i], "guid") == guid)
            return &(*videos)[i];
    }
    return nullptr;
}

Reply detailTopic(const Call& call)
{
    const base::Value* topic = audioTopicEndpointsEntryOf(call, "topic_details", "topics", call.param("itemId"));
    // A missing topic answers {} rather than 404.
    if (!topic || !topic->is_object())
        return Reply::json(base::Value::object());
    // The whole topic is copied, then its subTopicList is replaced by the rebuilt one below.
    base::Value reply = *topic;
    base::Value subs = base::Value::array();
    if (const base::Value* list = base::getArray(*topic, "subTopicList")) {
        for (const auto& sub : *list) {
            base::Value out = base::Value::object();
            for (const char* key : {"subId", "subTitle", "orderCount"})
                out[key] = base::getString(sub, key);
            base::Value details = base::Value::array();
            if (const base::Value* guids = base::getArray(sub, "videos")) {
                for (const auto& guid : *guids) {
                    // Guids with no video are skipped, so detailList can be shorter than the
                    // stored list.
                    if (const base::Value* video = videoByGuid(call, base::asString(guid))) {
                        base::Value item = base::Value::object();
                        item["memberItem"] = *video;
                        item["thumbImageUrl"] = base::getString(*video, "image");
                        details.push_back(std::move(item));
                    }
                }
            }
            out["detailList"] = std::move(details);
            subs.push_back(std::move(out));
        }
    }
    reply["subTopicList"] = std::move(subs);
    return Reply::json(reply);
}

} // namespace

// All six routes are registered under Role::Api. The {pid} segment reaches programDetails through
// call.vars.
void addAudioTopicEndpoints(Endpoints& e)
{
    e.add(Role::Api, "fm/read/fmd/video/index.html", fmHome);
    e.add(Role::Api, "fm/read/fmd/video/ios/getProgramList_v1.html", programList);
    e.add(Role::Api, "fm/read/fmd/video/ios/getProgramAudioList_v1.html", programAudioList);
    e.add(Role::Api, "fm/read/fmd/video/ios/{pid}/getProgramDetails_v1.html", programDetails);
    e.add(Role::Api, "api/topicList", topicList);
    e.add(Role::Api, "api/detailTopic", detailTopic);
}

} // namespace sandbox
