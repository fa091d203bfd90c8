// Registration by phone against the sandbox's account server: the first step's checks
// and requests, the SMS step's countdown, resends and the registration itself, and where
// a finished registration leads.
#include "tests/accounts/AccountsTest.h"

#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVAuthPhoneViewController.h"
#include "app/accounts/OVLoginViewController.h"
#include "app/accounts/OVRegisterViewController.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "sandbox/AccountSessions.h"
#include "sandbox/AccountStore.h"

using namespace accountstest;

namespace {

constexpr const char* kRegistrationTestNumber = "13912345678";
constexpr const char* kPassword = "river-2024";

class RegistrationTest : public AccountsTest {
protected:
    // The comment box asks the guard with nobody signed in; the login screen's register
    // button opens registration, whose first captcha picture arrives.
    void openRegistration()
    {
        caller = callerScreen();
        OVLoginManager::shareInstance()->loginManagerInViewController(caller, 1,
                                                                      [this](bool yes) { answers.push_back(yes); });
        letRun();
        auto login = std::dynamic_pointer_cast<OVLoginViewController>(top());
        ASSERT_TRUE(login);
        login->registerButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        letRun();
        reg = std::dynamic_pointer_cast<OVRegisterViewController>(top());
        ASSERT_TRUE(reg);
        form = reg->registerView();
        ASSERT_TRUE(settleUntil([&] { return captchaShown(); }));
        notices();
        server->clearRequests();
    }

    bool captchaShown() const { return form->authorButton->backgroundImageForState(ui::ControlStateNormal) != nullptr; }

    static std::string captcha() { return sandbox::AccountSessions::lastCaptcha().value_or(""); }

    void fill(const std::string& number, const std::string& password, const std::string& code)
    {
        form->numTextField->textField->setText(number);
        form->pwdTwxtField->textField->setText(password);
        form->autorTextField->textField->setText(code);
    }

    // The keyboard goes (a touch on the form does that), then the button is tapped.
    void tapNext()
    {
        form->textFieldResignFirstResponse();
        host->advance(ui::Keyboard::kAnimationDuration);
        host->tap(centerOf(*form->nextButton));
    }

    // Waits for the n-th reply of a path to be handled.
    void waitForReply(const std::string& path, size_t n = 1)
    {
        ASSERT_TRUE(settleUntil([&] {
            auto sent = seen(path);
            return sent.size() >= n && sent[n - 1].status != 0;
        }));
        letRun(0);
    }

    // The SMS step pushed straight onto a caller's screen, as the first step does.
    void openSmsStep(const std::string& number = kRegistrationTestNumber, const std::string& password = kPassword)
    {
        caller = callerScreen();
        sms = OrvelBaseViewController::initWithBackItem<OVAuthPhoneViewController>();
        sms->setPhoneNumber(number);
        sms->setPassword(password);
        ViewControllerBase::pushViewController(*caller, sms, false);
        letRun(0);
        ASSERT_EQ(top(), sms);
        smsForm = sms->authPhoneView();
    }

    std::optional<std::string> timeTitle() const { return smsForm->timeButton->titleForState(ui::ControlStateNormal); }

    void finishWith(const std::string& code)
    {
        smsForm->authField->setText(code);
        sms->finishRegisterAction();
    }

    std::vector<std::string> actionsNamed(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const auto& a : records("#action#"))
            if (a.find(name) != std::string::npos)
                out.push_back(a);
        return out;
    }

    std::shared_ptr<ui::ViewController> caller;
    std::shared_ptr<OVRegisterViewController> reg;
    std::shared_ptr<OVRegisterView> form;
    std::shared_ptr<OVAuthPhoneViewController> sms;
    std::shared_ptr<OVAuthPhoneView> smsForm;
    std::vector<bool> answers;
};

} // namespace

