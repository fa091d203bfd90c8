#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// Files of the application package (app/resources), found by name and type.
namespace ModelResources {

// The path of "<name>.<ext>" in the package; the name is a plain file name.
std::string resourcePath(std::string_view name, std::string_view ext);
// The package's property list "<name>.plist", or nothing when it is missing or unreadable.
std::optional<base::Value> propertyList(std::string_view name);

} // namespace ModelResources
