// Social-network login against the sandbox's account server: authorise, check the network
// account, register or log in, store the user; every login ends with one result.
#include "platform/net/UnderWay.h"
#include "tests/accounts/AccountsTest.h"

using namespace accountstest;

namespace {

namespace sp = services::platform;

struct Result {
    bool success;
    std::string message;
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r)
{
    return os << (r.success ? "yes " : "no ") << r.message;
}

class SocialLoginTest : public AccountsTest {
protected:
    void login(int platform)
    {
        ThirdPlatformLoginCenter::sharedInstance()->loginWithPlatformType(
            platform, [this](bool success, const std::string& message) {
                results.push_back({success, message});
            });
    }

    // Logs in and waits for the result.
    Result loginAndWait(int platform)
    {
        results.clear();
        login(platform);
        EXPECT_TRUE(settleUntil([&] { return !results.empty(); }));
        return results.empty() ? Result{false, "(none)"} : results.front();
    }

    // The account requests of a login, in order, but for the avatar upload, which goes
    // out beside the result.
    std::vector<std::string> userPaths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests())
            if (r.role == "user" && r.path != "api/setavatar")
                out.push_back(r.path);
        return out;
    }

    // Waits (real time) for the n-th validation's reply to be handled: a later round is
    // then waiting on the clock, or the login has ended.
    bool validationHandled(size_t n)
    {
        return settleUntil([&] {
            return seen("api/checktrdptybind").size() == n
                && (ThirdPlatformLoginCenter::sharedInstance()->isWaitingForValidationRound() || !results.empty());
        });
    }

    std::vector<Result> results;
};

} // namespace

// A WeChat account the server does not know is registered under a name made of the last
// six digits of the time, its avatar uploaded; the next login of it is a plain login.
TEST_F(SocialLoginTest, NewAccountIsRegisteredThenLoggedIn)
{
    advance(120); // the clock now reads 1700000120
    EXPECT_EQ(loginAndWait(sp::Wechat), (Result{true, "1"}));
    EXPECT_EQ(userPaths(), (std::vector<std::string>{"api/checktrdptybind", "api/trdptyreg"}));
    ASSERT_TRUE(settleUntil([&] { return seen("api/setavatar").size() == 1; }));

    auto check = seen("api/checktrdptybind").at(0);
    EXPECT_EQ(check.param("sns"), "weixin");
    EXPECT_EQ(check.param("uid"), "token-997");
    EXPECT_EQ(check.param("cf"), "19");
    EXPECT_EQ(check.param("pf"), "2");
    EXPECT_FALSE(check.hasParam("si[os]"));
    auto registration = seen("api/trdptyreg").at(0);
    EXPECT_EQ(registration.param("uid"), "uid-997");
    EXPECT_EQ(registration.param("token"), "token-997");
    EXPECT_EQ(registration.param("n"), "RuradUdadi000120");
    EXPECT_EQ(registration.param("si[os]"), "13");
    EXPECT_EQ(seen("api/setavatar").at(0).param("ma"), "http://127.0.0.1/avatar/997.png");

    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userType(), 1);
    EXPECT_EQ(user->nickname(), "user 997");
    EXPECT_EQ(user->realNameStatus(), "1");
    EXPECT_FALSE(user->userId().empty());
    EXPECT_EQ(user->avatar(), "http://127.0.0.1/avatar/997.png");
    EXPECT_EQ(user->token().size(), 32u);
    auto& settings = base::Settings::standard();
    EXPECT_EQ(settings.getInt("thirdLoginType"), 1);
    EXPECT_EQ(settings.getInt("lastLoginType"), sp::Wechat);
    // The login token is kept with the user in the keychain, not in the settings.
    EXPECT_FALSE(settings.contains("uname"));

    server->clearRequests();
    EXPECT_EQ(loginAndWait(sp::Wechat).success, true);
    EXPECT_EQ(userPaths(), (std::vector<std::string>{"api/checktrdptybind", "api/trdptylogin"}));
    EXPECT_EQ(seen("api/trdptylogin").at(0).param("token"), "token-997");
}

