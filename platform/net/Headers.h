#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// HTTP header fields in order; names compare without regard to case.
class Headers {
public:
    using Field = std::pair<std::string, std::string>;

    Headers() = default;
    Headers(std::initializer_list<Field> fields);

    // Replaces every field of that name.
    void set(std::string_view name, std::string value);
    void add(std::string name, std::string value);
    void remove(std::string_view name);
    // Continues the value of the last field (a folded header line).
    void extendLast(std::string_view text);
    bool has(std::string_view name) const;
    std::optional<std::string> get(std::string_view name) const;
    // The value, or "" when missing.
    std::string value(std::string_view name) const;

    const std::vector<Field>& fields() const { return m_fields; }
    bool empty() const { return m_fields.empty(); }
    void clear() { m_fields.clear(); }

    static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> m_fields;
};

} // namespace net
