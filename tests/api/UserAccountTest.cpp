// Round trips with the sandbox's account server: login, registration with its SMS code,
// phone binding; the session token stays in the keychain and no secret reaches a log.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/model/OVLoginUserInfo.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Keychain.h"
#include "tests/support/LogCapture.h"
#include "sandbox/AccountSessions.h"
#include "sandbox/AccountStore.h"

#include <optional>

using namespace apitest;

namespace {

// Each test starts from the sandbox store of ApiStoreTest with an empty SMS outbox and a fresh log
// capture, so codes and log lines from one test cannot show up in another.
class UserAccountTest : public ApiStoreTest {
protected:
    void SetUp() override
    {
        ApiStoreTest::SetUp();
        // Clearing the outbox here means lastSmsCode answers only for codes sent within the
        // current test.
        sandbox::AccountStore::clearOutbox();
        // The capture starts after the base setup, so expectNowhere searches only the lines
        // written while the test body runs.
        logCapture.emplace();
    }

    void TearDown() override
    {
        // The capture is dropped before the base teardown, in the reverse order of SetUp.
        logCapture.reset();
        ApiStoreTest::TearDown();
    }

    // Sends through a wrapper and waits for the reply dictionary (or nothing).
    std::optional<base::Value> call(void (*wrapper)(const base::Value&, CommonNetwork::UserCenterBlock),
                                    const base::Value& parameters)
    {
        bool done = false;
        std::optional<base::Value> result;
        wrapper(parameters, [&](std::optional<base::Value> reply) {
            result = std::move(reply);
            done = true;
        });
        // A timeout fails the test through EXPECT_TRUE but still returns the empty result, which
        // code reads as -1 and message reads as "nil", so later checks fail readably instead of
        // crashing.
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    }

    int64_t checkLogin()
    {
        std::optional<int64_t> status;
        CommonNetwork::requestCheckUserLoginStatusBlock([&](int64_t s) { status = s; });
        EXPECT_TRUE(waitFor([&] { return status.has_value(); }));
        // The status arrives through a block; if none arrives, -99 is returned, a value none of
        // these tests expects from the server.
        return status.value_or(-99);
    }

    // Fetches a captcha picture (its session cookie comes with it) and reads its code, as a
    // person reads the picture.
    std::string captcha()
    {
        bool done = false;
        CommonNetwork::requestAuthcodewithBlock([&](std::shared_ptr<ui::Image>) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        // An empty string is returned when the sandbox has recorded no captcha for the fetch.
        return sandbox::AccountSessions::lastCaptcha().value_or("");
    }

    // A missing reply counts as code -1, kept apart from 0 (refused) and 1 (accepted) as the tests
    // read them.
    static int64_t code(const std::optional<base::Value>& reply) { return reply ? base::getInt(*reply, "code") : -1; }
    static std::string message(const std::optional<base::Value>& reply)
    {
        // "nil" stands for no reply at all, so a failed wait shows up as readable text in an
        // EXPECT message.
        return reply ? base::getString(*reply, "message") : "nil";
    }

    // Every secret that went by must be absent from what was logged and from the settings.
    void expectNowhere(const std::vector<std::string>& secrets)
    {
        auto lines = logCapture->lines();
        // The settings are flattened into one JSON text, so each secret is searched once across
        // all keys and values.
        std::string settings = base::toJson(base::Settings::standard().dictionaryRepresentation());
        for (const auto& secret : secrets) {
            // An empty secret is found at position 0 of any text, so it is rejected up front
            // instead of failing every line check.
            ASSERT_FALSE(secret.empty());
            for (const auto& line : lines)
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            EXPECT_EQ(settings.find(secret), std::string::npos) << secret;
        }
    }

    // Held in an optional so SetUp and TearDown can start and stop the capture at chosen points.
    std::optional<testsupport::LogCapture> logCapture;
};

} // namespace

TEST_F(UserAccountTest, LoginWithGoodAndBadPassword)
{
    // The wrong password "lanyu2024" must be refused with code 0 and the server's message, and the
    // reply carries no data object.
    auto bad = call(&CommonNetwork::requestSimpleLogin,
                    {{"u", "13800138000"}, {"k", "lanyu2024"}, {"type", "1"}, {"comefrom", "lanyu"}, {"pf", "iPhone"}});
    EXPECT_EQ(code(bad), 0);
    EXPECT_EQ(message(bad), "用户名或密码错误");
    EXPECT_FALSE(base::find(*bad, "data"));

    auto good =
        call(&CommonNetwork::requestSimpleLogin,
             {{"u", "13800138000"}, {"k", "lanyu2023"}, {"type", "1"}, {"comefrom", "lanyu"}, {"pf", "iPhone"}});
    ASSERT_EQ(code(good), 1);
    const base::Value& data = *base::getObject(*good, "data");
    std::string token = base::getString(data, "token");
    // The test expects the login token to be exactly 32 characters.
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(base::getString(data, "nickname"), "钱塘江边的风");

    // The accounts screen keeps the user; the token goes to the keychain only.
    OVLoginUserInfo::saveCurrentLgoinUserInfo(data);
    // Reading back through getCurrentLoginUserInfo must still give the reply's token.
    EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->token(), token);
    OrvelDB::save();
    // After the save, the database file and its write-ahead log are searched for the token; a file
    // that does not exist is skipped rather than failing.
    for (const char* file : {"/orvelDB.sqlite", "/orvelDB.sqlite-wal"}) {
        auto bytes = base::fs::readFile(base::AppHome::documents() + file);
        if (bytes) {
            EXPECT_EQ(bytes->find(token), std::string::npos) << file;
        }
    }
    EXPECT_EQ(checkLogin(), 0); // the sample account has a bound phone
    // Both passwords (the wrong one as well) and the token must be absent from logs and settings.
    expectNowhere({"lanyu2023", "lanyu2024", token});
}

