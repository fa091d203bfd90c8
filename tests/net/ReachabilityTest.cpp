/*
 * Tests the Reachability watchers. Loopback hosts, given in several URL forms, report Wi-Fi, and a
 * process-wide status override drives change notifications that arrive only once the main run loop
 * is drained. The fixture records each ChangedNotification's sender and status, and TearDown
 * clears the override so no later test inherits it.
 */
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestEnv.h"

using net::Reachability;

namespace {

class ReachabilityTest : public testsupport::AppTest {
protected:
    void TearDown() override
    {
        Reachability::setOverride(std::nullopt);
        AppTest::TearDown();
    }

    // object is kept as a bare pointer only for identity checks against a watch; status is -1 when
    // the notification carries none.
    struct Post {
        const void* object;
        int status;
    };

    void observe()
    {
        base::NotificationCenter::defaultCenter().addObserver(
            Reachability::ChangedNotification, [this](const base::Notification& n) {
                posts.push_back({n.object.get(), static_cast<int>(base::getInt(n.userInfo, "status", -1))});
            });
    }

    // Draining the main run loop delivers any queued reports before the test inspects posts.
    void settle() { base::RunLoop::main().drain(); }

    std::vector<Post> posts;
};

} // namespace

TEST_F(ReachabilityTest, LoopbackHostsAreReachableViaWiFi)
{
    for (std::string host :
         {"127.0.0.1", "http://127.0.0.1:8080/api/x", "localhost", "[::1]:80", "http://localhost/"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(Reachability::forHost(host)->currentStatus(), Reachability::ReachableViaWiFi);
    }
    // User info, scheme, port and path are all stripped, leaving the bare host.
    EXPECT_EQ(Reachability::forHost("http://user@127.0.0.1:9/p")->host(), "127.0.0.1");
}

TEST_F(ReachabilityTest, OverridePostsItsChangesOnTheMainQueue)
{
    observe();
    auto watch = Reachability::forHost("127.0.0.1");
    std::vector<Reachability::Status> handled;
    watch->setChangeHandler([&](Reachability::Status s) { handled.push_back(s); });
    watch->startNotifier();
    EXPECT_TRUE(posts.empty()); // reports come through the main queue
    settle();
    ASSERT_EQ(posts.size(), 1u); // the first report after start
    EXPECT_EQ(posts[0].object, watch.get());
    EXPECT_EQ(posts[0].status, Reachability::ReachableViaWiFi);

    Reachability::setOverride(Reachability::NotReachable);
    EXPECT_EQ(watch->currentStatus(), Reachability::NotReachable);
    settle();
    Reachability::setOverride(Reachability::NotReachable); // no change, no post
    settle();
    Reachability::setOverride(Reachability::ReachableViaWWAN);
    settle();
    Reachability::setOverride(std::nullopt); // back to the real links: loopback is Wi-Fi
    settle();

    std::vector<int> statuses;
    for (const auto& p : posts) {
        EXPECT_EQ(p.object, watch.get());
        statuses.push_back(p.status);
    }
    // The ints line up with the handler's statuses: 2 is ReachableViaWiFi, 0 NotReachable, 1
    // ReachableViaWWAN.
    EXPECT_EQ(statuses, (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(handled,
              (std::vector<Reachability::Status>{Reachability::ReachableViaWiFi, Reachability::NotReachable,
                                                 Reachability::ReachableViaWWAN, Reachability::ReachableViaWiFi}));

    // A stopped watch, and a dropped one, post nothing more.
    watch->stopNotifier();
    auto other = Reachability::forInternet();
    other->startNotifier();
    settle();
    other.reset();
    Reachability::setOverride(Reachability::NotReachable);
    settle();
    // Five posts are expected: the four from watch plus the start report of other. Once watch is
    // stopped and other reset, the last override posts nothing.
    EXPECT_EQ(posts.size(), 5u);
}
