#include "platform/net/ResumeData.h"

#include "platform/base/AppHome.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>

namespace net {

namespace {

std::string xmlEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string nodeText(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    if (content)
        xmlFree(content);
    return text;
}

bool isElement(xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

xmlNode* nextElement(xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

std::string safeFileName(const std::string& value)
{
    std::string name = std::filesystem::path(value).filename().string();
    if (name == "." || name == "..")
        return {};
    return name;
}

} // namespace

std::string ResumeData::encode() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    auto addString = [&](const char* key, const std::string& value) {
        out += "\t<key>" + std::string(key) + "</key>\n\t<string>" + xmlEscape(value) + "</string>\n";
    };
    addString(UrlKey, url);
    addString(TempFileNameKey, tempFileName);
    out += "\t<key>" + std::string(BytesReceivedKey) + "</key>\n\t<integer>" + std::to_string(bytesReceived)
        + "</integer>\n";
    if (!entityTag.empty())
        addString(EntityTagKey, entityTag);
    if (!lastModified.empty())
        addString(LastModifiedKey, lastModified);
    out += "</dict>\n</plist>\n";
    return out;
}

std::optional<ResumeData> ResumeData::decode(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > (1 << 20))
        return std::nullopt;
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "resume.plist", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return std::nullopt;
    ResumeData data;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* dict = isElement(root, "plist") ? nextElement(root->children) : nullptr;
    if (isElement(dict, "dict")) {
        for (xmlNode* key = nextElement(dict->children); key; key = nextElement(key->next)) {
            if (!isElement(key, "key"))
                continue;
            xmlNode* value = nextElement(key->next);
            if (!value)
                break;
            std::string name = nodeText(key);
            std::string text = nodeText(value);
            if (name == UrlKey)
                data.url = text;
            else if (name == TempFileNameKey)
                data.tempFileName = safeFileName(text);
            else if (name == BytesReceivedKey)
                data.bytesReceived = std::strtoll(text.c_str(), nullptr, 10);
            else if (name == EntityTagKey)
                data.entityTag = text;
            else if (name == LastModifiedKey)
                data.lastModified = text;
            key = value;
        }
    }
    xmlFreeDoc(doc);
    if (data.url.empty() || data.tempFileName.empty())
        return std::nullopt;
    return data;
}

std::string ResumeData::tempFilePath() const
{
    return (std::filesystem::path(base::AppHome::tmp()) / tempFileName).string();
}

} // namespace net
