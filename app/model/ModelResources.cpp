/*
 * Reads a named property list from the application package, or gives nothing when its path cannot
 * be found.
 */
#include "app/model/ModelResources.h"
#include "platform/base/Json.h"

#include "app/foundation/AppBundle.h"
#include "platform/base/PropertyList.h"

namespace ModelResources {

std::optional<base::Value> propertyList(std::string_view name)
{
    auto path = AppBundle::resourcePath(name, "plist");
    if (!path)
        return std::nullopt;
    return base::PropertyList::readFile(*path);
}

} // namespace ModelResources
