/*
 * Keeps the copied texts in memory behind one mutex. Every setter goes through setStrings, which
 * replaces the whole list and raises the change count, and string() reads the first entry of that
 * list.
 */
#include "platform/services/Pasteboard.h"

namespace services {

Pasteboard& Pasteboard::general()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static Pasteboard* board = new Pasteboard();
    return *board;
}

std::optional<std::string> Pasteboard::string() const
{
    std::lock_guard lock(m_mutex);
    if (m_strings.empty())
        return std::nullopt;
    return m_strings.front();
}

void Pasteboard::setString(const std::string& text)
{
    setStrings({text});
}

std::vector<std::string> Pasteboard::strings() const
{
    std::lock_guard lock(m_mutex);
    return m_strings;
}

void Pasteboard::setStrings(std::vector<std::string> texts)
{
    std::lock_guard lock(m_mutex);
    m_strings = std::move(texts);
    // Counts every write, even of the same text or of an empty list, so calling setString("a")
    // twice moves the count from 0 to 2.
    ++m_changes;
}

bool Pasteboard::hasStrings() const
{
    std::lock_guard lock(m_mutex);
    return !m_strings.empty();
}

int64_t Pasteboard::changeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

void Pasteboard::reset()
{
    std::lock_guard lock(m_mutex);
    m_strings.clear();
    m_changes = 0;
}

} // namespace services