// A new user registers end to end: the number is free, the SMS code goes out with the
// picture's code, the code from the SMS finishes the registration, the user is stored and
// the comment's caller gets yes. The password and the code never reach a file.
TEST_F(RegistrationTest, NewUserRegistersWithAPhoneNumber)
{
    openRegistration();
    fill(kRegistrationTestNumber, kPassword, captcha());
    tapNext();
    ASSERT_TRUE(settleUntil([&] { return std::dynamic_pointer_cast<OVAuthPhoneViewController>(top()) != nullptr; }));
    letRun(0);
    EXPECT_EQ(notices(), std::vector<std::string>{"已发送短信"});
    ASSERT_EQ(seen("api/checkMobile").size(), 1u);
    EXPECT_EQ(seen("api/checkMobile")[0].param("u"), kRegistrationTestNumber);
    auto sent = seen("api/sendmsg");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("mobile"), kRegistrationTestNumber);
    EXPECT_EQ(sent[0].param("comefrom"), "19");
    EXPECT_EQ(sent[0].param("pf"), "2");
    EXPECT_FALSE(sent[0].param("auth").empty());

    sms = std::dynamic_pointer_cast<OVAuthPhoneViewController>(top());
    smsForm = sms->authPhoneView();
    ASSERT_TRUE(smsForm->phoneLabel->attributedText());
    EXPECT_EQ(smsForm->phoneLabel->attributedText()->text(), std::string("验证码已发送到: ") + kRegistrationTestNumber);
    EXPECT_EQ(timeTitle(), "60秒后重试");

    const auto code = sandbox::AccountStore::lastSmsCode(kRegistrationTestNumber);
    ASSERT_TRUE(code);
    typeInto(*smsForm->authField, *code);
    smsForm->authField->resignFirstResponder();
    host->advance(ui::Keyboard::kAnimationDuration);
    host->tap(centerOf(*smsForm->finishButton));
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(notices(), std::vector<std::string>{"注册成功"});

    auto registered = seen("api/mobileregister");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].param("u"), kRegistrationTestNumber);
    EXPECT_EQ(registered[0].param("k"), kPassword);
    EXPECT_EQ(registered[0].param("cert"), *code);
    EXPECT_EQ(registered[0].param("comefrom"), "19");
    EXPECT_EQ(registered[0].param("si[terminal]"), "02");

    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname(), "澜屿用户5678");
    EXPECT_EQ(user->uname(), kRegistrationTestNumber);
    EXPECT_FALSE(user->userId().empty());
    EXPECT_EQ(user->token().size(), 32u);
    EXPECT_TRUE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
    ASSERT_TRUE(settleUntil([&] { return !records("#register#").empty(); }));
    EXPECT_EQ(records("#register#"), std::vector<std::string>{"#register#type=phone$yn=yes"});

    auto& settings = base::Settings::standard();
    for (const char* key : {"uname", "phoneNumber", "phoneSecret", "phoneAuthCode"})
        EXPECT_FALSE(settings.contains(key)) << key;
    for (const std::string& secret : {std::string(kPassword), *code, user->token()})
        EXPECT_EQ(filesHolding(secret), std::vector<std::string>{}) << secret;
}

// The first step's checks, in order, each with its notice and no request.
TEST_F(RegistrationTest, FirstStepChecksInOrder)
{
    openRegistration();
    EXPECT_TRUE(form->agreeButton->isSelected());
    struct Case {
        std::string number, password, code;
        bool untick;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"", "", "", false, "请输入手机号"},
        {"1391234567", kPassword, "1234", false, "手机号码不正确"},
        {kRegistrationTestNumber, "", "1234", false, "请输入密码"},
        {kRegistrationTestNumber, kPassword, "", false, "请输入验证码"},
        {kRegistrationTestNumber, kPassword, "1234", true, "请阅读并同意《澜屿使用协议》"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        fill(c.number, c.password, c.code);
        if (c.untick)
            host->tap(centerOf(*form->agreeButton));
        tapNext();
        letRun(0);
        EXPECT_EQ(notices(), std::vector<std::string>{c.notice});
        EXPECT_TRUE(form->nextButton->isUserInteractionEnabled());
    }
    EXPECT_FALSE(form->agreeButton->isSelected());
    EXPECT_TRUE(seen("api/checkMobile").empty());
    // the records travel apart: wait for both kinds before counting
    ASSERT_TRUE(settleUntil(
        [&] { return actionsNamed("reg_getsms").size() == cases.size() && !actionsNamed("reg_protocol").empty(); }));
    EXPECT_EQ(actionsNamed("reg_protocol").size(), 1u);
}

