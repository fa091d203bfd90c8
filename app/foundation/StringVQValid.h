#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// The test made before a server text is used.
namespace StringVQValid {

// The null value of a reply.
bool isNull(const base::Value& value);
bool isEmptyString(std::string_view text);
// Neither missing, nor the null value, nor empty.
bool isValid(const std::optional<std::string>& text);
bool isValid(const std::string& text);
bool isValid(const char* text);
bool isValid(const base::Value& value);

} // namespace StringVQValid