TEST_F(UserAccountTest, RegistrationWithItsSmsCode)
{
    const std::string phone = "13912345678";
    // Every registration attempt reuses the same phone and password; only the SMS code varies.
    auto registerWith = [&](const std::string& cert) {
        return call(&CommonNetwork::requestMobileregister,
                    {{"u", phone}, {"k", "Lanyu#2023"}, {"cert", cert}, {"comefrom", "lanyu"}});
    };
    // sendCode reads a fresh captcha, asks for an SMS and takes its code from the sandbox outbox,
    // returning "" if none was stored.
    auto sendCode = [&] {
        auto sent = call(&CommonNetwork::requestSendmsg,
                         {{"mobile", phone}, {"auth", captcha()}, {"comefrom", "lanyu"}, {"pf", "iPhone"}});
        EXPECT_EQ(code(sent), 1) << message(sent);
        auto smsCode = sandbox::AccountStore::lastSmsCode(phone);
        EXPECT_TRUE(smsCode);
        return smsCode.value_or("");
    };

    // Before registering, the number must be reported as unregistered (registered = 0).
    auto fresh = call(&CommonNetwork::requestCheckMobile, {{"u", phone}});
    EXPECT_EQ(base::getInt(*base::getObject(*fresh, "data"), "registered"), 0);

    // a code that has expired is refused, and so is a wrong one
    std::string expired = sendCode();
    // Moving the clock one unit past kSmsLifetime makes the first code stale, while a newly sent
    // code stays valid.
    advance(sandbox::AccountStore::kSmsLifetime + 1);
    EXPECT_EQ(message(registerWith(expired)), "验证码已过期，请重新获取");

    std::string smsCode = sendCode();
    // The wrong code must differ from the real one: if the real code is "000000" the test sends
    // "000001", otherwise "000000".
    std::string wrong = smsCode == "000000" ? "000001" : "000000";
    EXPECT_EQ(message(registerWith(wrong)), "验证码不正确");

    // Only the current code succeeds and returns a token.
    auto registered = registerWith(smsCode);
    ASSERT_EQ(code(registered), 1) << message(registered);
    std::string token = base::getString(*base::getObject(*registered, "data"), "token");
    EXPECT_FALSE(token.empty());
    // the code is used up, and the number is taken
    EXPECT_EQ(code(registerWith(smsCode)), 0);
    // The mobile check now reports registered = 1 for the same number.
    auto taken = call(&CommonNetwork::requestCheckMobile, {{"u", phone}});
    EXPECT_EQ(base::getInt(*base::getObject(*taken, "data"), "registered"), 1);

    // the new account logs in with its password
    auto login = call(&CommonNetwork::requestSimpleLogin, {{"u", phone}, {"k", "Lanyu#2023"}, {"type", "1"}});
    EXPECT_EQ(code(login), 1);
    std::string loginToken = base::getString(*base::getObject(*login, "data"), "token");
    // Every secret of the flow must be absent afterwards: the password, the expired code, the used
    // code and both tokens.
    expectNowhere({"Lanyu#2023", expired, smsCode, token, loginToken});
}

