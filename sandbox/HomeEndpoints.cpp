// Home lists and channels. A channel's list document holds its whole body list
// (newest first), its header items and a few newer items that a pull-down brings:
//   home/<channelId>.json: {"showType", "header": [...], "bodyList": [...], "newer": [...]}
// A channel without a document of its own gets home/_default.
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include <algorithm>

namespace sandbox {

namespace {

int pageSizeOf(const Call& call, int fallback)
{
    std::string text = call.param("pageSize");
    int n = text.empty() ? fallback : static_cast<int>(base::intValue(text));
    return std::clamp(n <= 0 ? fallback : n, 1, 100);
}

base::Value slice(const base::Value* list, size_t from, size_t count)
{
    base::Value out = base::Value::array();
    if (!list || !list->is_array())
        return out;
    for (size_t i = from; i < list->size() && out.size() < count; ++i)
        out.push_back((*list)[i]);
    return out;
}

// Index just after the entry whose `key` equals `id`, or nullopt when none has it.
std::optional<size_t> after(const base::Value* list, const char* key, const std::string& id)
{
    if (!list || !list->is_array() || id.empty())
        return std::nullopt;
    for (size_t i = 0; i < list->size(); ++i) {
        if (base::getString((*list)[i], key) == id)
            return i + 1;
    }
    return std::nullopt;
}

Reply homePageList(const Call& call)
{
    std::string channelId = call.param("channelId");
    const base::Value* doc = &call.content.get("home/" + channelId);
    if (channelId.empty() || !doc->is_object())
        doc = &call.content.get("home/_default");

    base::Value reply = base::Value::object();
    reply["systemTime"] = "{{nowMs}}";
    if (channelId.empty() || !doc->is_object()) {
        reply["bodyList"] = base::Value::array();
        reply["header"] = base::Value::array();
        return Reply::json(reply);
    }

    const base::Value* body = base::getArray(*doc, "bodyList");
    const base::Value* header = base::getArray(*doc, "header");
    const base::Value* newer = base::getArray(*doc, "newer");
    const bool mix = base::getString(*doc, "showType") == "mix";
    const std::string operation = call.param("operation");
    const size_t pageSize = static_cast<size_t>(pageSizeOf(call, 20));

    if (operation == "up") {
        // More items after the last one the client shows; nothing after the end.
        std::string position = call.param("positionId");
        auto from = after(body, "itemId", position);
        if (!from && after(newer, "itemId", position))
            from = 0;
        reply["bodyList"] = from ? slice(body, *from, pageSize) : base::Value::array();
        reply["header"] = base::Value::array();
    } else if (operation == "down") {
        // A mixed channel gets only the newer items (put ahead of the stored ones);
        // any other channel a whole first page with them in front.
        base::Value list = slice(newer, 0, pageSize);
        if (!mix) {
            base::Value rest = slice(body, 0, pageSize > list.size() ? pageSize - list.size() : 0);
            for (auto& item : rest)
                list.push_back(std::move(item));
        }
        reply["bodyList"] = std::move(list);
        reply["header"] = header ? *header : base::Value::array();
    } else {
        reply["bodyList"] = slice(body, 0, pageSize);
        reply["header"] = header ? *header : base::Value::array();
    }
    return Reply::json(reply);
}

Reply channelInfo(const Call& call)
{
    const base::Value& doc = call.content.get("channels");
    base::Value reply = base::Value::object();
    if (call.param("recommendNo") == "1") {
        // the more-channels screen pages by the last row's itemId
        const base::Value* more = base::getArray(doc, "more");
        size_t from = after(more, "itemId", call.param("positionId")).value_or(0);
        if (!call.param("positionId").empty() && from == 0)
            from = more ? more->size() : 0;
        reply["channelInfo"] = slice(more, from, static_cast<size_t>(pageSizeOf(call, 20)));
    } else {
        const base::Value* rec = base::getArray(doc, "recommend");
        reply["channelInfo"] = rec ? *rec : base::Value::array();
    }
    return Reply::json(reply);
}

} // namespace

void addHomeEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/homePageList", homePageList);
    e.add(Role::Api, "api/channelInfo", channelInfo);
}

} // namespace sandbox
