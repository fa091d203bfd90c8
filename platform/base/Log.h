#pragma once

#include <string>
#include <string_view>

namespace base {

// Console log. Secrets (passwords, codes, tokens, signatures) never go through here.
enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m)
{
    log(LogLevel::Info, m);
}
inline void logWarning(std::string_view m)
{
    log(LogLevel::Warning, m);
}
inline void logError(std::string_view m)
{
    log(LogLevel::Error, m);
}
inline void logDebug(std::string_view m)
{
    log(LogLevel::Debug, m);
}

// Lowest level written (default Info; LANYU_LOG=debug|info|warning|error|off).
void setLogLevel(LogLevel level);
// Tests capture lines here instead of the console; an empty sink restores it.
void setLogSink(void (*sink)(LogLevel, std::string_view));

} // namespace base
