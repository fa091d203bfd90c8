#pragma once

#include <optional>

#include "platform/base/Value.h"

// The numeric value of any value from JSON or the settings.
namespace ObjectNumericValueHack {

// A number is itself; a text is its 64-bit integer value as an unsigned number
// (StringUtil::numericValue); anything else is nothing.
std::optional<base::Value> numericValue(const base::Value& value);

} // namespace ObjectNumericValueHack
