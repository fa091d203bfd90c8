#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace base {

// Where every part of the system gets its time. The app runs on the real clock;
// tests install a ManualClock and move it with RunLoop::advance.
class Clock {
public:
    virtual ~Clock();
    // Wall time in seconds since 1970.
    virtual double now() const = 0;
    // Monotonic seconds, for intervals and timers.
    virtual double monotonic() const = 0;
    // IANA time zone name ("Asia/Shanghai") and locale ("zh_CN").
    virtual std::string timeZone() const;
    virtual std::string locale() const;
    virtual bool isManual() const { return false; }

    int64_t nowMillis() const;

    // The process-wide clock; the real clock unless a test installed another.
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
public:
    double now() const override;
    double monotonic() const override;
    std::string timeZone() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double wallStart = 1.7e9, std::string zone = "Asia/Shanghai", std::string locale = "zh_CN");
    double now() const override;
    double monotonic() const override;
    std::string timeZone() const override;
    std::string locale() const override;
    bool isManual() const override { return true; }

    // Moves wall and monotonic time forward together.
    void advance(double seconds);
    // Sets the wall time alone (monotonic time never goes back).
    void setNow(double wallSeconds);
    void setTimeZone(std::string zone);
    void setLocale(std::string locale);

private:
    mutable std::mutex m_mutex;
    double m_wall;
    double m_mono = 1000.0;
    std::string m_zone;
    std::string m_locale;
};

} // namespace base
