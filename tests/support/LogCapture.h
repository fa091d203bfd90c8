#pragma once

#include "platform/base/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Collects every log line, debug lines included, from construction until destruction,
// then gives the console back. One at a time (the sink is process-wide).
class LogCapture {
public:
    LogCapture()
    {
        std::lock_guard lock(mutex());
        store().clear();
        base::setLogLevel(base::LogLevel::Debug);
        base::setLogSink(&collect);
    }
    ~LogCapture()
    {
        base::setLogSink(nullptr);
        base::setLogLevel(base::LogLevel::Info);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex());
        return store();
    }

private:
    static void collect(base::LogLevel, std::string_view line)
    {
        std::lock_guard lock(mutex());
        store().emplace_back(line);
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};

} // namespace testsupport
