/*
 * Validity checks for server texts, one overload for each way a text may arrive; each needs a
 * present, non-empty text.
 */
#include "app/foundation/StringVQValid.h"
#include "platform/base/Json.h"

namespace StringVQValid {

bool isNull(const base::Value& value)
{
    return value.is_null();
}

bool isEmptyString(std::string_view text)
{
    return text.empty();
}

bool isValid(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

bool isValid(const std::string& text)
{
    return !text.empty();
}

bool isValid(const char* text)
{
    return text && *text;
}

bool isValid(const base::Value& value)
{
    // A number or other non-text value is invalid even when present.
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

} // namespace StringVQValid
