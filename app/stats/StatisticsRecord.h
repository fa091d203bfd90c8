#pragma once

#include <string>
#include <string_view>
#include <vector>

// One statistics record: "<time>#<kind>#k=v$k=v...". Every key of a kind's template is
// written, in the template's order, even when its value is empty. The record's own
// separators ("#", "$", "=", "@", and "%" itself) are percent-escaped inside values, so
// a reader that splits the record and percent-decodes each value gets the value back.
class StatisticsRecord {
public:
    StatisticsRecord(std::string time, std::string kind);

    // A text value, escaped.
    StatisticsRecord& add(std::string_view key, std::string_view value);
    // A value that is already free of the separators (the launch record's location).
    StatisticsRecord& addEscaped(std::string_view key, std::string_view value);
    // Seconds with two decimals ("%.2f").
    StatisticsRecord& addSeconds(std::string_view key, double seconds);

    const std::string& text() const { return m_text; }

    // The value as written into a record. `extra` names further characters to escape
    // (":" for the parts of a value that joins several with ":").
    static std::string escapeValue(std::string_view value, std::string_view extra = "");
    // Several records that travel as one session text.
    static std::string join(const std::vector<std::string>& records);

private:
    std::string m_text;
    bool m_first = true;
};
