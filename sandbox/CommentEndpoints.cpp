// Comments and the video XML record.
// The newest comments come from comment_newest.json, a page at a time; the XML records are made from
// videoxml_records.json ({"records": [{"Guid", "Name", "PlayerUrl"}]}).
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include "platform/base/Digest.h"
#include "platform/base/UrlCoding.h"

#include <algorithm>
#include <cstdlib>

namespace sandbox {

namespace {

// The key the comment service shares with the client: configuration both read (never
// built in). Without it no sign is accepted.
std::string commentSignKey()
{
    if (const char* key = std::getenv("LANYU_COMMENT_SIGN_KEY"); key && *key)
        return key;
    return {};
}

bool signMatches(const std::string& sign, const std::string& name, const std::string& guid)
{
    const std::string key = commentSignKey();
    if (key.empty() || sign.empty())
        return false;
    return sign == base::md5Hex(base::urlEncode(key + name + guid)).substr(2, 6);
}

// A positive page number or size from a query value, else the fallback.
long commentPageNumber(const std::string& text, long fallback, long limit)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    long value = std::stol(text);
    return value < 1 ? fallback : std::min(value, limit);
}

// The newest comments of a video, a page at a time ("p" from 1, "pagesize" up to 50), with
// the total count of the list in every reply.
Reply newest(const Call& call)
{
    if (call.param("docUrl").empty())
        return Reply::json(base::Value::object());
    base::Value reply = call.content.get("comment_newest");
    const base::Value* all = nullptr;
    if (const base::Value* comments = base::getObject(reply, "comments"))
        all = base::getArray(*comments, "newest");
    if (!all)
        return Reply::json(reply);
    const long page = commentPageNumber(call.param("p"), 1, 100000);
    const long size = commentPageNumber(call.param("pagesize"), 10, 50);
    base::Value slice = base::Value::array();
    const size_t from = static_cast<size_t>((page - 1) * size);
    for (size_t i = from; i < all->size() && i < from + static_cast<size_t>(size); ++i)
        slice.push_back((*all)[i]);
    reply["count"] = std::to_string(all->size());
    reply["comments"]["newest"] = std::move(slice);
    return Reply::json(reply);
}

// The publisher's rules for comments, opened from the comment sheet.
Reply commentRules(const Call&)
{
    return Reply::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>文明守则</title></head><body>"
                       "<h3>文明上网，遵守“七条底线”</h3><ol><li>法律法规底线</li><li>社会主义制度底线</li>"
                       "<li>国家利益底线</li><li>公民合法权益底线</li><li>社会公共秩序底线</li>"
                       "<li>道德风尚底线</li><li>信息真实性底线</li></ol></body></html>",
                       "text/html; charset=utf-8");
}

Reply vote(const Call& call)
{
    // The service answers with the bare text "1" when the praise counts.
    bool ok = !call.param("cmtId").empty() && !call.param("docUrl").empty();
    return Reply::text(ok ? "1" : "0", "text/html; charset=utf-8");
}

Reply post(const Call& call)
{
    base::Value reply = base::Value::object();
    const std::string guid = call.param("docUrl");
    const std::string name = call.param("docName");
    const std::string sign = call.param("skey");
    if (guid.empty() || name.empty() || !signMatches(sign, name, guid)) {
        reply["code"] = 0;
        reply["message"] = "签名校验失败";
        return Reply::json(reply);
    }
    if (call.param("content").empty()) {
        reply["code"] = 0;
        reply["message"] = "评论内容不能为空";
        return Reply::json(reply);
    }
    reply["code"] = "1";
    reply["message"] = "发表成功";
    return Reply::json(reply);
}

std::string xmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// video_info_new/{c}/{cc}/{guid}.xml: the folders are the guid's 35th character and its
// 35th and 36th characters.
Reply videoRecord(const Call& call)
{
    std::string file = call.vars.at("file");
    const std::string suffix = ".xml";
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return Reply::notFound();
    std::string guid = file.substr(0, file.size() - suffix.size());
    if (guid.size() < 36 || call.vars.at("c") != guid.substr(34, 1) || call.vars.at("cc") != guid.substr(34, 2))
        return Reply::notFound();
    const base::Value* records = base::getArray(call.content.get("videoxml_records"), "records");
    if (!records)
        return Reply::notFound();
    for (const auto& record : *records) {
        if (base::getString(record, "Guid") != guid)
            continue;
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<videos>\n  <item Guid=\"" + xmlEscape(guid)
            + "\" Name=\"" + xmlEscape(base::getString(record, "Name")) + "\" PlayerUrl=\""
            + xmlEscape(base::getString(record, "PlayerUrl")) + "\"/>\n</videos>\n";
        return Reply::text(xml, "text/xml; charset=utf-8");
    }
    return Reply::notFound();
}

} // namespace

void addCommentEndpoints(Endpoints& e)
{
    e.add(Role::Comment, "geti", newest);
    e.add(Role::Comment, "vote", vote);
    e.add(Role::Comment, "wappost", post);
    e.add(Role::Comment, "rules", commentRules);
    e.add(Role::VideoXml, "video_info_new/{c}/{cc}/{file}", videoRecord);
}

} // namespace sandbox