// "Try again" (-1) is asked again 2 s later, five times at most.
TEST_F(SocialLoginTest, ValidationRoundsEveryTwoSecondsAndStopsAfterFive)
{
    ASSERT_TRUE(loginAndWait(sp::SinaWeibo).success);
    server->clearRequests();

    reply("api/checktrdptybind", R"({"code": -1})", 2);
    results.clear();
    login(sp::SinaWeibo);
    ASSERT_TRUE(validationHandled(1));
    advance(1.9);
    EXPECT_EQ(seen("api/checktrdptybind").size(), 1u);
    advance(0.1);
    ASSERT_TRUE(validationHandled(2));
    advance(2);
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<Result>{{true, "1"}}));
    EXPECT_EQ(userPaths(),
              (std::vector<std::string>{"api/checktrdptybind", "api/checktrdptybind", "api/checktrdptybind",
                                        "api/trdptylogin"}));

    server->clearRequests();
    reply("api/checktrdptybind", R"({"code": -1})");
    results.clear();
    login(sp::SinaWeibo);
    for (size_t round = 1; round <= 5; ++round) {
        ASSERT_TRUE(validationHandled(round)) << round;
        advance(2);
    }
    EXPECT_EQ(results, (std::vector<Result>{{false, "登录失败"}}));
    letRun(5);
    EXPECT_EQ(seen("api/checktrdptybind").size(), 5u);
}

// A registration refused as "already bound" turns into a login and keeps the network's
// authorisation; any other refusal gives it up and reports the server's words.
TEST_F(SocialLoginTest, AlreadyBoundBecomesALogin)
{
    ASSERT_TRUE(loginAndWait(sp::Wechat).success);
    server->clearRequests();
    reply("api/checktrdptybind", R"({"code": 0})", 1);
    EXPECT_EQ(loginAndWait(sp::Wechat), (Result{true, "1"}));
    EXPECT_EQ(userPaths(), (std::vector<std::string>{"api/checktrdptybind", "api/trdptyreg", "api/trdptylogin"}));
    EXPECT_EQ(seen("api/trdptylogin").at(0).param("uid"), "uid-997");
    EXPECT_TRUE(services::SharingClient::shared().hasAuthorized(sp::Wechat));

    reply("api/checktrdptybind", R"({"code": 0})", 1);
    reply("api/trdptyreg", R"({"code": 0, "message": "该昵称不可用"})", 1);
    EXPECT_EQ(loginAndWait(sp::Wechat), (Result{false, "该昵称不可用"}));
    EXPECT_FALSE(services::SharingClient::shared().hasAuthorized(sp::Wechat));
}

// A QQ zone avatar comes from the raw data; nine characters or fewer are no address.
TEST_F(SocialLoginTest, ShortQQAvatarIsNotUploaded)
{
    for (const auto& [address, uploaded] :
         std::vector<std::pair<std::string, bool>>{{"http://a/", false}, {"http://a/b", true}}) {
        SCOPED_TRACE(address);
        server->clearRequests();
        services::SocialUser qq{"token-998", "uid-998", "小鹅", "http://127.0.0.1/icon/qq-long.png",
                                base::Value{{"figureurl_qq_2", address}}};
        services::SharingClient::shared().setUser(sp::QQ, qq);
        ASSERT_TRUE(loginAndWait(sp::QQ).success);
        letRun();
        // the upload, when there is one, has reached the sandbox and nothing more is on its way
        EXPECT_TRUE(
            settleUntil([&] { return net::requestsUnderWay() == 0 && (!uploaded || !seen("api/setavatar").empty()); }));
        EXPECT_EQ(seen("api/setavatar").size(), uploaded ? 1u : 0u);
        auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->avatar(), uploaded ? address : "");
        EXPECT_EQ(user->userType(), 2);
    }
}

