/*
 * Converts resume data to and from an XML property list. encode always writes the URL, the file
 * name and the byte count, and adds the validators only when they are not empty. decode reads the
 * same keys, rejects input that is empty or over 1 MiB, and reduces the file name to its last path
 * component.
 */
#include "platform/net/ResumeData.h"
#include "platform/base/Json.h"

#include "platform/base/AppHome.h"
#include "platform/base/PropertyList.h"
#include "platform/base/Value.h"

#include <filesystem>

namespace net {

namespace {

constexpr size_t kMaxBytes = 1 << 20;

std::string safeFileName(const std::string& value)
{
    std::string name = std::filesystem::path(value).filename().string();
    // For example, "/a/b/part" becomes "part". "." and ".." become empty, which decode then
    // rejects.
    if (name == "." || name == "..")
        return {};
    return name;
}

} // namespace

std::string ResumeData::encode() const
{
    base::Value dict = base::Value::object();
    dict[UrlKey] = url;
    dict[TempFileNameKey] = tempFileName;
    dict[BytesReceivedKey] = bytesReceived;
    if (!entityTag.empty())
        dict[EntityTagKey] = entityTag;
    if (!lastModified.empty())
        dict[LastModifiedKey] = lastModified;
    if (auto text = base::PropertyList::serialize(dict))
        return *text;
    // Validators are header text a server chose; one XML cannot carry is left out, as if the
    // server had sent none, rather than losing the whole resume data.
    dict.erase(EntityTagKey);
    dict.erase(LastModifiedKey);
    // If even the dictionary without validators cannot be serialized, the result is an empty
    // string.
    return base::PropertyList::serialize(dict).value_or("");
}

std::optional<ResumeData> ResumeData::decode(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return std::nullopt;
    auto dict = base::PropertyList::parse(bytes);
    if (!dict || !dict->is_object())
        return std::nullopt;
    ResumeData data;
    data.url = base::getString(*dict, UrlKey);
    data.tempFileName = safeFileName(base::getString(*dict, TempFileNameKey));
    data.bytesReceived = base::getInt(*dict, BytesReceivedKey);
    data.entityTag = base::getString(*dict, EntityTagKey);
    data.lastModified = base::getString(*dict, LastModifiedKey);
    // Only an empty URL or file name rejects the data. The validators may be empty, and the byte
    // count is not checked against the file.
    if (data.url.empty() || data.tempFileName.empty())
        return std::nullopt;
    return data;
}

std::string ResumeData::tempFilePath() const
{
    return (std::filesystem::path(base::AppHome::tmp()) / tempFileName).string();
}

} // namespace net
