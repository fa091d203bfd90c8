#include "app/foundation/AppBundle.h"

#include "platform/base/Files.h"
#include "platform/ui/gfx/Image.h"

namespace AppBundle {

std::string bundleIdentifier()
{
    return "cn.lanyu.video";
}

std::string shortVersion()
{
    return "7.3.0";
}

std::optional<std::string> resourcePath(std::string_view name, std::string_view ext)
{
    std::string file = std::string(name) + "." + std::string(ext);
    if (name.empty() || !base::fs::isPlainFileName(file))
        return std::nullopt;
    // The same package folder the named artwork is found in.
    return base::fs::confinedPath(ui::Image::resourceRoot(), file);
}

} // namespace AppBundle
