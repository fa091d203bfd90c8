/*
 * Converts XML property lists to and from Value trees. Parsing hands the text to libxml2, then
 * readNode walks the elements recursively. A stray text node, entity reference, unknown tag or
 * excessive depth fails the whole parse. Writing builds the text directly, indenting one tab per
 * depth, and returns nothing at the first value XML cannot carry rather than partial output. Input
 * over kMaxBytes is refused both from memory and from files.
 */
#include "platform/base/PropertyList.h"
#include "platform/base/Json.h"

#include "platform/base/Base64.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Files.h"
#include "platform/base/Limits.h"
#include "platform/base/Strings.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace base {

namespace {

constexpr int kPropertyListMaxDepth = limits::kMaxNestingDepth;
// 64u << 20 is 64 MiB (67,108,864 bytes), the largest input parse and readFile accept.
constexpr size_t kMaxBytes = 64u << 20;

bool isNamed(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool isBlank(const xmlNode* node)
{
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE)
        return true;
    if (node->type != XML_TEXT_NODE)
        return false;
    // Only ASCII whitespace counts as blank; any other character makes the surrounding container
    // invalid.
    for (const xmlChar* p = node->content; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    }
    return true;
}

// The element children of a container; false when anything else (text, entity
// references) stands between them.
bool elementChildren(const xmlNode* node, std::vector<const xmlNode*>& out)
{
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(c);
        else if (!isBlank(c))
            return false;
    }
    return true;
}

// The text of a leaf element; nothing when it holds elements or entity references.
std::optional<std::string> leafText(const xmlNode* node)
{
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next) {
        // Text and CDATA pieces are joined in order, so a value split by a comment reads as one
        // string.
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content)
                text += reinterpret_cast<const char*>(c->content);
        } else if (c->type != XML_COMMENT_NODE && c->type != XML_PI_NODE) {
            // Child elements and other node kinds, such as an unexpanded entity reference, make
            // the leaf unreadable.
            return std::nullopt;
        }
    }
    return text;
}

std::optional<Value> readNode(const xmlNode* node, int depth)
{
    // Depth starts at 0 for the top value, so nesting beyond the limit fails instead of recursing
    // further.
    if (depth > kPropertyListMaxDepth)
        return std::nullopt;
    if (isNamed(node, "dict")) {
        std::vector<const xmlNode*> children;
        // Children must alternate key and value; an odd count means a key without a value.
        if (!elementChildren(node, children) || children.size() % 2 != 0)
            return std::nullopt;
        Value dict = Value::object();
        for (size_t i = 0; i < children.size(); i += 2) {
            if (!isNamed(children[i], "key"))
                return std::nullopt;
            auto key = leafText(children[i]);
            // A key holding elements yields no text and fails the dict. A repeated key keeps the
            // later value.
            auto value = key ? readNode(children[i + 1], depth + 1) : std::nullopt;
            if (!value)
                return std::nullopt;
            dict[*key] = std::move(*value);
        }
        return dict;
    }
    if (isNamed(node, "array")) {
        std::vector<const xmlNode*> children;
        if (!elementChildren(node, children))
            return std::nullopt;
        Value array = Value::array();
        for (const xmlNode* c : children) {
            auto value = readNode(c, depth + 1);
            if (!value)
                return std::nullopt;
            array.push_back(std::move(*value));
        }
        return array;
    }
    if (isNamed(node, "true") || isNamed(node, "false")) {
        std::vector<const xmlNode*> children;
        // true and false must be empty elements; only blank text or comments may sit inside them.
        if (!elementChildren(node, children) || !children.empty())
            return std::nullopt;
        return Value(isNamed(node, "true"));
    }
    auto text = leafText(node);
    if (!text)
        return std::nullopt;
    // String text is kept exactly as written; every other scalar type trims surrounding whitespace
    // first.
    if (isNamed(node, "string"))
        return Value(*text);
    std::string t = trim(*text);
    if (isNamed(node, "integer")) {
        if (t.empty())
            return std::nullopt;
        errno = 0;
        char* end = nullptr;
        // Negative numbers go through strtoll and all others through strtoull, so values above
        // INT64_MAX still parse; for example, 18446744073709551615 becomes an unsigned value.
        if (t[0] == '-') {
            long long v = std::strtoll(t.c_str(), &end, 10);
            // errno catches overflow, and *end rejects trailing characters such as "12abc".
            if (errno || *end)
                return std::nullopt;
            return Value(static_cast<int64_t>(v));
        }
        unsigned long long v = std::strtoull(t.c_str(), &end, 10);
        if (errno || *end)
            return std::nullopt;
        // Values that fit stay signed, so 5 reads as int64; only larger ones become uint64.
        if (v <= static_cast<unsigned long long>(INT64_MAX))
            return Value(static_cast<int64_t>(v));
        return Value(static_cast<uint64_t>(v));
    }
    if (isNamed(node, "real")) {
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // Empty text, trailing characters, "inf", NaN and magnitudes that overflow to infinity are
        // all refused.
        if (t.empty() || *end || !std::isfinite(v))
            return std::nullopt;
        return Value(v);
    }
    if (isNamed(node, "date")) {
        // Only this fixed UTC form is accepted, and the result is stored as a number of seconds.
        auto seconds = parseDate(t, "yyyy-MM-dd'T'HH:mm:ss'Z'", "UTC", "en_US");
        if (!seconds)
            return std::nullopt;
        return Value(*seconds);
    }
    if (isNamed(node, "data")) {
        std::string compact;
        // Whitespace inside the Base64 is dropped and the remainder must decode. The compact
        // Base64 text itself, not the decoded bytes, becomes the value.
        for (char c : *text) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                compact += c;
        }
        if (!base64Decode(compact))
            return std::nullopt;
        return Value(compact);
    }
    // Any other element name, such as an unknown tag, fails the parse.
    return std::nullopt;
}

