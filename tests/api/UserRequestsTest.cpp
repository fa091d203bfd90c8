// The account requests of the user centre: what the account server sees, what each
// callback receives, the login check and the captcha picture.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/model/OVLoginUserInfo.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/gfx/Image.h"

using namespace apitest;

namespace {

using Wrapper = void (*)(const base::Value&, CommonNetwork::UserCenterBlock);

// One row per user-centre wrapper: the path it must post to, the wrapper itself, and the
// dictionary it is sent with.
struct WrapperCase {
    const char* path;
    Wrapper send;
    base::Value parameters;
};

// The list is rebuilt on every call, so no test shares or alters another's rows; the simplelogin
// row keeps an empty "auth" to check that empty values are posted too.
std::vector<WrapperCase> wrappers()
{
    return {
        {"api/checktrdptybind",
         &CommonNetwork::requestThirdPartyValidation,
         {{"sns", "weixin"}, {"uid", "wx_9f2c"}, {"cf", "lanyu"}, {"pf", "iPhone"}}},
        {"api/trdptyreg",
         &CommonNetwork::requestThirdPartyRegister,
         {{"uid", "wx_9f2c"}, {"sns", "weixin"}, {"n", "江南小雨"}, {"cf", "lanyu"}, {"pf", "iPhone"}}},
        {"api/trdptylogin",
         &CommonNetwork::requestThirdPartyLogin,
         {{"uid", "wx_9f2c"}, {"sns", "weixin"}, {"cf", "lanyu"}, {"pf", "iPhone"}}},
        {"api/setavatar", &CommonNetwork::uploadThirdPartyAvatar, {{"ma", "http://a/b.jpg"}, {"sid", "s"}}},
        {"api/checkMobile", &CommonNetwork::requestCheckMobile, {{"u", "13800138000"}}},
        {"api/sendmsg",
         &CommonNetwork::requestSendmsg,
         {{"mobile", "13912345678"}, {"auth", "1234"}, {"comefrom", "lanyu"}, {"pf", "iPhone"}}},
        {"api/bindrealnamemobile",
         &CommonNetwork::requestBingrealnamemobile,
         {{"sid", "s"}, {"cert", "123456"}, {"mobile", "13912345678"}}},
        {"api/mobileregister",
         &CommonNetwork::requestMobileregister,
         {{"u", "13912345678"}, {"k", "pa55word"}, {"cert", "123456"}, {"comefrom", "lanyu"}}},
        {"api/simplelogin",
         &CommonNetwork::requestSimpleLogin,
         {{"u", "13800138000"},
          {"k", "lanyu2023"},
          {"type", "1"},
          {"comefrom", "lanyu"},
          {"pf", "iPhone"},
          {"auth", ""}}},
        {"api/getuserinfo", &CommonNetwork::requestGetUserInfo, {{"sid", "s"}}},
    };
}

std::string describeReply(const std::optional<base::Value>& reply)
{
    // Only the "code" field is kept, read as a string, so outcomes compare as text such as
    // "code=0".
    if (!reply)
        return "nil";
    return "code=" + base::getString(*reply, "code");
}

} // namespace

