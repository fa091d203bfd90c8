#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The general pasteboard, for text: what the app copies stays here for the process (the
// host's clipboard is not touched). Every change counts up, as the phone's does.
class Pasteboard {
public:
    static Pasteboard& general();

    // Unset when nothing was copied (or the last copy was cleared).
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    // Several texts at once; string() is the first.
    std::vector<std::string> strings() const;
    void setStrings(std::vector<std::string> texts);
    bool hasStrings() const;
    int64_t changeCount() const;

    // Empty, count back to 0 (between tests).
    void reset();

private:
    Pasteboard() = default;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_strings;
    int64_t m_changes = 0;
};

} // namespace services