// Two taps within two seconds start one chain; a registered number stops before the SMS
// request. The button works again two seconds after the tap.
TEST_F(RegistrationTest, OneChainPerTapAndATakenNumberStops)
{
    openRegistration();
    fill("13800138000", kPassword, captcha());
    tapNext();
    tapNext();
    waitForReply("api/checkMobile");
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"手机号码已存在"});
    EXPECT_EQ(seen("api/checkMobile").size(), 1u);
    EXPECT_TRUE(seen("api/sendmsg").empty());
    EXPECT_FALSE(form->nextButton->isUserInteractionEnabled());
    advance(OVRegisterViewController::kNextButtonLock);
    host->settle();
    EXPECT_TRUE(form->nextButton->isUserInteractionEnabled());
    tapNext();
    waitForReply("api/checkMobile", 2);
    EXPECT_EQ(seen("api/checkMobile").size(), 2u);
}

// The SMS request's replies: a wrong picture code empties and focuses the captcha row
// and loads a new picture; another refusal shows its message; a code other than 1 still
// opens the second step, without a notice.
TEST_F(RegistrationTest, SmsRequestReplies)
{
    openRegistration();
    // The sandbox's codes are digits: letters are always wrong.
    const auto firstPicture = form->authorButton->backgroundImageForState(ui::ControlStateNormal);
    fill(kRegistrationTestNumber, kPassword, "abcd");
    tapNext();
    waitForReply("api/sendmsg");
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"验证码错误"});
    EXPECT_TRUE(form->autorTextField->textField->text().empty());
    EXPECT_TRUE(form->autorTextField->textField->isFirstResponder());
    ASSERT_TRUE(settleUntil(
        [&] { return form->authorButton->backgroundImageForState(ui::ControlStateNormal) != firstPicture; }));
    EXPECT_EQ(seen("index.php/public/authcode").size(), 1u);
    EXPECT_EQ(top(), reg);

    reply("api/sendmsg", R"({"code": 0, "message": "操作过于频繁，请稍候重试"})", 1);
    advance(OVRegisterViewController::kNextButtonLock);
    fill(kRegistrationTestNumber, kPassword, "1234");
    tapNext();
    waitForReply("api/sendmsg", 2);
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"操作过于频繁，请稍候重试"});
    EXPECT_EQ(top(), reg);

    reply("api/sendmsg", R"({"code": 2})", 1);
    advance(OVRegisterViewController::kNextButtonLock);
    fill(kRegistrationTestNumber, kPassword, "1234");
    tapNext();
    waitForReply("api/sendmsg", 3);
    EXPECT_EQ(noticesOfReply(false), std::vector<std::string>{});
    EXPECT_TRUE(std::dynamic_pointer_cast<OVAuthPhoneViewController>(top()));
}

// The countdown: "60秒后重试" at once and deaf to taps, 59 a second later, 1 at 59 s,
// "重新获取" in red at 60 s. A second countdown replaces the first instead of racing it.
TEST_F(RegistrationTest, CountdownTitles)
{
    openSmsStep();
    EXPECT_EQ(timeTitle(), "60秒后重试");
    EXPECT_FALSE(smsForm->timeButton->isUserInteractionEnabled());
    EXPECT_EQ(smsForm->timeButton->backgroundColor(), AccountStyle::waitingGrey());
    advance(1);
    EXPECT_EQ(timeTitle(), "59秒后重试");
    advance(58);
    EXPECT_EQ(timeTitle(), "1秒后重试");
    advance(1);
    EXPECT_EQ(timeTitle(), "重新获取");
    EXPECT_EQ(smsForm->tbtTitle(), std::nullopt);
    EXPECT_TRUE(smsForm->timeButton->isUserInteractionEnabled());
    EXPECT_EQ(smsForm->timeButton->backgroundColor(), AccountStyle::activeRed());
    EXPECT_FALSE(sms->countdown().isRunning());

    sms->startTime();
    advance(30.5);
    sms->startTime();
    // The first countdown would have ended at 60 s.
    advance(29.7);
    EXPECT_EQ(timeTitle(), "31秒后重试");
    advance(31);
    EXPECT_EQ(timeTitle(), "重新获取");
}