// Each wrapper posts its dictionary unchanged as a form to its path, and hands over the
// reply dictionary as it came, whatever the server thought of the request.
TEST_F(ApiStoreTest, UserCentreRequestsAsSent)
{
    // For each wrapper the reply is reduced to text, then the single request the sandbox logged on
    // that path is checked.
    for (const auto& w : wrappers()) {
        SCOPED_TRACE(w.path);
        std::optional<std::string> result;
        w.send(w.parameters, [&](std::optional<base::Value> reply) { result = describeReply(reply); });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        auto requests = seen(sandbox::Role::User, w.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        // Nothing may travel in the query string; every parameter must be in the form body.
        EXPECT_TRUE(requests[0].query.empty());
        // rfind at position 0 checks only that the header starts with the form type, so a charset
        // suffix is still accepted.
        EXPECT_EQ(requests[0].header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
        // Equal sizes plus an equal value for each form key mean the form is exactly the
        // dictionary; for simplelogin that is six fields, the empty "auth" among them.
        ASSERT_EQ(requests[0].form.size(), w.parameters.size());
        for (const auto& [key, value] : requests[0].form)
            EXPECT_EQ(value, base::getString(w.parameters, key)) << key;
        // Whatever the sandbox made of the parameters, a reply dictionary must reach the callback.
        EXPECT_NE(*result, "nil");
    }
}

TEST_F(ApiStoreTest, UserCentreOutcomes)
{
    // Each fault body is paired with its outcome; only the last body has a "msgcode", the shape of
    // a refusal.
    const std::vector<std::pair<Outcome, std::string>> outcomes = {
        {Outcome::WrongShape, "[]"},
        {Outcome::WrongShape, R"(["code"])"},
        {Outcome::EmptyObject, ""},
        {Outcome::Malformed, ""},
        {Outcome::Status500, ""},
        {Outcome::Timeout, ""},
        {Outcome::WrongShape, R"({"code": 0, "msgcode": 1001})"},
    };
    for (const auto& w : wrappers()) {
        for (const auto& [outcome, body] : outcomes) {
            SCOPED_TRACE(std::string(w.path) + ", " + outcomeName(outcome) + " " + body);
            // Faults are cleared before each case so one case's outcome does not carry into the
            // next.
            server->clearFaults();
            applyOutcome(sandbox::rolePath(sandbox::Role::User, w.path), outcome, body);
            std::vector<std::string> results;
            w.send(w.parameters, [&](std::optional<base::Value> reply) { results.push_back(describeReply(reply)); });
            ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
            // Draining the main run loop after the first callback gives a second callback the
            // chance to arrive, so the size check catches a callback that runs twice.
            base::RunLoop::main().drain();
            ASSERT_EQ(results.size(), 1u);
            // a refusal is the caller's to read; anything unusable is nothing
            EXPECT_EQ(results[0], body.find("msgcode") != std::string::npos ? "code=0" : "nil");
            // The timeout scale is set back to 1 after every case, in case the Timeout outcome
            // changed it.
            CommonNetwork::setTimeoutScale(1);
        }
    }
}

// The login check reads "code" and "msgcode" by their integer values; 8002 ends the
// local login, anything else keeps it.
TEST_F(ApiStoreTest, LoginCheckOutcomes)
{
    // One row per server answer: outcome and body, the status the callback must get, and whether
    // the local login survives.
    struct Case {
        Outcome outcome;
        std::string body;
        int64_t expected;
        bool loginKept;
    };
    // As the rows show, the status is data.realNameStatus when code is 1 and data is an object, as
    // integer or string alike; missing or non-object data, another msgcode or an unusable reply
    // gives -1; msgcode 8002, even beside code 1, gives 8002 and ends the login.
    const std::vector<Case> cases = {
        {Outcome::WrongShape, R"({"code": 1, "msgcode": 0, "data": {"realNameStatus": 0}})", 0, true},
        {Outcome::WrongShape, R"({"code": "1", "msgcode": "0", "data": {"realNameStatus": "1"}})", 1, true},
        {Outcome::WrongShape, R"({"code": 1, "msgcode": 0})", -1, true},
        {Outcome::WrongShape, R"({"code": 1, "msgcode": 0, "data": []})", -1, true},
        {Outcome::WrongShape, R"({"code": 0, "msgcode": 1001})", -1, true},
        {Outcome::WrongShape, R"({"code": 0, "msgcode": 8002})", 8002, false},
        {Outcome::WrongShape, R"({"code": 1, "msgcode": "8002"})", 8002, false},
        {Outcome::WrongShape, "[]", -1, true},
        {Outcome::EmptyObject, "", -1, true},
        {Outcome::Malformed, "", -1, true},
        {Outcome::Status500, "", -1, true},
        {Outcome::Timeout, "", -1, true},
    };
    const std::string path = sandbox::rolePath(sandbox::Role::User, "api/checklogin");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(outcomeName(c.outcome)) + " " + c.body);
        // Each case starts logged in with token "tok-7f3a" and a "uname" setting, because an
        // earlier case may have logged out.
        OVLoginUserInfo::saveCurrentLgoinUserInfo(
            base::Value{{"token", "tok-7f3a"}, {"userId", "30012"}, {"nickname", "钱塘江边的风"}});
        base::Settings::standard().setString("uname", "old");
        server->clearFaults();
        // Requests are cleared too, so exactly one checklogin request per case can be counted.
        server->clearRequests();
        applyOutcome(path, c.outcome, c.body);
        std::vector<int64_t> results;
        CommonNetwork::requestCheckUserLoginStatusBlock([&](int64_t status) { results.push_back(status); });
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        base::RunLoop::main().drain();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        EXPECT_EQ(OVLoginUserInfo::isLogin(), c.loginKept);
        // The "uname" setting must survive or vanish together with the login.
        EXPECT_EQ(base::Settings::standard().contains("uname"), c.loginKept);
        if (!c.loginKept) {
            EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo(), nullptr);
        }
        auto requests = seen(sandbox::Role::User, "api/checklogin");
        ASSERT_EQ(requests.size(), 1u);
        // The check must send the stored token as its "sid".
        EXPECT_EQ(requests[0].param("sid"), "tok-7f3a");
        CommonNetwork::setTimeoutScale(1);
    }
}

