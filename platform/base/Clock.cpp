/*
 * Holds the process-wide clock in a mutex-guarded shared_ptr that starts as a RealClock on first
 * ask. RealClock reads the system and steady clocks and looks for the zone in TZ, then
 * /etc/localtime, then /etc/timezone. ManualClock keeps its times, zone and locale under its own
 * mutex and moves only when told.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace base {

namespace {
std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
} // namespace

Clock::~Clock() = default;

std::string Clock::timeZone() const
{
    // These are the defaults for clocks that do not override them; RealClock overrides only the
    // zone, so its locale is always "zh_CN".
    return "Asia/Shanghai";
}

std::string Clock::locale() const
{
    return "zh_CN";
}

int64_t Clock::nowMillis() const
{
    // Truncates toward zero: 1.2345 s gives 1234 ms.
    return static_cast<int64_t>(now() * 1000.0);
}

std::shared_ptr<Clock> Clock::currentShared()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (!g_clock)
        g_clock = std::make_shared<RealClock>();
    return g_clock;
}

Clock& Clock::current()
{
    // The shared pointer keeps the clock alive; a test swaps clocks only between runs.
    return *currentShared();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // A null clock puts a fresh RealClock back, so current() never dereferences an empty pointer.
    g_clock = clock ? std::move(clock) : std::make_shared<RealClock>();
}

double RealClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double RealClock::monotonic() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string RealClock::timeZone() const
{
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        return *tz == ':' ? std::string(tz + 1) : std::string(tz);
    char buf[512];
    ssize_t n = readlink("/etc/localtime", buf, sizeof buf - 1);
    if (n > 0) {
        std::string link(buf, static_cast<size_t>(n));
        auto pos = link.find("zoneinfo/");
        if (pos != std::string::npos)
            return link.substr(pos + 9);
    }
    std::ifstream f("/etc/timezone");
    std::string zone;
    if (f && std::getline(f, zone) && !zone.empty())
        return zone;
    return "UTC";
}

ManualClock::ManualClock(double wallStart, std::string zone, std::string locale)
    : m_wall(wallStart)
    , m_zone(std::move(zone))
    , m_locale(std::move(locale))
{
}

double ManualClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wall;
}

double ManualClock::monotonic() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mono;
}

std::string ManualClock::timeZone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_zone;
}

std::string ManualClock::locale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locale;
}

void ManualClock::advance(double seconds)
{
    // Zero and negative steps are ignored, so advance never moves either time back.
    if (seconds <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall += seconds;
    m_mono += seconds;
}

void ManualClock::setNow(double wallSeconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Monotonic time stays put, so intervals measured across a wall jump are unaffected.
    m_wall = wallSeconds;
}

void ManualClock::setTimeZone(std::string zone)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zone = std::move(zone);
}

void ManualClock::setLocale(std::string locale)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_locale = std::move(locale);
}

} // namespace base