// A new code: accepted, refused, refused for the limit, or no usable reply.
TEST_F(RegistrationTest, ResendReplies)
{
    openSmsStep();
    advance(SmsCountdown::kSeconds);
    struct Case {
        const char* body;
        std::vector<std::string> notices;
        bool counting;
    };
    const std::vector<Case> cases = {
        {R"({"code": 1})", {"已发送验证码"}, true},
        {R"({"code": 0, "message": "手机号码已存在"})", {"发送验证码失败"}, false},
        {R"({"message": "发送验证码次数达到上限"})", {"已达到上限，12小时后重试"}, false},
        {R"({"code": 0, "message": "此手机号违反用户协议，已封停，如果有申诉，请联系客服。"})",
         {"已达到上限，12小时后重试"},
         false},
        {"[]", {}, false},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply("api/sendmsg", c.body, 1);
        host->tap(centerOf(*smsForm->timeButton));
        waitForReply("api/sendmsg", ++n);
        EXPECT_EQ(seen("api/sendmsg").back().param("mobile"), kRegistrationTestNumber);
        EXPECT_EQ(seen("api/sendmsg").back().form.size(), 1u);
        EXPECT_EQ(noticesOfReply(!c.notices.empty()), c.notices);
        EXPECT_EQ(sms->countdown().isRunning(), c.counting);
        EXPECT_EQ(timeTitle(), c.counting ? "60秒后重试" : "重新获取");
        advance(SmsCountdown::kSeconds);
    }
}

// The account server gives each number five codes in twelve hours: the sixth ask shows
// the limit and starts no countdown.
TEST_F(RegistrationTest, SendingLimitOfTheServer)
{
    openRegistration();
    fill(kRegistrationTestNumber, kPassword, captcha());
    tapNext();
    ASSERT_TRUE(settleUntil([&] { return std::dynamic_pointer_cast<OVAuthPhoneViewController>(top()) != nullptr; }));
    sms = std::dynamic_pointer_cast<OVAuthPhoneViewController>(top());
    smsForm = sms->authPhoneView();
    notices();
    for (int resend = 1; resend <= sandbox::AccountStore::kSmsSendsPerWindow; ++resend) {
        SCOPED_TRACE(resend);
        advance(SmsCountdown::kSeconds);
        host->tap(centerOf(*smsForm->timeButton));
        waitForReply("api/sendmsg", resend + 1);
        const bool limited = resend == sandbox::AccountStore::kSmsSendsPerWindow;
        EXPECT_EQ(noticesOfReply(true),
                  std::vector<std::string>{limited ? "已达到上限，12小时后重试" : "已发送验证码"});
        EXPECT_EQ(sms->countdown().isRunning(), !limited);
    }
    EXPECT_EQ(timeTitle(), "重新获取");
}

// Finishing: the checks before the request (event 109 is still sent), and every kind of
// refusal, each giving the button back. Only refusals leave a "no" record.
TEST_F(RegistrationTest, FinishChecksAndRefusals)
{
    openSmsStep();
    setNetwork(false);
    finishWith("123456");
    EXPECT_EQ(notices(), std::vector<std::string>{"无网络连接，请检查您的网络"});
    setNetwork(true);
    finishWith("");
    EXPECT_EQ(notices(), std::vector<std::string>{"请输入验证码"});
    letRun(0);
    EXPECT_TRUE(seen("api/mobileregister").empty());
    ASSERT_TRUE(settleUntil([&] { return actionsNamed("reg_finish").size() == 2; }));

    struct Case {
        const char* body;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {R"({"code": 0, "message": "验证码不正确"})", {"验证码错误"}},
        {R"({"code": 0, "message": "密码格式不正确"})", {"密码格式不正确"}},
        {R"({"code": 0, "message": "操作过于频繁，请稍候重试"})", {"操作过于频繁，请稍候重试"}},
        {R"({"code": 0, "message": "手机号码已存在"})", {}},
        // Accepted with a token too short to sign in with: said, but no record.
        {R"({"code": 1, "data": {"token": "0123456789"}})", {"注册失败，请稍后重试"}},
        {"[]", {}},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply("api/mobileregister", c.body, 1);
        finishWith("123456");
        EXPECT_FALSE(smsForm->finishButton->isUserInteractionEnabled());
        waitForReply("api/mobileregister", ++n);
        EXPECT_EQ(noticesOfReply(!c.notices.empty()), c.notices);
        EXPECT_TRUE(smsForm->finishButton->isUserInteractionEnabled());
        EXPECT_EQ(top(), sms);
    }
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_TRUE(seen("api/getuserinfo").empty());
    ASSERT_TRUE(settleUntil([&] { return records("#register#").size() >= 5; }));
    EXPECT_EQ(records("#register#"), std::vector<std::string>(5, "#register#type=phone$yn=no"));
}

