#include "app/model/ModelValues.h"
#include "platform/base/Json.h"

#include <charconv>
#include <cmath>

namespace ModelValues {

// Writes numbers and reply texts the way the models store them.
std::string numberText(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return "";
    double v = *value;
    // Whole values below 9e15 are written without a fraction, so 125.0 gives "125"; anything else
    // uses the shortest to_chars form, so 12.5 gives "12.5".
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

std::string replyText(const base::Value& dict, const char* key, size_t maxBytes)
{
    const base::Value* v = base::find(dict, key);
    if (v && v->is_string())
        return std::string(base::limits::utf8Prefix(v->get_ref<const std::string&>(), maxBytes));
    // Non-string values are converted by asString; a missing key gives "".
    return v ? base::asString(*v) : std::string();
}

} // namespace ModelValues
