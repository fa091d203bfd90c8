#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace base {

// Appends a line to a journal of calls that keeps only its latest lines: once it holds
// twice `kept`, the oldest `kept` go, so a process that runs for days holds a bounded
// journal while a test still reads every line of its own few calls.
inline void appendToJournal(std::vector<std::string>& journal, std::string line, size_t kept = 256)
{
    if (journal.size() >= 2 * kept)
        journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(kept));
    journal.push_back(std::move(line));
}

} // namespace base
