// A video's share address, read from its XML record on the video-XML host.
#include "app/api/CommonNetwork.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

#include "platform/base/Limits.h"
#include "platform/base/Strings.h"
#include "platform/base/UrlCoding.h"
#include "platform/net/Limits.h"

namespace {

constexpr size_t kGuidLength = 36;

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// One path segment from outside text: escaped, and never "." or ".." (which would
// move the request to another folder).
std::string commonNetworkSharePathSegment(const std::string& text)
{
    std::string segment = base::urlEncode(text);
    if (segment == "." || segment == "..")
        return segment == "." ? "%2E" : "%2E%2E";
    return segment;
}

// The attribute's text as written: references to entities the document declares stay
// as "&name;" rather than being expanded (which a few thousand references to a nested
// entity would turn into gigabytes). Character references are already resolved.
std::string attribute(xmlNode* node, const char* name)
{
    xmlAttr* attr = xmlHasProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!attr || attr->type != XML_ATTRIBUTE_NODE)
        return "";
    std::string text;
    for (xmlNode* part = attr->children; part; part = part->next) {
        if (part->type == XML_TEXT_NODE && part->content)
            text += reinterpret_cast<const char*>(part->content);
        else if (part->type == XML_ENTITY_REF_NODE && part->name)
            text += "&" + std::string(reinterpret_cast<const char*>(part->name)) + ";";
    }
    return text;
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

} // namespace

std::optional<base::Value> CommonNetwork::videoRecordFromXml(const std::string& xml)
{
    // Counted before parsing: the parser's checks on one element's attributes grow
    // faster than their number.
    if (xml.empty() || xml.size() > static_cast<size_t>(INT32_MAX) || !base::limits::xmlWithinCounts(xml))
        return base::Value::object();
    // No network, no DTD loading and no entity substitution: a record is plain data.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "record.xml", "UTF-8", options));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // A record that does not parse is unusable (an empty object: the caller gets std::nullopt).
    if (!root)
        return base::Value::object();
    xmlNode* item = nullptr;
    for (xmlNode* child = root->children; child && !item; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(child->name), "item") == 0)
            item = child;
    }
    if (!item)
        return std::nullopt;
    base::Value result = base::Value::object();
    std::string guid = attribute(item, "Guid");
    std::string playerUrl = attribute(item, "PlayerUrl");
    if (guid.empty() || playerUrl.empty())
        return result;
    result["guid"] = guid;
    result["playerUrl"] = playerUrl;
    result["Name"] = attribute(item, "Name");
    return result;
}

void CommonNetwork::requestShareAddressByGuid(const std::string& guid,
                                              std::function<void(std::optional<base::Value>)> block)
{
    if (base::utf16Length(guid) < kGuidLength)
        return;
    std::string lower = lowerAscii(guid);
    std::string path = "video_info_new/" + commonNetworkSharePathSegment(base::utf16Substr(lower, 34, 1)) + "/"
        + commonNetworkSharePathSegment(base::utf16Substr(lower, 34, 2)) + "/" + commonNetworkSharePathSegment(lower)
        + ".xml";

    auto manager = shareInstance()->networkSession();
    manager->responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
    manager->responseSerializer.maxReplyBytes = net::limits::kMaxXmlRecordBytes;
    manager->GET(
        ApiHosts::url(HostRole::VideoXml, path), {},
        [block](const net::Response& response) {
            auto record = videoRecordFromXml(response.body);
            if (!record || !block)
                return;
            if (record->empty())
                block(std::nullopt);
            else
                block(std::move(*record));
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}
