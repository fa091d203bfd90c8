// The idle timer's screen lock on the manual clock, and the telephony's call events.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/Dispatch.h"
#include "platform/services/CallCenter.h"
#include "platform/services/IdleTimer.h"
#include "tests/support/TestEnv.h"

using services::CallCenter;
using services::IdleTimer;

namespace {

// Each test starts and ends with the shared idle timer and the call centre reset, so a lock,
// handler or call left over from one test never reaches the next.
class DeviceStandInsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        IdleTimer::shared().reset();
        CallCenter::reset();
    }
    void TearDown() override
    {
        IdleTimer::shared().reset();
        CallCenter::reset();
        AppTest::TearDown();
    }
};

// With a 10-second period, the touch at 8 seconds moves the lock to 18 seconds: at 16 the screen
// is still open, and at 18.5 it is locked.
TEST_F(DeviceStandInsTest, ScreenLocksAfterAnIdleSpellUnlessTheTimerIsOff)
{
    auto& idle = IdleTimer::shared();
    std::vector<bool> seen;
    idle.setObserver([&](bool locked) { seen.push_back(locked); });
    idle.setIdlePeriod(10);
    advance(8);
    idle.userActivity();
    advance(8);
    EXPECT_FALSE(idle.isScreenLocked()) << "a touch starts the spell again";
    advance(2.5);
    EXPECT_TRUE(idle.isScreenLocked());
    idle.userActivity();
    EXPECT_TRUE(idle.isScreenLocked()) << "only unlocking ends the lock";

    idle.unlock();
    // While the timer is off, even 100 idle seconds bring no lock.
    idle.setIdleTimerDisabled(true);
    advance(100);
    EXPECT_FALSE(idle.isScreenLocked());
    // on again, a whole new spell is due
    idle.setIdleTimerDisabled(false);
    advance(9);
    EXPECT_FALSE(idle.isScreenLocked());
    // The 9 and 1.5 seconds add to 10.5, just past the period counted from re-enabling.
    advance(1.5);
    EXPECT_TRUE(idle.isScreenLocked());
    // The observer hears only lock changes, while the journal also keeps each switch of the
    // disabled flag.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(idle.journal(), (std::vector<std::string>{"locked", "unlocked", "disabled 1", "disabled 0", "locked"}));
}

TEST_F(DeviceStandInsTest, CallEventsReachEveryCentreOffTheMainThread)
{
    auto first = CallCenter::make();
    auto second = CallCenter::make();
    std::atomic<int> onMain{0};
    std::vector<std::string> heard; // written on the telephony queue only
    auto listen = [&](const std::string& who) {
        return [&, who](const CallCenter::Call& call) {
            if (base::dispatch::isMainThread())
                ++onMain;
            heard.push_back(who + " " + call.callID + " " + std::to_string(int(call.state)));
        };
    };
    first->setCallEventHandler(listen("first"));
    second->setCallEventHandler(listen("second"));

    CallCenter::simulateCall("a", CallCenter::CallState::Incoming);
    CallCenter::simulateCall("b", CallCenter::CallState::Dialing);
    CallCenter::simulateCall("a", CallCenter::CallState::Connected);
    // Flushing delivers the queued events before anything is checked.
    CallCenter::flush();
    // The second event for "a" updates its entry rather than adding one, so "a" stays first and is
    // now connected.
    ASSERT_EQ(CallCenter::currentCalls().size(), 2u);
    EXPECT_EQ(CallCenter::currentCalls()[0].state, CallCenter::CallState::Connected);

    // a centre that is gone, or has no handler, hears nothing more
    second.reset();
    CallCenter::simulateCall("a", CallCenter::CallState::Disconnected);
    CallCenter::flush();
    first->setCallEventHandler(nullptr);
    // Nobody hears the disconnect of "b", yet it still leaves the list of current calls.
    CallCenter::simulateCall("b", CallCenter::CallState::Disconnected);
    CallCenter::flush();
    EXPECT_TRUE(CallCenter::currentCalls().empty());
    EXPECT_EQ(onMain, 0);
    // Each event reaches both centres, in the order they were made, before the next event arrives.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"first a 1", "second a 1", "first b 0", "second b 0", "first a 2", "second a 2",
                                        "first a 3"}));
}

} // namespace
