#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/TimerSource.h"
#include "tests/support/TestEnv.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace base;

namespace {

class TimerSourceTest : public testsupport::AppTest { };

// The source fires at once and then every interval of clock time; its handler runs off the
// main thread, one firing at a time and in order, and stops for good when the source goes.
TEST_F(TimerSourceTest, FiresOnTheClockOffTheMainThreadUntilReleased)
{
    std::mutex mutex;
    std::vector<int> seen;
    std::atomic<bool> onMain{false};
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    auto source = std::make_unique<TimerSource>(0, 1, [&, count = 0]() mutable {
        if (running.fetch_add(1) != 0)
            overlapped = true;
        if (dispatch::isMainThread())
            onMain = true;
        ++count;
        {
            std::lock_guard lock(mutex);
            seen.push_back(count);
        }
        running.fetch_sub(1);
    });
    auto fired = [&] {
        std::lock_guard lock(mutex);
        return seen.size();
    };
    advance(5);
    EXPECT_EQ(source->firings(), 0u); // not started yet
    source->start();
    EXPECT_TRUE(source->isRunning());
    advance(0);
    ASSERT_TRUE(waitFor([&] { return fired() == 1; }));
    advance(59);
    ASSERT_TRUE(waitFor([&] { return fired() == 60; }));
    EXPECT_EQ(source->firings(), 60u);
    {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(overlapped);

    const size_t timers = RunLoop::main().pendingTimers();
    source.reset();
    EXPECT_EQ(RunLoop::main().pendingTimers(), timers - 1);
    advance(30);
    EXPECT_FALSE(waitFor([&] { return fired() > 60; }, 0.2));
}

// Cancelling stops the firings; a cancelled source does not start again.
TEST_F(TimerSourceTest, CancelStops)
{
    std::atomic<int> count{0};
    TimerSource source(2, 1, [&] { ++count; });
    source.start();
    advance(1.5);
    EXPECT_FALSE(waitFor([&] { return count > 0; }, 0.1));
    advance(1);
    ASSERT_TRUE(waitFor([&] { return count == 1; })); // at 2 s
    source.cancel();
    EXPECT_FALSE(source.isRunning());
    source.start();
    advance(10);
    EXPECT_FALSE(waitFor([&] { return count > 1; }, 0.2));
}

} // namespace
