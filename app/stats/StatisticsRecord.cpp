/*
 * Builds record text by appending to one string. The constructor writes the "<time>#<kind>#"
 * header, each add call appends one key=value pair, and join places finished records one after
 * another. Only values are escaped: keys and the header's time and kind go in as given.
 */
#include "app/stats/StatisticsRecord.h"

#include <cstdio>

namespace {

// Every value passes through escapeValue against this set.
constexpr std::string_view kSeparators = "%#$@=";

} // namespace

StatisticsRecord::StatisticsRecord(std::string time, std::string kind)
    : m_text(std::move(time))
{
    m_text += "#";
    m_text += kind;
    m_text += "#";
}

StatisticsRecord& StatisticsRecord::add(std::string_view key, std::string_view value)
{
    return addEscaped(key, escapeValue(value));
}

StatisticsRecord& StatisticsRecord::addEscaped(std::string_view key, std::string_view value)
{
    // "$" goes only between pairs. For example, the record ("t","v") with add("a","1") and
    // add("b","") reads "t#v#a=1$b=", and a record with no pairs ends at the second "#".
    if (!m_first)
        m_text += "$";
    m_first = false;
    m_text += key;
    m_text += "=";
    m_text += value;
    return *this;
}

StatisticsRecord& StatisticsRecord::addSeconds(std::string_view key, double seconds)
{
    char buffer[64];
    // For example, 3.14159 gives "3.14". The text is made of digits, "-" and ".", so it skips
    // escaping.
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return addEscaped(key, buffer);
}

std::string StatisticsRecord::escapeValue(std::string_view value, std::string_view extra)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (kSeparators.find(c) != std::string_view::npos || extra.find(c) != std::string_view::npos) {
            out += '%';
            // High nibble, then low nibble: '#' (0x23) becomes "%23" and '%' becomes "%25".
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string StatisticsRecord::join(const std::vector<std::string>& records)
{
    std::string out;
    for (size_t i = 0; i < records.size(); ++i) {
        // An empty list gives "", and a single record is returned unchanged.
        if (i > 0)
            out += "@";
        out += records[i];
    }
    return out;
}