// An 8002 that arrives after the user signed in again speaks of the old session: the new
// login stays and the caller hears -1.
TEST_F(ApiStoreTest, ALateExpiryLeavesANewerLoginAlone)
{
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", "tok-old"}, {"userId", "30012"}});
    base::Settings::standard().setString("uname", "old");
    // The held fault keeps the 8002 answer back until releaseHeld, leaving time to log in again
    // while the request is in flight.
    sandbox::Fault expired;
    expired.held = true;
    expired.body = R"({"code": 0, "msgcode": 8002})";
    server->setFault(sandbox::rolePath(sandbox::Role::User, "api/checklogin"), expired);
    std::vector<int64_t> results;
    CommonNetwork::requestCheckUserLoginStatusBlock([&](int64_t status) { results.push_back(status); });
    // Waiting until the request has reached the server means it went out under the old token
    // before the login changes.
    ASSERT_TRUE(waitFor([&] { return !seen(sandbox::Role::User, "api/checklogin").empty(); }));
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", "tok-new"}, {"userId", "30012"}});
    base::Settings::standard().setString("uname", "new");
    // Once released, the stale 8002 must leave the newer login and its "uname" untouched.
    server->releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<int64_t>{-1});
    ASSERT_TRUE(OVLoginUserInfo::isLogin());
    EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->token(), "tok-new");
    EXPECT_EQ(base::Settings::standard().getString("uname"), "new");
}

// Every captcha comes from the server as a real picture; a failure gives nothing and
// bytes that are no picture give no answer.
TEST_F(ApiStoreTest, CaptchaIsFetchedAnewEveryTime)
{
    // Two fetches in a row must each reach the server; the count of two requests afterwards shows
    // that no picture was reused.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::shared_ptr<ui::Image>> images;
        bool answered = false;
        CommonNetwork::requestAuthcodewithBlock([&](std::shared_ptr<ui::Image> image) {
            answered = true;
            images.push_back(image);
        });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        ASSERT_EQ(images.size(), 1u);
        // A decoded image with a positive width counts as a real picture.
        ASSERT_TRUE(images[0]);
        EXPECT_GT(images[0]->size().width, 0);
    }
    EXPECT_EQ(seen(sandbox::Role::User, "index.php/public/authcode").size(), 2u);

    const std::string path = sandbox::rolePath(sandbox::Role::User, "index.php/public/authcode");
    sandbox::Fault broken;
    broken.status = 500;
    // A status 500 must give the callback a null image.
    server->setFault(path, broken);
    std::optional<bool> gotImage;
    CommonNetwork::requestAuthcodewithBlock([&](auto image) { gotImage = image != nullptr; });
    ASSERT_TRUE(waitFor([&] { return gotImage.has_value(); }));
    EXPECT_FALSE(*gotImage);

    sandbox::Fault notPicture;
    notPicture.body = "<html>busy</html>";
    // An HTML body labelled as PNG must not reach the callback at all.
    notPicture.contentType = "image/png";
    server->setFault(path, notPicture);
    bool called = false;
    CommonNetwork::requestAuthcodewithBlock([&](auto) { called = true; });
    // By now four requests are expected: two good fetches, the failed one and this one.
    ASSERT_TRUE(waitFor([&] { return seen(sandbox::Role::User, "index.php/public/authcode").size() == 4u; }));
    // A wait whose condition never holds just lets time pass, bounded by the 0.5 argument, so a
    // late callback would still be caught.
    waitFor([] { return false; }, 0.5);
    EXPECT_FALSE(called);
}