// After an accepted registration: user information that fails leaves the user told and
// nothing stored; with it, a null nickname becomes "user" and the guid, and with no login
// check running the stack goes back to its root.
TEST_F(RegistrationTest, UserInformationAfterRegistration)
{
    openSmsStep();
    const char* accepted = R"({"code": 1, "data": {"token": "0123456789abcdef", "uname": "u-1", "realNameStatus": 0}})";
    reply("api/mobileregister", accepted, 1);
    reply("api/getuserinfo", "[]", 1);
    finishWith("123456");
    ASSERT_TRUE(settleUntil([&] { return ui::TopMessage::current() != nullptr; }));
    EXPECT_EQ(notices(), std::vector<std::string>{"注册成功，请登录"});
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_EQ(top(), sms);

    reply("api/mobileregister", accepted, 1);
    reply("api/getuserinfo", R"({"code": 1, "data": {"guid": "g-1", "nickname": null,
                                 "image": "http%3A%2F%2Fimg.lanyu.cn%2Fa+b.png"}})");
    finishWith("123456");
    ASSERT_TRUE(settleUntil([&] { return OVLoginUserInfo::isLogin(); }));
    letRun();
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    EXPECT_EQ(user->nickname(), "userg-1");
    EXPECT_EQ(user->userId(), "g-1");
    EXPECT_EQ(user->uname(), "u-1");
    EXPECT_EQ(user->avatar(), "http://img.lanyu.cn/a b.png");
    EXPECT_EQ(seen("api/getuserinfo").back().param("sid"), "0123456789abcdef");
    EXPECT_EQ(notices(), std::vector<std::string>{"注册成功"});
    EXPECT_EQ(top(), caller);
    EXPECT_TRUE(answers.empty());
}

// The notice line: the number centred, the blank and the eleven digits from position 8
// in red, the prefix without a colour of its own; a short number stays within the text.
TEST_F(RegistrationTest, NoticeLine)
{
    const ui::AttributedString line = OVAuthPhoneView::createAttributedStringByString(kRegistrationTestNumber);
    EXPECT_EQ(line.text(), std::string("验证码已发送到: ") + kRegistrationTestNumber);
    EXPECT_EQ(line.paragraphStyle().alignment, ui::TextAlignment::Center);
    EXPECT_EQ(line.attributesAt(7).color, std::nullopt);
    for (size_t i = 8; i < 20; ++i)
        EXPECT_EQ(line.attributesAt(i).color, AccountStyle::activeRed()) << i;
    EXPECT_EQ(line.length(), 20u);
    const ui::AttributedString shortLine = OVAuthPhoneView::createAttributedStringByString("139");
    EXPECT_EQ(shortLine.attributesAt(11).color, AccountStyle::activeRed());
    EXPECT_EQ(shortLine.length(), 12u);
}

// Pictures of the registration form and of the SMS step with its countdown, on both
// phones.
TEST_F(RegistrationTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        OVLoginManager::shareInstance()->clearLoginGuard();
        openRegistration();
        fill(kRegistrationTestNumber, kPassword, "");
        letRun();
        EXPECT_EQ(form->orvelAgreement->font().pointSize(), std::string(mode) == "750x1334" ? 12 : 14);
        EXPECT_NEAR(form->lineView->frame().height(), std::string(mode) == "750x1334" ? 0.5 : 0.3, 1e-9);
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-register-") + mode)));

        openSmsStep();
        advance(5);
        letRun(0);
        EXPECT_EQ(timeTitle(), "55秒后重试");
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-sms-") + mode)));
    }
}
