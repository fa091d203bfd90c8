#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Value.h"

// Property lists of the application package (app/resources); paths come from
// AppBundle::resourcePath.
namespace ModelResources {

// The package's property list "<name>.plist", or nothing when it is missing or unreadable.
std::optional<base::Value> propertyList(std::string_view name);

} // namespace ModelResources
