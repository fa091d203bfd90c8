/*
 * Turns a value into a number: numbers come back unchanged, texts go through
 * StringUtil::numericValue, and every other kind gives nullopt.
 */
#include "app/foundation/ObjectNumericValueHack.h"
#include "platform/base/Json.h"

#include "app/foundation/StringUtil.h"

namespace ObjectNumericValueHack {

std::optional<base::Value> numericValue(const base::Value& value)
{
    if (value.is_number())
        return value;
    if (value.is_string())
        return base::Value(StringUtil::numericValue(value.get<std::string>()));
    return std::nullopt;
}

} // namespace ObjectNumericValueHack
