/*
 * Sets up a private app world for each test and gives the tests a way to wait on it. TempHome
 * points the app home at a new temporary folder and puts the old home back when it goes. AppTest's
 * SetUp installs that home, a manual clock and an empty main run loop, and TearDown undoes them.
 * runUntil interleaves short real-time waits, which let other threads deliver their results, with
 * tenth-of-a-second steps of the manual clock.
 */
#include "tests/support/TestEnv.h"

#include "platform/base/AppHome.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempHome::TempHome()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the template must end in those six
    // characters and be a writable buffer; data() gives that since C++17.
    std::string templ = (std::filesystem::temp_directory_path() / "lanyu-test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot make a temporary home");
    m_path = templ;
    // The previous root is saved before setRoot so the destructor can restore it; nested homes
    // unwind in reverse order.
    m_previous = base::AppHome::root();
    base::AppHome::setRoot(m_path);
}

TempHome::~TempHome()
{
    base::AppHome::setRoot(m_previous);
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string sourceDir()
{
    // An empty value counts as unset and falls through to the build default or the working
    // directory.
    if (const char* env = std::getenv("LANYU_SOURCE_DIR"); env && *env)
        return env;
#ifdef LANYU_SOURCE_DIR_DEFAULT
    return LANYU_SOURCE_DIR_DEFAULT;
#else
    return std::filesystem::current_path().string();
#endif
}

void AppTest::SetUp()
{
    home = std::make_unique<TempHome>();
    clock = std::make_shared<base::ManualClock>();
    base::Clock::setCurrent(clock);
    base::RunLoop::main().reset();
    base::RunLoop::main().bindToCurrentThread();
    base::NotificationCenter::defaultCenter().reset();
}

void AppTest::TearDown()
{
    // The loop and the observers are cleared before the clock is uninstalled, and the home goes
    // last, putting the previous root back.
    base::RunLoop::main().reset();
    base::NotificationCenter::defaultCenter().reset();
    base::Clock::setCurrent(nullptr);
    home.reset();
}

void AppTest::advance(double seconds)
{
    base::RunLoop::main().advance(seconds);
}

bool AppTest::waitFor(const std::function<bool()>& pred, double seconds)
{
    return base::RunLoop::main().runUntil(pred, seconds);
}

bool AppTest::runUntil(const std::function<bool()>& pred, double clockSeconds)
{
    return runUntil(pred, clockSeconds, nullptr);
}

bool AppTest::runUntil(const std::function<bool()>& pred, double clockSeconds, const std::function<void()>& settle)
{
    // settle runs before every check, so pred always sees a laid-out, drained state.
    const auto look = [&] {
        if (settle)
            settle();
        return pred();
    };
    // With the default of 10 s this makes roughly 100 clock steps, and each one first waits up to
    // 0.05 s of real time.
    for (double t = 0; t < clockSeconds; t += 0.1) {
        if (waitFor(look, 0.05))
            return true;
        advance(0.1);
        if (settle)
            settle();
    }
    // The loop's last step advances the clock without checking, so one final check covers that
    // step.
    return pred();
}

} // namespace testsupport
