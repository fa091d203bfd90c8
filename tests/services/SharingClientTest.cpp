/*
 * Exercises the shared sharing client: registration and per-platform libraries and records,
 * per-family installed and API-support switches, queued share and authorise outcomes, callback
 * threads, and the journal each call writes. The fixture resets the singleton around the base app
 * setup, so every test starts unregistered and with nothing queued. registerFour and shareAndWait
 * are the common steps. Outcomes queued with queueShareOutcome or queueAuthorizeOutcome are taken
 * by later calls in call order. A share with nothing queued succeeds unless the target app is
 * marked as not installed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/RunLoop.h"
#include "platform/base/Json.h"
#include "platform/services/SharingClient.h"
#include "tests/support/TestEnv.h"

using namespace services;

namespace {

class SharingClientTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SharingClient::shared().reset();
    }
    void TearDown() override
    {
        SharingClient::shared().reset();
        AppTest::TearDown();
    }

    // Registers the four networks the app uses, and one the app leaves alone.
    void registerFour()
    {
        auto& client = SharingClient::shared();
        // The first callback connects libraries per registered platform and the second fills each
        // platform's record. Only Weibo gets a record and only Weibo and QQ get libraries, so
        // every other platform is left with empty ones.
        client.registerApp(
            "0123456789a",
            {platform::SinaWeibo, platform::Wechat, platform::QQ, platform::AlipayFriends, platform::Facebook, 4242},
            [](int p, LibraryConnector& c) {
                if (p == platform::SinaWeibo)
                    c.connect("weibo");
                else if (p == platform::QQ) {
                    // Both QQ libraries are also reported for QZone below, so the QQ family shares
                    // one connection list.
                    c.connect("qq-api");
                    c.connect("qq-oauth");
                }
            },
            [](int p, base::Value& record) {
                if (p == platform::SinaWeibo) {
                    // The key and secret go into the configuration but must not appear in the
                    // register journal entry. authType must appear there.
                    record["appKey"] = "1234567890";
                    record["appSecret"] = "s3cret";
                    record["authType"] = "both";
                }
            });
    }

    // Everything one share's callbacks reported. It keeps every state with the thread it arrived
    // on, but only the last entity and error.
    struct Seen {
        std::vector<ShareState> states;
        std::vector<bool> onMain;
        base::Value entity;
        std::optional<ShareError> error;
    };
    // Shares to one platform and waits until at least expectedCallbacks states have arrived. It
    // returns a copy so callbacks that come later cannot change what the caller checks.
    std::shared_ptr<Seen> shareAndWait(int platform, size_t expectedCallbacks)
    {
        auto seen = std::make_shared<Seen>();
        // The state and its lock are shared pointers captured by value, so a callback that fires
        // after this helper returns still writes to live objects.
        auto mutex = std::make_shared<std::mutex>();
        ShareParameters params;
        // The title and the Video type are what the share journal entries are later checked for.
        params.setupWechat("", "title", "http://x.test/a", std::nullopt, std::nullopt, "", "", "", "",
                           ContentType::Video, platform);
        SharingClient::shared().share(platform, params,
                                      [seen, mutex](ShareState s, const base::Value&, const base::Value& entity,
                                                    const std::optional<ShareError>& error) {
                                          std::lock_guard<std::mutex> lock(*mutex);
                                          seen->states.push_back(s);
                                          // This records whether each callback ran on the main
                                          // loop's thread, which the callback-thread test relies
                                          // on.
                                          seen->onMain.push_back(base::RunLoop::main().isLoopThread());
                                          seen->entity = entity;
                                          seen->error = error;
                                      });
        // The result of the wait is ignored. If it times out, the callers' checks on the states
        // fail instead.
        waitFor([&] {
            std::lock_guard<std::mutex> lock(*mutex);
            return seen->states.size() >= expectedCallbacks;
        });
        advance(1); // anything further would arrive by now
        std::lock_guard<std::mutex> lock(*mutex);
        // The copy is taken under the lock because a background callback may still be writing.
        return std::make_shared<Seen>(*seen);
    }
};

TEST_F(SharingClientTest, RegistrationKeepsOfferedNetworksInOrderAndSecretsOutOfTheJournal)
{
    registerFour();
    auto& client = SharingClient::shared();
    // unknown 4242 is dropped; Facebook is offered by the client, so it is registered but the
    // app's steps leave it without libraries and with an empty record
    EXPECT_EQ(client.registeredPlatforms(),
              (std::vector<int>{platform::SinaWeibo, platform::Wechat, platform::QQ, platform::AlipayFriends,
                                platform::Facebook}));
    // QZone was never registered itself, yet it answers with the libraries connected for QQ.
    EXPECT_EQ(client.connectedLibraries(platform::QZone), (std::vector<std::string>{"qq-api", "qq-oauth"}));
    EXPECT_TRUE(client.connectedLibraries(platform::Facebook).empty());
    EXPECT_TRUE(client.configuration(platform::Facebook).empty());
    // The unfiltered configuration still holds the secret. Only the journal copy leaves it out.
    EXPECT_EQ(base::getString(client.configuration(platform::SinaWeibo), "appSecret"), "s3cret");

    // Registration writes exactly one journal entry.
    auto entries = client.journalOf("register");
    ASSERT_EQ(entries.size(), 1u);
    std::string text = base::toJson(entries[0].details);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("1234567890"), std::string::npos) << text;
    EXPECT_NE(text.find("\"authType\":\"both\""), std::string::npos) << text;
}

TEST_F(SharingClientTest, InstalledAndSupportedKnobsAnswerPerFamily)
{
    auto& client = SharingClient::shared();
    EXPECT_TRUE(client.isClientInstalled(platform::Wechat));
    // Marking only WechatTimeline as not installed is enough to turn off Wechat and WechatSession,
    // because the switch applies to the whole family.
    client.setInstalled(platform::WechatTimeline, false);
    // Turning off API support for QQ reaches QQFriend, but QZone still counts as installed.
    client.setApiSupported(platform::QQ, false);
    EXPECT_FALSE(client.isClientInstalled(platform::Wechat));
    EXPECT_FALSE(client.isClientInstalled(platform::WechatSession));
    EXPECT_FALSE(client.isApiSupported(platform::Wechat)); // not installed: not supported either
    EXPECT_TRUE(client.isClientInstalled(platform::QZone));
    EXPECT_FALSE(client.isApiSupported(platform::QQFriend));
    EXPECT_TRUE(client.isApiSupported(platform::AlipayFriends));
}

TEST_F(SharingClientTest, ShareOutcomesFollowTheQueueAndTheInstalledApps)
{
    registerFour();
    auto& client = SharingClient::shared();
    // Each case runs its knob, then shares and expects these states. error says whether a
    // ShareError must come with the final state.
    struct Case {
        std::function<void()> knob;
        int platform;
        std::vector<ShareState> states;
        bool error;
    } cases[] = {
        {[] {}, platform::WechatTimeline, {ShareState::Begin, ShareState::Success}, false},
        {[&] { client.queueShareOutcome(Outcome::Cancel); },
         platform::QZone,
         {ShareState::Begin, ShareState::Cancel},
         false},
        {[&] { client.queueShareOutcome(Outcome::Fail); },
         platform::AlipayFriends,
         {ShareState::Begin, ShareState::Fail},
         true},
        {[&] { client.queueShareOutcome(Outcome::Other); },
         platform::QQFriend,
         {ShareState::Begin, ShareState::Other},
         false},
        {[&] { client.queueShareOutcome(Outcome::BeginOnly); }, platform::WechatSession, {ShareState::Begin}, false},
        {[&] { client.setInstalled(platform::QQ, false); },
         platform::QQFriend,
         {ShareState::Begin, ShareState::Fail},
         true},
    };
    for (auto& c : cases) {
        c.knob();
        auto seen = shareAndWait(c.platform, c.states.size());
        EXPECT_EQ(seen->states, c.states) << c.platform;
        EXPECT_EQ(seen->error.has_value(), c.error) << c.platform;
        // Only successful shares are checked for an entity, whose rawData names the platform that
        // was shared to.
        if (c.states.back() == ShareState::Success) {
            EXPECT_EQ(seen->entity["rawData"]["platform"], c.platform);
        }
    }

    // never answered: no callback at all, still in the journal
    client.queueShareOutcome(Outcome::None);
    int calls = 0;
    // The empty parameters and the callback that only counts are enough, because an outcome of
    // None must produce no callback at all.
    client.share(platform::WechatSession, {}, [&](auto, auto&, auto&, auto&) { ++calls; });
    advance(1);
    EXPECT_EQ(calls, 0);
    auto shares = client.journalOf("share");
    // Seven entries: one for each of the six cases plus the unanswered share.
    ASSERT_EQ(shares.size(), 7u);
    EXPECT_EQ(shares.back().details["outcome"], "none");
    // The first entry keeps the parameters from setupWechat, with the content type stored as its
    // integer value.
    EXPECT_EQ(shares[0].details["parameters"]["title"], "title");
    EXPECT_EQ(shares[0].details["parameters"]["type"], int(ContentType::Video));
}

TEST_F(SharingClientTest, ShareBeforeRegistrationFails)
{
    // Two callbacks are expected, Begin and then Fail.
    auto seen = shareAndWait(platform::WechatSession, 2);
    EXPECT_EQ(seen->states.back(), ShareState::Fail);
    ASSERT_TRUE(seen->error);
    // An unregistered client reports error code -2.
    EXPECT_EQ(seen->error->code, -2);
}

TEST_F(SharingClientTest, CallbacksCanArriveOffTheMainThread)
{
    registerFour();
    // In Background mode both the Begin and the final callback arrive off the main loop's thread.
    SharingClient::shared().setCallbackThread(CallbackThread::Background);
    auto seen = shareAndWait(platform::WechatSession, 2);
    ASSERT_EQ(seen->onMain.size(), 2u);
    EXPECT_FALSE(seen->onMain[0]);
    EXPECT_FALSE(seen->onMain[1]);

    // Switching back to Main takes effect from the next share.
    SharingClient::shared().setCallbackThread(CallbackThread::Main);
    seen = shareAndWait(platform::WechatSession, 2);
    EXPECT_TRUE(seen->onMain[0] && seen->onMain[1]);
}

TEST_F(SharingClientTest, OneStepShareAnswersEveryNetwork)
{
    registerFour();
    auto& client = SharingClient::shared();
    // One-step share takes the queued outcomes in the order of the networks passed: Weibo gets
    // Success and WechatSession gets Fail.
    client.queueShareOutcome(Outcome::Success);
    client.queueShareOutcome(Outcome::Fail);
    ShareParameters params;
    params.setupSinaWeibo("text", "", client.imageWithUrl("/pkg/thumb.jpg"), "http://x.test/", 0, 0, "",
                          ContentType::Image);
    std::vector<std::pair<int, ShareState>> seen;
    client.shareOneStep({platform::SinaWeibo, platform::WechatSession}, params,
                        [&](int p, ShareState s, auto&, auto&, auto&) { seen.emplace_back(p, s); });
    // advance(0) runs the pending main-loop work. Each network's Begin comes before its own final
    // state, and the networks follow their list order.
    advance(0);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, ShareState>>{{platform::SinaWeibo, ShareState::Begin},
                                                       {platform::SinaWeibo, ShareState::Success},
                                                       {platform::WechatSession, ShareState::Begin},
                                                       {platform::WechatSession, ShareState::Fail}}));
    // One journal entry per network. The first records the image as its plain path and has no
    // objectId key.
    auto entries = client.journalOf("shareOneStep");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].details["parameters"]["image"], "/pkg/thumb.jpg");
    EXPECT_EQ(entries[0].details["parameters"]["type"], int(ContentType::Image));
    EXPECT_FALSE(entries[0].details["parameters"].contains("objectId"));
}

TEST_F(SharingClientTest, AuthorisationIsHeldUntilCancelled)
{
    registerFour();
    auto& client = SharingClient::shared();
    // The uid and the rawData key are what the authorise callback is checked to pass back.
    SocialUser user{"tok", "000120", "nick", "http://x.test/i.png", {{"figureurl_qq_2", "http://x.test/q.png"}}};
    // setUser decides which user a successful QZone authorisation returns.
    client.setUser(platform::QZone, user);
    // The first three numbers become the style's barColor, and the string becomes its title.
    client.setAuthPageStyle({245, 67, 67, 1, "新浪微博", 255, 255, 255, true, false});

    std::vector<std::pair<ShareState, std::optional<SocialUser>>> seen;
    auto cb = [&](ShareState s, const std::optional<SocialUser>& u, const std::optional<ShareError>&) {
        seen.emplace_back(s, u);
    };
    // Nothing is queued yet, so this authorisation succeeds and returns the user set above.
    client.authorize(platform::QZone, base::Value(), cb);
    // The queued Cancel is taken by the next authorisation, the Weibo one. It returns no user.
    client.queueAuthorizeOutcome(Outcome::Cancel);
    client.authorize(platform::SinaWeibo, {{"scopes", {"follow_app_official_microblog"}}}, cb);
    // Both callbacks have arrived, in call order, once the main loop runs.
    advance(0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, ShareState::Success);
    ASSERT_TRUE(seen[0].second);
    EXPECT_EQ(seen[0].second->uid, "000120");
    EXPECT_EQ(seen[0].second->rawData["figureurl_qq_2"], "http://x.test/q.png");
    EXPECT_EQ(seen[1].first, ShareState::Cancel);
    EXPECT_FALSE(seen[1].second);

    // Only a successful authorisation is held. cancelAuthorize drops it again and writes its own
    // journal entry.
    EXPECT_TRUE(client.hasAuthorized(platform::QZone));
    EXPECT_FALSE(client.hasAuthorized(platform::SinaWeibo));
    client.cancelAuthorize(platform::QZone);
    EXPECT_FALSE(client.hasAuthorized(platform::QZone));

    auto auths = client.journalOf("authorize");
    ASSERT_EQ(auths.size(), 2u);
    // The second authorise entry keeps the settings that were passed, including the scopes array.
    EXPECT_EQ(auths[1].details["settings"]["scopes"][0], "follow_app_official_microblog");
    EXPECT_EQ(client.authPageStyle().title, "新浪微博");
    EXPECT_EQ(client.journalOf("setAuthPageStyle")[0].details["barColor"][0], 245);
    EXPECT_EQ(client.journalOf("cancelAuthorize").size(), 1u);
}

} // namespace
