#include "app/model/FMResourceInfo.h"

#include "platform/base/Strings.h"

using store::AttributeType;

namespace {

// The extension of an address's last path component ("" when it has none).
std::string pathExtension(const std::string& path)
{
    std::string_view last = path;
    if (auto slash = last.rfind('/'); slash != std::string_view::npos)
        last = last.substr(slash + 1);
    auto dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}

} // namespace

store::EntityDescription FMResourceInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMResourceInfo.def"
    // The files are attached by the resource save from the reply's "audiolist".
    e.toMany("audiolistArray", "FMFileInfo", "fmResourceInfo");
    // The card or banner that shows the resource.
    e.toOne("bodyFMInfo", "FMRecommendBody", "bodyResourceList");
    e.toOne("headerFMInfo", "FMRecommendHeader", "headerResourceInfo");
    e.objectClass<FMResourceInfo>();
    return e;
}

std::optional<std::string> FMResourceInfo::getAudioPlayUrl() const
{
    for (const auto& file : audiolistArray())
        if (base::toLower(pathExtension(file->filePath())) == "mp3")
            return file->filePath();
    return std::nullopt;
}

std::shared_ptr<FMFileInfo> FMResourceInfo::getMP3FMFileInfo() const
{
    for (const auto& file : audiolistArray())
        if (pathExtension(file->filePath()) == "mp3")
            return file;
    return nullptr;
}