bool xmlSafe(const std::string& text)
{
    if (!isValidUtf8(text))
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Control characters other than tab, newline and carriage return cannot appear in XML 1.0,
        // even escaped.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        // U+FFFE and U+FFFF are not XML characters
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF
            && (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
            return false;
    }
    return true;
}

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break; // a raw CR would read back as a line feed
        default: out += c;
        }
    }
}

bool writeNode(std::string& out, const Value& v, int depth)
{
    if (depth > kPropertyListMaxDepth)
        return false;
    // One tab per depth level; a container's children are written at depth + 1.
    std::string indent(static_cast<size_t>(depth), '\t');
    out += indent;
    switch (v.type()) {
    case Value::value_t::object:
        // An empty container uses the self-closing form, which readNode accepts back because
        // elementChildren finds no children.
        if (v.empty()) {
            out += "<dict/>\n";
            return true;
        }
        out += "<dict>\n";
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Keys face the same check as strings; one unwritable key fails the whole
            // serialization.
            if (!xmlSafe(it.key()))
                return false;
            out += indent + "\t<key>";
            appendEscaped(out, it.key());
            out += "</key>\n";
            if (!writeNode(out, it.value(), depth + 1))
                return false;
        }
        out += indent + "</dict>\n";
        return true;
    case Value::value_t::array:
        if (v.empty()) {
            out += "<array/>\n";
            return true;
        }
        out += "<array>\n";
        for (const auto& e : v) {
            if (!writeNode(out, e, depth + 1))
                return false;
        }
        out += indent + "</array>\n";
        return true;
    case Value::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        if (!xmlSafe(s))
            return false;
        out += "<string>";
        appendEscaped(out, s);
        out += "</string>\n";
        return true;
    }
    case Value::value_t::boolean: out += v.get<bool>() ? "<true/>\n" : "<false/>\n"; return true;
    case Value::value_t::number_integer:
        // Signed and unsigned integers both become plain decimal text; parsing restores the
        // unsigned type only above INT64_MAX.
        out += "<integer>" + std::to_string(v.get<int64_t>()) + "</integer>\n";
        return true;
    case Value::value_t::number_unsigned:
        out += "<integer>" + std::to_string(v.get<uint64_t>()) + "</integer>\n";
        return true;
    case Value::value_t::number_float: {
        double d = v.get<double>();
        if (!std::isfinite(d))
            return false;
        char buf[40];
        // %.17g gives enough significant digits for strtod to read back the same double.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        out += std::string("<real>") + buf + "</real>\n";
        return true;
    }
    case Value::value_t::binary: {
        // Binary values are written as Base64 data but read back as their Base64 string.
        const auto& bytes = v.get_binary();
        out += "<data>" + base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
            + "</data>\n";
        return true;
    }
    // Null and any other type cannot be written, so serialize returns nothing.
    default: return false;
    }
}

} // namespace

std::optional<Value> PropertyList::parse(std::string_view xml)
{
    // The size check happens before libxml2 sees the text and also keeps the int cast in range.
    if (xml.empty() || xml.size() > kMaxBytes)
        return std::nullopt;
    // No XML_PARSE_NOENT (entities stay unexpanded and are refused below), no DTD loading, no network.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return std::nullopt;
    std::optional<Value> result;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // A plist root must hold exactly one value element; a document with any other root element is
    // read as that value directly.
    if (root && isNamed(root, "plist")) {
        std::vector<const xmlNode*> children;
        if (elementChildren(root, children) && children.size() == 1)
            result = readNode(children[0], 0);
    } else if (root) {
        result = readNode(root, 0);
    }
    xmlFreeDoc(doc);
    return result;
}

std::optional<Value> PropertyList::readFile(const std::string& path)
{
    auto data = fs::readFile(path, kMaxBytes);
    if (!data)
        return std::nullopt;
    return parse(*data);
}

std::optional<std::string> PropertyList::serialize(const Value& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!writeNode(out, value, 0))
        return std::nullopt;
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeFile(const std::string& path, const Value& value)
{
    auto text = serialize(value);
    // If serialization fails the write is skipped, so the existing file is left as it was.
    return text && fs::writeFileAtomic(path, *text);
}

} // namespace base