TEST_F(UserAccountTest, PhoneBindingOfASocialNetworkAccount)
{
    // One social identity serves for validation, login and registration alike.
    const base::Value social{{"uid", "wx_9f2c"}, {"sns", "weixin"}, {"cf", "lanyu"}, {"pf", "iPhone"}};
    auto check = call(&CommonNetwork::requestThirdPartyValidation, social);
    // An unknown social account must report bind 0 and fail to log in with code 0.
    EXPECT_EQ(base::getInt(*base::getObject(*check, "data"), "bind"), 0);
    EXPECT_EQ(code(call(&CommonNetwork::requestThirdPartyLogin, social)), 0);

    // Registration needs a nickname in "n" on top of the identity fields.
    base::Value withName = social;
    withName["n"] = "江南小雨";
    auto made = call(&CommonNetwork::requestThirdPartyRegister, withName);
    ASSERT_EQ(code(made), 1);
    OVLoginUserInfo::saveCurrentLgoinUserInfo(*base::getObject(*made, "data"));
    // The saved token is the session id (sid) used by every later call in this test.
    std::string sid = OVLoginUserInfo::getCurrentLoginUserInfo()->token();
    ASSERT_FALSE(sid.empty());
    EXPECT_EQ(checkLogin(), 1); // no phone yet

    const std::string phone = "13698765432";
    // binding needs the session: a stranger gets nothing sent
    auto stranger = call(&CommonNetwork::requestSendmsg, {{"mobile", phone}, {"auth", "1234"}, {"sid", "nope"}});
    // An unknown sid "nope" gets msgcode 8002, and no code for the number appears in the outbox.
    EXPECT_EQ(base::getInt(*stranger, "msgcode"), 8002);
    EXPECT_FALSE(sandbox::AccountStore::lastSmsCode(phone));

    // With the real sid and a read captcha the SMS goes out, and its code then binds the number.
    auto sent = call(&CommonNetwork::requestSendmsg, {{"mobile", phone}, {"auth", captcha()}, {"sid", sid}});
    ASSERT_EQ(code(sent), 1);
    std::string smsCode = sandbox::AccountStore::lastSmsCode(phone).value_or("");
    auto bound = call(&CommonNetwork::requestBingrealnamemobile, {{"sid", sid}, {"cert", smsCode}, {"mobile", phone}});
    ASSERT_EQ(code(bound), 1) << message(bound);

    // After binding, the user info lists the phone, the login check turns to 0 and the social
    // account can log in with code 1.
    auto info = call(&CommonNetwork::requestGetUserInfo, {{"sid", sid}});
    EXPECT_EQ(base::getString(*base::getObject(*info, "data"), "mobile"), phone);
    EXPECT_EQ(checkLogin(), 0);
    EXPECT_EQ(code(call(&CommonNetwork::requestThirdPartyLogin, social)), 1);
    // An avatar address with a javascript: scheme must be answered with code 0.
    EXPECT_EQ(code(call(&CommonNetwork::uploadThirdPartyAvatar, {{"ma", "javascript:alert(1)"}, {"sid", sid}})), 0);
    expectNowhere({sid, smsCode});
}

// A session the server no longer knows ends the local login.
TEST_F(UserAccountTest, ExpiredSessionLogsOut)
{
    auto login = call(&CommonNetwork::requestSimpleLogin, {{"u", "13800138000"}, {"k", "lanyu2023"}, {"type", "1"}});
    ASSERT_EQ(code(login), 1);
    OVLoginUserInfo::saveCurrentLgoinUserInfo(*base::getObject(*login, "data"));
    // Moving past kSessionLifetime makes the server forget the session: the check must return
    // kLoginExpired, the local login must end and the keychain must no longer hold a token.
    advance(sandbox::AccountStore::kSessionLifetime + 1);
    EXPECT_EQ(checkLogin(), CommonNetwork::kLoginExpired);
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_FALSE(base::Keychain::get("OVLoginUserInfo", "token"));
}
