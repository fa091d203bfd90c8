/*
 * Drives the main run loop, timers, dispatch queues and the notification center under the
 * harness's manual clock, where advance moves time and runs whatever falls due. The tests pin the
 * firing order of timers and delayed blocks, and invalidation both from outside and from within a
 * callback. They check that group notifications land on the main thread, that a serial queue keeps
 * order, and how observers filter by name and object and are removed. An installed pump must run
 * after the loop's own work and wake on a post from another thread. A last test covers the
 * forgiving JSON getters.
 */
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "tests/support/TestEnv.h"

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace base;

namespace {

class RunLoopTest : public testsupport::AppTest { };

TEST_F(RunLoopTest, TimersAndDelayedRunsFireInDueOrderUnderTheManualClock)
{
    std::vector<std::string> order;
    dispatch::after(2.0, [&] { order.push_back("after2"); });
    dispatch::after(0.5, [&] { order.push_back("after0.5"); });
    auto repeating = Timer::scheduled(1.0, true, [&](Timer&) {
        // Timers here are scheduled at clock time 1000, so subtracting it gives whole seconds.
        // Firings at 1001 and 1002 print tick@1 and tick@2.
        order.push_back("tick@" + std::to_string(static_cast<int>(clock->monotonic() - 1000)));
    });
    dispatch::after(2.0, [&] { order.push_back("after2-second"); });
    dispatch::main([&] { order.push_back("posted"); });

    // Advancing 2.5 s runs the posted task first, then everything due in time order: 0.5, the tick
    // at 1, and both 2.0 blocks in the order they were scheduled. The tick at 2 follows them
    // because its next firing was scheduled only after the tick at 1. Invalidating before the next
    // advance stops the tick due at 3.
    advance(2.5);
    repeating->invalidate();
    advance(5);

    std::vector<std::string> expected{"posted", "after0.5", "tick@1", "after2", "after2-second", "tick@2"};
    EXPECT_EQ(order, expected);
    // Once the repeating timer is invalidated and the delayed blocks have run, no timer may stay
    // queued.
    EXPECT_EQ(RunLoop::main().pendingTimers(), 0u);
}

TEST_F(RunLoopTest, OneShotTimerInvalidatesItselfAndCanBeCancelledBeforeFiring)
{
    int fired = 0;
    auto once = Timer::scheduled(1, false, [&](Timer&) { ++fired; });
    auto cancelled = Timer::scheduled(1, false, [&](Timer&) { fired += 100; });
    // Invalidating before the clock moves means the +100 callback never runs, so fired counts only
    // the one-shot timer.
    cancelled->invalidate();
    advance(3);
    EXPECT_EQ(fired, 1);
    // A one-shot timer marks itself invalid after it fires.
    EXPECT_FALSE(once->isValid());
}

TEST_F(RunLoopTest, TimerInvalidatedFromItsOwnCallbackStops)
{
    int ticks = 0;
    Timer::scheduled(0.1, true, [&](Timer& t) {
        if (++ticks == 3)
            t.invalidate();
    });
    // Ten seconds at 0.1 s leave room for about 100 ticks. Exactly 3 shows that invalidate from
    // within the callback stops any further firing.
    advance(10);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RunLoopTest, BackgroundResultsArriveOnTheMainThread)
{
    std::atomic<bool> onMain{false};
    bool done = false;
    DispatchGroup group;
    // Four background blocks each leave the group once. notify runs its block only after all four
    // have left, and that block records whether it ran on the main thread.
    for (int i = 0; i < 4; ++i) {
        group.enter();
        dispatch::global([&] { group.leave(); });
    }
    group.notify([&] {
        onMain = dispatch::isMainThread();
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(onMain);
}

TEST_F(RunLoopTest, SerialQueueRunsInOrder)
{
    std::vector<int> seen;
    {
        SerialQueue q("test");
        for (int i = 0; i < 50; ++i)
            q.async([&, i] { seen.push_back(i); });
        // sync with an empty block returns only after every earlier async block has run. The 50
        // results are therefore complete before the queue is destroyed and seen is read.
        q.sync([] {});
    }
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST_F(RunLoopTest, NotificationsFilterByNameAndObject)
{
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    auto& nc = NotificationCenter::defaultCenter();
    int any = 0, fromA = 0, other = 0;
    int owner = 0;
    // Both observers share the owner pointer, so a single removeObserver(&owner) drops them
    // together. The nullptr object matches posts from any object, while a matches only posts whose
    // object is a.
    nc.addObserver(&owner, "Changed", nullptr, [&](const Notification&) { ++any; });
    nc.addObserver(&owner, "Changed", a, [&](const Notification& n) {
        ++fromA;
        EXPECT_EQ(getInt(n.userInfo, "n"), 7);
    });
    // The name-only form returns a token that removes just this observer.
    uint64_t token = nc.addObserver("Other", [&](const Notification&) { ++other; });

    nc.post("Changed", a, Value{{"n", 7}});
    nc.post("Changed", b, Value{{"n", 7}});
    nc.post("Other");
    nc.removeObserver(token);
    nc.post("Other");
    nc.removeObserver(&owner);
    nc.post("Changed", a);

    // any counts the Changed posts from a and from b, and the post after removal adds nothing.
    // fromA sees only the first post, and other sees only the Other post sent before removal.
    EXPECT_EQ(any, 2);
    EXPECT_EQ(fromA, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(RunLoopTest, ObserverRemovedDuringDeliveryIsNotCalled)
{
    auto& nc = NotificationCenter::defaultCenter();
    uint64_t second = 0;
    int calls = 0;
    nc.addObserver("N", [&](const Notification&) {
        ++calls;
        // The first observer removes the second during delivery of the same post. calls ending at
        // 1 shows the second is skipped, even though it was registered when the post began.
        nc.removeObserver(second);
    });
    second = nc.addObserver("N", [&](const Notification&) { calls += 100; });
    nc.post("N");
    EXPECT_EQ(calls, 1);
}

// A second event loop on the main thread: it gets its turn after the loop's own work, and a
// task posted from another thread while the loop waits inside it wakes it.
TEST_F(RunLoopTest, AnInstalledPumpRunsAfterTheLoopsWorkAndIsWokenByPosts)
{
    // The fake pump records each dispatch in order. Its wait is a condition-variable wait that
    // ends on wakeUp or at the timeout, and a negative timeout stands for 10 s.
    struct FakePump : RunLoop::Pump {
        std::mutex mutex;
        std::condition_variable cond;
        bool woken = false;
        int dispatches = 0;
        int waits = 0;
        std::vector<std::string>* order = nullptr;
        void dispatch() override
        {
            ++dispatches;
            order->push_back("pump");
        }
        void wait(double seconds) override
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++waits;
            auto limit = std::chrono::duration<double>(seconds < 0 ? 10 : seconds);
            cond.wait_for(lock, limit, [&] { return woken; });
            // Clearing the flag after each wait makes the next wait block again until another
            // wakeUp arrives.
            woken = false;
        }
        void wakeUp() override
        {
            std::lock_guard<std::mutex> lock(mutex);
            woken = true;
            cond.notify_all();
        }
    };
    std::vector<std::string> order;
    auto pump = std::make_shared<FakePump>();
    pump->order = &order;
    auto& loop = RunLoop::main();
    loop.setPump(pump);
    dispatch::main([&] { order.push_back("task"); });
    // drain runs the posted task and only then gives the pump its turn, hence task before pump.
    loop.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "pump"}));

    std::atomic<bool> ran{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dispatch::main([&] { ran = true; });
    });
    auto start = std::chrono::steady_clock::now();
    // A task posted from another thread after 50 ms must wake the pump's wait. The 2 s bound on
    // elapsed time shows runUntil did not sit out a full wait.
    EXPECT_TRUE(loop.runUntil([&] { return ran.load(); }, 5));
    poster.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_GE(pump->waits, 1);
    // Removing the pump returns the main loop to its plain form for later tests.
    loop.setPump(nullptr);
    EXPECT_FALSE(loop.hasPump());
}

TEST(ValueTest, ForgivingGettersReadWrongTypesAsMissing)
{
    // The getters coerce: the leading digits of a string, a truncated double, and a string with a
    // leading space and a sign. Objects, null and the wrong container count as missing and give
    // the default or nullptr.
    Value v = *parseJson(R"({"s":"12abc","n":3.9,"b":true,"o":{"x":1},"a":[1],"null":null,"neg":" -5"})");
    EXPECT_EQ(getInt(v, "s"), 12);
    EXPECT_EQ(getInt(v, "n"), 3);
    EXPECT_EQ(getInt(v, "neg"), -5);
    EXPECT_EQ(getString(v, "n"), "3.9");
    EXPECT_EQ(getString(v, "o", "none"), "none");
    EXPECT_EQ(getString(v, "null", "none"), "none");
    EXPECT_FALSE(getOptString(v, "missing").has_value());
    EXPECT_TRUE(getBool(v, "b"));
    EXPECT_EQ(getObject(v, "a"), nullptr);
    EXPECT_NE(getArray(v, "a"), nullptr);
    EXPECT_EQ(getInt(Value::array(), "x", 9), 9);
    EXPECT_FALSE(parseJson("{broken").has_value());
}

} // namespace