// Whatever goes wrong, the login ends with one failure and its text.
TEST_F(SocialLoginTest, EveryFailureEndsWithAResult)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Result expected;
    };
    auto& client = services::SharingClient::shared();
    const std::vector<Case> cases = {
        {"authorisation cancelled",
         [&] { client.queueAuthorizeOutcome(services::Outcome::Cancel); },
         {false, "尚未授权"}},
        {"authorisation failed", [&] { client.queueAuthorizeOutcome(services::Outcome::Fail); }, {false, "登录失败"}},
        {"token the network never gave",
         [&] {
             client.setUser(sp::Wechat, {"forged-token", "uid-997", "user 997", "", base::Value::object()});
         },
         {false, "登录失败"}},
        {"no token",
         [&] {
             client.setUser(sp::Wechat, {"", "uid-997", "user 997", "", base::Value::object()});
         },
         {false, "登录失败"}},
        {"unusable check reply", [&] { reply("api/checktrdptybind", "[]", 1); }, {false, "登录失败"}},
        {"unknown check code", [&] { reply("api/checktrdptybind", R"({"code": 5})", 1); }, {false, "登录失败"}},
        {"success without a token",
         [&] {
             reply("api/checktrdptybind", R"({"code": 1})", 1);
             reply("api/trdptylogin", R"({"code": 1, "data": {"guid": "g"}})", 1);
         },
         {false, "登录失败"}},
        {"login refused",
         [&] {
             reply("api/checktrdptybind", R"({"code": 1})", 1);
             reply("api/trdptylogin", R"({"code": 0, "message": "账号已冻结"})", 1);
         },
         {false, "账号已冻结"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registerNetworks();
        server->clearFaults();
        OVLoginUserInfo::deleteLoginUserInfo();
        c.arrange();
        EXPECT_EQ(loginAndWait(sp::Wechat), c.expected);
        letRun(3);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_FALSE(OVLoginUserInfo::isLogin());
    }
}

// A login started while another runs takes its place: the older one reports nothing, to
// neither caller.
TEST_F(SocialLoginTest, SupersededLoginNeverReachesTheNewCaller)
{
    sandbox::Fault slow;
    slow.delay = 0.4;
    slow.times = 1;
    server->setFault(sandboxPath("api/checktrdptybind"), slow);
    std::vector<Result> first;
    ThirdPlatformLoginCenter::sharedInstance()->loginWithPlatformType(sp::Wechat,
                                                                      [&](bool success, const std::string& message) {
                                                                          first.push_back({success, message});
                                                                      });
    ASSERT_TRUE(settleUntil([&] { return seen("api/checktrdptybind").size() == 1; }));
    login(sp::SinaWeibo);
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
    // The slow reply has come and gone by now.
    ASSERT_TRUE(server->waitForRequests([](const sandbox::RequestRecord& r) { return r.status != 0; }, 3, 5));
    letRun(3);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results, (std::vector<Result>{{true, "1"}}));
    EXPECT_TRUE(seen("api/trdptyreg").size() == 1u && seen("api/trdptyreg")[0].param("sns") == "sina");
    EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->userType(), 3);
}

// A stored user type from an earlier session names a network for the clean-up before a
// new login: 2 is QQ, whose authorisation is given up.
TEST_F(SocialLoginTest, EarlierUserTypeNamesItsNetwork)
{
    auto& client = services::SharingClient::shared();
    client.authorize(sp::QQ, nullptr, [](auto, const auto&, const auto&) {});
    letRun();
    ASSERT_TRUE(client.hasAuthorized(sp::QQ));
    base::Settings::standard().setInt("thirdLoginType", 2);
    login(sp::Wechat);
    auto cancels = client.journalOf("cancelAuthorize");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].platform, sp::QQ);
    EXPECT_EQ(ThirdPlatformLoginCenter::platformOfUserType(1), sp::Wechat);
    EXPECT_EQ(ThirdPlatformLoginCenter::platformOfUserType(3), sp::SinaWeibo);
    ASSERT_TRUE(settleUntil([&] { return !results.empty(); }));
}
