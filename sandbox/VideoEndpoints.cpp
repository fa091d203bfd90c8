// Video details, related videos, search, play counting, DNS diagnosis and feedback.
// Videos come from videos.json: {"videos": [video detail, ...]}, each with a "guid"
// and a "shortId"; a self-media video (wemedia_videos.json) is detailed from its list
// entry and its account, so every guid a list hands out has its record; suggestions from suggest.json (a list of
// phrases), hot words from hotwords.json (the reply as it stands).
#include "sandbox/Endpoints.h"
#include "sandbox/WeMediaContent.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <cctype>

namespace sandbox {

namespace {

// Returns null when videos.json was not loaded or has no "videos" array, so each caller must check
// before indexing.
const base::Value* videoList(const Call& call)
{
    return base::getArray(call.content.get("videos"), "videos");
}

// Index of the video named by the request's guid, or else its short id.
std::optional<size_t> findVideo(const Call& call)
{
    // Without the videos document nothing can match, so a self-media lookup is left to the caller.
    const base::Value* list = videoList(call);
    if (!list)
        return std::nullopt;
    std::string guid = call.param("guid");
    std::string shortId = call.param("shortId");
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        // A non-empty guid takes precedence: once it is given, shortId is ignored even if no guid
        // matches. With both empty, no video matches.
        if (!guid.empty() ? base::getString(v, "guid") == guid
                          : (!shortId.empty() && base::getString(v, "shortId") == shortId))
            return i;
    }
    return std::nullopt;
}

std::string lowerAscii(std::string s)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127. In the default C
    // locale only A–Z change, so UTF-8 text passes through untouched.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The record of a self-media video named by the request's guid (or its short id, the
// entry's itemId), made as videos.json holds one: the list entry's fields, its first
// picture and its account's name, picture and description.
std::optional<base::Value> weMediaVideoRecord(const Call& call)
{
    const std::string guid = call.param("guid");
    const std::string shortId = call.param("shortId");
    // With neither key there is nothing to compare, and an empty itemId must not match an empty
    // shortId.
    if (guid.empty() && shortId.empty())
        return std::nullopt;
    for (const auto& account : weMediaAllAccounts(call)) {
        const std::string id = base::getString(account, "weMediaID");
        for (const auto& entry : weMediaVideosOf(call, id)) {
            // Entries without a memberItem object cannot yield a record and are skipped.
            const base::Value* member = base::getObject(entry, "memberItem");
            if (!member)
                continue;
            // The guid, when given, is matched against the memberItem's guid; otherwise the
            // entry's itemId is matched against shortId. Accounts are searched in
            // weMediaAllAccounts order, and the first hit wins.
            if (!guid.empty() ? base::getString(*member, "guid") != guid : base::getString(entry, "itemId") != shortId)
                continue;
            // The memberItem is the base, and the list entry's fields below overwrite any it has
            // under the same names.
            base::Value record = *member;
            const std::string itemId = base::getString(entry, "itemId");
            record["shortId"] = itemId;
            record["itemId"] = itemId;
            record["title"] = base::getString(entry, "title");
            record["memberType"] = base::getString(entry, "memberType");
            // Only the first picture is used; an entry with no imageList or an empty one keeps
            // whatever "image" memberItem had.
            if (const base::Value* pictures = base::getArray(entry, "imageList"); pictures && !pictures->empty())
                record["image"] = base::asString((*pictures)[0]);
            record["we_id"] = id;
            record["we_name"] = base::getString(account, "name");
            record["we_headPic"] = base::getString(account, "headPic");
            record["we_desc"] = base::getString(account, "abstract");
            // Each video file object is stamped with the entry's itemId; non-object elements and a
            // non-array "videoFiles" are left as they are.
            if (auto files = record.find("videoFiles"); files != record.end() && files->is_array())
                for (auto& file : *files)
                    if (file.is_object())
                        file["itemId"] = itemId;
            return record;
        }
    }
    return std::nullopt;
}

Reply videoGuid(const Call& call)
{
    // Plain videos.json records win over self-media records with the same guid.
    if (auto index = findVideo(call))
        return Reply::json((*videoList(call))[*index]);
    if (auto record = weMediaVideoRecord(call))
        return Reply::json(*record);
    // An unknown video still gets a success reply, with an empty object rather than a 404.
    return Reply::json(base::Value::object());
}

Reply relatedVideos(const Call& call)
{
    const base::Value* list = videoList(call);
    base::Value related = base::Value::array();
    if (list && !list->empty()) {
        // A missing, zero or negative pageSize falls back to 10.
        int pageSize = static_cast<int>(base::intValue(call.param("pageSize")));
        if (pageSize <= 0)
            pageSize = 10;
        auto self = findVideo(call);
        // Videos are taken in a ring starting just after the asked-for video. For example, with 5
        // videos, the video at index 3 and pageSize 10, the order is 4, 0, 1, 2, with 3 skipped.
        // At most size−1 come back when the video is known.
        size_t start = self ? *self + 1 : 0;
        for (size_t k = 0; k < list->size() && related.size() < static_cast<size_t>(pageSize); ++k) {
            size_t i = (start + k) % list->size();
            // The asked-for video never lists itself; without a match, k runs from index 0 and
            // every video can appear.
            if (self && i == *self)
                continue;
            related.push_back((*list)[i]);
        }
    }
    base::Value reply = base::Value::object();
    reply["guidRelativeVideoInfo"] = std::move(related);
    return Reply::json(reply);
}

Reply suggest(const Call& call)
{
    std::string q = lowerAscii(call.param("q"));
    base::Value out = base::Value::array();
    const base::Value& pool = call.content.get("suggest");
    // An empty query or a suggest.json that is not an array gives an empty list.
    if (!q.empty() && pool.is_array()) {
        for (const auto& phrase : pool) {
            std::string text = base::asString(phrase);
            if (lowerAscii(text).find(q) != std::string::npos)
                out.push_back(text);
            // Matches are taken in file order, case-insensitively for ASCII, and capped at 15.
            if (out.size() >= 15)
                break;
        }
    }
    return Reply::json(out);
}

base::Value searchItem(const base::Value& video)
{
    base::Value item = base::Value::object();
    item["documentid"] = "v_" + base::getString(video, "guid");
    item["title"] = base::getString(video, "title");
    item["posterurl"] = base::getString(video, "image");
    item["stills"] = base::getString(video, "image");
    std::string url;
    if (const auto* files = base::getArray(video, "videoFiles")) {
        // The loop does not stop at the first match, so when several files have useType "mp4500k"
        // the last one's mediaUrl is used. With none, "videurl" is an empty string.
        for (const auto& f : *files) {
            if (base::getString(f, "useType") == "mp4500k")
                url = base::getString(f, "mediaUrl");
        }
    }
    item["videurl"] = url;
    item["duration"] = base::getString(video, "duration");
    item["playTime"] = base::getString(video, "playTime");
    item["date"] = base::getString(video, "createDate");
    item["memberType"] = base::getString(video, "memberType");
    // we_id is read as an integer here although weMediaVideoRecord writes it as a string; the
    // result depends on how base::getInt treats a string.
    item["mediaid"] = base::getInt(video, "we_id");
    item["medianame"] = base::getString(video, "we_name");
    item["mediaHeadPic"] = base::getString(video, "we_headPic");
    return item;
}

Reply search(const Call& call)
{
    std::string q = lowerAscii(call.param("q"));
    int perPage = static_cast<int>(base::intValue(call.param("n")));
    int page = static_cast<int>(base::intValue(call.param("p")));
    // n defaults to 20 when missing or non-positive and is then held between 1 and 100; p below 1
    // becomes 1.
    perPage = std::clamp(perPage <= 0 ? 20 : perPage, 1, 100);
    page = std::max(page, 1);

    std::vector<const base::Value*> found;
    if (const base::Value* list = videoList(call); list && !q.empty()) {
        for (const auto& v : *list) {
            if (lowerAscii(base::getString(v, "title")).find(q) != std::string::npos)
                found.push_back(&v);
        }
    }
    base::Value items = base::Value::array();
    // A page starts at (p−1)·n. For example, with 45 titles found and n=20, p=3 starts at 40 and
    // returns 5 items, and maxPage below is (45+19)/20 = 3. A page past the end returns no items.
    for (size_t i = static_cast<size_t>((page - 1) * perPage);
         i < found.size() && items.size() < static_cast<size_t>(perPage); ++i)
        items.push_back(searchItem(*found[i]));

    base::Value reply = base::Value::object();
    // QTime is a fixed value, not a measured time.
    reply["QTime"] = 3;
    reply["maxPage"] = static_cast<int64_t>((found.size() + perPage - 1) / perPage);
    reply["numFound"] = static_cast<int64_t>(found.size());
    reply["items"] = std::move(items);
    return Reply::json(reply);
}

Reply playCount(const Call& call)
{
    std::string guid = call.param("key");
    if (guid.empty())
        return Reply::json(base::Value::object());
    // The playTime of the matching videos.json record is handed to the server state along with the
    // counter key. For a guid not in videos.json, 0 is passed.
    int64_t start = 0;
    if (const base::Value* list = videoList(call)) {
        for (const auto& v : *list) {
            if (base::getString(v, "guid") == guid)
                start = base::getInt(v, "playTime");
        }
    }
    base::Value reply = base::Value::object();
    // The count is kept in the shared server state under "play:" plus the guid, so it persists
    // across requests, and the reply reports what that call returns.
    reply["browse"] = call.state.add("play:" + guid, start);
    return Reply::json(reply);
}

Reply dns(const Call& call)
{
    base::Value reply = base::Value::object();
    // When the connection's address is unknown, the client address is reported as 127.0.0.1.
    reply["DNS_RESOLVE"] =
        "LocalDNS:127.0.0.1|ClientIP:" + (call.remoteAddr.empty() ? std::string("127.0.0.1") : call.remoteAddr);
    return Reply::json(reply);
}

Reply feedback(const Call&)
{
    base::Value reply = base::Value::object();
    reply["code"] = "1";
    reply["msg"] = "感谢您的反馈";
    return Reply::json(reply);
}

// A media host that hands the client on to another server, as a CDN does: a 302 to the
// given path on 127.0.0.1 at this port (so a probe made through "localhost" ends on
// another host). Only paths on the sandbox itself are offered.
Reply cdnRedirect(const Call& call)
{
    std::string path = call.param("path");
    std::string host = call.request.header("Host");
    size_t colon = host.rfind(':');
    // The path must start with exactly one slash: one starting with "//" would make the Location
    // name another host. A Host without a colon gives no port to reuse, so the request is answered
    // 404.
    if (path.empty() || path.front() != '/' || path.rfind("//", 0) == 0 || colon == std::string::npos)
        return Reply::notFound();
    Reply reply = Reply::text("", "text/plain");
    reply.status = 302;
    reply.headers.emplace_back("Location", "http://127.0.0.1" + host.substr(colon) + path);
    return reply;
}

} // namespace

void addVideoEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/videoGuid", videoGuid);
    e.add(Role::Api, "api/getGuidRelativeVideoList", relatedVideos);
    e.add(Role::Api, "api/suggest", suggest);
    e.add(Role::Api, "api/recommendWord", [](const Call& call) {
        // hotwords.json is sent as it stands; without it the endpoint answers 404 rather than an
        // empty reply.
        return call.content.has("hotwords") ? Reply::json(call.content.get("hotwords")) : Reply::notFound();
    });
    e.add(Role::Api, "api/vapppc", search);
    e.add(Role::PlayCount, "accumulator_ext.php", playCount);
    // The empty path registers the DnsTool role's prefix itself.
    e.add(Role::DnsTool, "", dns);
    e.add(Role::Feedback, "feedback/VClientFeedBack", feedback);
    e.add(Role::Api, "cdn/redirect", cdnRedirect);
}

} // namespace sandbox
