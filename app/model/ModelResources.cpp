#include "app/model/ModelResources.h"

#include "platform/base/Files.h"
#include "platform/base/PropertyList.h"
#include "platform/ui/Image.h"

namespace ModelResources {

std::string resourcePath(std::string_view name, std::string_view ext)
{
    // The same package folder the named artwork comes from.
    std::string file = std::string(name) + "." + std::string(ext);
    return base::fs::join(ui::Image::resourceRoot(), file);
}

std::optional<base::Value> propertyList(std::string_view name)
{
    std::string file = std::string(name) + ".plist";
    if (!base::fs::isPlainFileName(file))
        return std::nullopt;
    return base::PropertyList::readFile(resourcePath(name, "plist"));
}

} // namespace ModelResources
