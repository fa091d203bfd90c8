/*
 * Formats printf-style text into a std::string: first a measuring pass on a va_list copy, then the
 * real write.
 */
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// printf-style text, for the fixed formats the services write ("%02d:%02d", "%.1f万").
__attribute__((format(printf, 1, 2))) inline std::string printfString(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // Adds room for vsnprintf's terminator, cut again afterwards; a zero or negative length
        // leaves "".
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}
