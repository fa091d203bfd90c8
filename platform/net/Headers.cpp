/*
 * Keeps header fields as an ordered list of name and value pairs and finds them by name. set
 * removes every field of that name and then appends, so a replaced field moves to the end, while
 * add appends without removing, so repeated names keep their order. get, has and value all return
 * the first field whose name matches.
 */
#include "platform/net/Headers.h"

#include <algorithm>

namespace net {

Headers::Headers(std::initializer_list<Field> fields)
{
    for (const auto& f : fields)
        set(f.first, f.second);
}

// Only ASCII A to Z are folded to lower case, and other bytes must match exactly. For example
// "Content-Type" matches "content-type".
bool Headers::sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

void Headers::set(std::string_view name, std::string value)
{
    remove(name);
    m_fields.emplace_back(std::string(name), std::move(value));
}

void Headers::add(std::string name, std::string value)
{
    m_fields.emplace_back(std::move(name), std::move(value));
}

void Headers::remove(std::string_view name)
{
    m_fields.erase(
        std::remove_if(m_fields.begin(), m_fields.end(), [&](const Field& f) { return sameName(f.first, name); }),
        m_fields.end());
}

void Headers::extendLast(std::string_view text)
{
    // With no fields the folded text is dropped. Otherwise it joins the last value after one
    // space.
    if (m_fields.empty())
        return;
    m_fields.back().second += " ";
    m_fields.back().second += text;
}

bool Headers::has(std::string_view name) const
{
    return get(name).has_value();
}

std::optional<std::string> Headers::get(std::string_view name) const
{
    for (const auto& f : m_fields)
        if (sameName(f.first, name))
            return f.second;
    return std::nullopt;
}

std::string Headers::value(std::string_view name) const
{
    return get(name).value_or(std::string());
}

} // namespace net
