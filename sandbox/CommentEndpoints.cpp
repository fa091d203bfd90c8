// Comments and the video XML record.
// The newest comments come from comment_newest.json; the XML records are made from
// videoxml_records.json ({"records": [{"Guid", "Name", "PlayerUrl"}]}).
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include "platform/base/Digest.h"
#include "platform/base/UrlCoding.h"

#include <cstdlib>

namespace sandbox {

namespace {

// The key the comment service shares with the client (its configuration; the client keeps
// the same value as its default setting).
std::string commentSignKey()
{
    if (const char* key = std::getenv("LANYU_COMMENT_SIGN_KEY"); key && *key)
        return key;
    return "Ly7c0Mt8";
}

std::string expectedSign(const std::string& name, const std::string& guid)
{
    return base::md5Hex(base::urlEncode(commentSignKey() + name + guid)).substr(2, 6);
}

Reply newest(const Call& call)
{
    if (call.param("docUrl").empty())
        return Reply::json(base::Value::object());
    return Reply::json(call.content.get("comment_newest"));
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
    if (guid.empty() || name.empty() || sign != expectedSign(name, guid)) {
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
    e.add(Role::VideoXml, "video_info_new/{c}/{cc}/{file}", videoRecord);
}

} // namespace sandbox
