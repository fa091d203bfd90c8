#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Clock.h"

namespace testsupport {

// A fresh app home in a temporary folder, removed at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

// The source tree (for fixtures kept in the repository).
std::string sourceDir();

// Base fixture for tests of anything that runs on the main loop: a fresh home,
// a manual clock (2023-11-14 22:13:20 UTC, Asia/Shanghai) installed as the current
// clock, an empty run loop bound to the test thread, and no notification observers.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves the manual clock, running what falls due.
    void advance(double seconds);
    // Waits (real time) for background work to hand results to the main loop.
    bool waitFor(const std::function<bool()>& pred, double seconds = 10.0);
    // Moves the clock in steps of a tenth of a second, up to `clockSeconds`, while work on
    // other threads (the network, decoders) goes on in real time; true once `pred` holds.
    bool runUntil(const std::function<bool()>& pred, double clockSeconds = 10.0);
    // The same wait for screens: `settle` (a headless host's, which runs what is posted and
    // lays out its windows) runs before each look at `pred` and after each step of the clock.
    bool runUntil(const std::function<bool()>& pred, double clockSeconds, const std::function<void()>& settle);

    std::unique_ptr<TempHome> home;
    std::shared_ptr<base::ManualClock> clock;
};

} // namespace testsupport
