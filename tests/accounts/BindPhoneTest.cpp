// Phone binding against the sandbox's account server: a signed-in user without a bound
// phone reaches the binding screen from the login guard, asks for an SMS code with the
// picture's code and binds the number; the checks, refusals and the bind button's state.
#include "tests/accounts/AccountsTest.h"

#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVBindPhoneViewController.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Renderer.h"
#include "sandbox/AccountSessions.h"
#include "sandbox/AccountStore.h"
#include "tests/support/Pictures.h"

using namespace accountstest;

namespace {

constexpr const char* kNumber = "13912345678";

class BindPhoneTest : public AccountsTest {
protected:
    // A WeChat account without a phone signs in; the comment's check offers binding and
    // "绑定手机" opens the binding screen over the caller's, whose first picture arrives.
    void openFromGuard()
    {
        bool done = false;
        ThirdPlatformLoginCenter::sharedInstance()->loginWithPlatformType(
            services::platform::Wechat, [&](bool, const std::string&) { done = true; });
        ASSERT_TRUE(settleUntil([&] { return done; }));
        ASSERT_FALSE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
        caller = callerScreen();
        OVLoginManager::shareInstance()->loginManagerInViewController(caller, 1,
                                                                      [this](bool yes) { answers.push_back(yes); });
        ASSERT_TRUE(settleUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
        ui::AlertView::visibleAlerts().front()->buttonAtIndex(1)->sendActionsForControlEvents(
            ui::ControlEventTouchUpInside);
        letRun();
        screen = std::dynamic_pointer_cast<OVBindPhoneViewController>(top());
        ASSERT_TRUE(screen);
        form = screen->bindPhoneView();
        ASSERT_TRUE(settleUntil(
            [&] { return form->authorImgButton->backgroundImageForState(ui::ControlStateNormal) != nullptr; }));
        notices();
        server->clearRequests();
    }

    ui::TextField& phone() { return *form->phoneTextFieldView->textField; }
    ui::TextField& captchaField() { return *form->authorImgTextFieldView->textField; }
    ui::TextField& smsCode() { return *form->authorNumTextFieldView->textField; }

    // Set from code, as a paste would leave them; the button then follows.
    void fill(const std::string& number, const std::string& captcha, const std::string& code)
    {
        phone().setText(number);
        captchaField().setText(captcha);
        smsCode().setText(code);
        screen->updateBindButtonFromFields();
    }

    void tap(const ui::Button& button)
    {
        form->resignTextFieldFirstResponser();
        host->advance(ui::Keyboard::kAnimationDuration);
        host->tap(centerOf(button));
    }

    bool bindEnabled() const { return form->bindingButton->isUserInteractionEnabled(); }
    int bindRed() const
    {
        return testsupport::rgbAt(*form->bindingButton->backgroundImageForState(ui::ControlStateNormal), 0, 0).r;
    }

    void waitForReply(const std::string& path, size_t n = 1)
    {
        ASSERT_TRUE(settleUntil([&] {
            auto sent = seen(path);
            return sent.size() >= n && sent[n - 1].status != 0;
        }));
        letRun(0);
    }

    std::shared_ptr<ui::ViewController> caller;
    std::shared_ptr<OVBindPhoneViewController> screen;
    std::shared_ptr<OVBindPhoneView> form;
    std::vector<bool> answers;
};

} // namespace

// The guard's "绑定手机" leads here; the SMS code goes out with the picture's code and the
// login token, the code binds the number, the caller gets yes and the server knows the
// phone from then on.
TEST_F(BindPhoneTest, SignedInUserBindsAPhone)
{
    openFromGuard();
    const std::string token = OVLoginUserInfo::getCurrentLoginUserInfo()->token();
    typeInto(phone(), kNumber);
    typeInto(captchaField(), sandbox::AccountSessions::lastCaptcha().value_or(""));
    EXPECT_FALSE(bindEnabled());
    tap(*form->timeButton);
    waitForReply("api/sendmsg");
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"已发送短信"});
    auto sent = seen("api/sendmsg")[0];
    EXPECT_EQ(sent.param("mobile"), kNumber);
    EXPECT_EQ(sent.param("sid"), token);
    EXPECT_FALSE(sent.hasParam("comefrom"));
    EXPECT_EQ(form->timetitle(), "60秒后重试");
    EXPECT_FALSE(form->timeButton->isUserInteractionEnabled());
    advance(60);
    EXPECT_EQ(form->timeButton->titleForState(ui::ControlStateNormal), "重新获取");
    EXPECT_TRUE(form->timeButton->isUserInteractionEnabled());

    const auto code = sandbox::AccountStore::lastSmsCode(kNumber);
    ASSERT_TRUE(code);
    typeInto(smsCode(), *code);
    EXPECT_TRUE(bindEnabled());
    EXPECT_EQ(bindRed(), 245);
    tap(*form->bindingButton);
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(notices(), std::vector<std::string>{"绑定成功"});
    EXPECT_TRUE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
    auto bound = seen("api/bindrealnamemobile");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].param("cert"), *code);
    EXPECT_EQ(bound[0].param("sid"), token);
    EXPECT_EQ(filesHolding(*code), std::vector<std::string>{});

    // The next check goes through at once: the server has the phone.
    answers.clear();
    OVLoginManager::shareInstance()->loginManagerInViewController(caller, 1,
                                                                  [this](bool yes) { answers.push_back(yes); });
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The checks before each request, and the server's refusals, each with its notice.
TEST_F(BindPhoneTest, ChecksAndRefusals)
{
    openFromGuard();
    const long sms = OVBindPhoneView::kSmsTag;
    const long bind = OVBindPhoneView::kBindTag;
    struct Case {
        long tag;
        std::string number, captcha, code;
        bool network;
        std::string notice;
        const char* path; // the last request made, or nullptr for none
    };
    const std::vector<Case> cases = {
        {sms, kNumber, "1234", "", false, "网络未连接，请检查网络设置", nullptr},
        {sms, "", "1234", "", true, "请输入要绑定的手机号码", nullptr},
        {sms, "1391234567", "1234", "", true, "手机号码不存在", nullptr},
        {sms, kNumber, "", "", true, "请输入验证码", nullptr},
        {bind, kNumber, "1234", "", true, "请输入短信验证码", nullptr},
        {sms, "13800138000", "1234", "", true, "手机号码已存在", "api/checkMobile"},
        {bind, "13800138000", "1234", "123456", true, "手机号码已存在", "api/checkMobile"},
        {bind, kNumber, "1234", "000000", true, "绑定失败", "api/bindrealnamemobile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice + " " + c.number);
        server->clearRequests();
        fill(c.number, c.captcha, c.code);
        setNetwork(c.network);
        screen->actionEventInOVBindPhoneView(*form, c.tag);
        if (c.path)
            waitForReply(c.path);
        else
            letRun(0);
        EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{c.notice});
        const auto all = server->requests();
        EXPECT_EQ(all.empty() ? std::string() : all.back().path, c.path ? c.path : "");
    }
    // A taken number leaves the bind button refused until the next edit.
    screen->bindButtonCanBind(true);
    fill("13800138000", "1234", "123456");
    screen->actionEventInOVBindPhoneView(*form, bind);
    waitForReply("api/checkMobile");
    EXPECT_FALSE(bindEnabled());
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"手机号码已存在"});
    typeInto(phone(), "\b");
    EXPECT_TRUE(bindEnabled());
}

// The binding reply: a failed transport says "绑定失败" and gives the button back, a busy
// server says so, a wrong picture code for the SMS empties and focuses the captcha row
// and brings a new picture.
TEST_F(BindPhoneTest, FailedRepliesGiveTheButtonBack)
{
    openFromGuard();
    fill(kNumber, "1234", "123456");
    sandbox::Fault broken;
    broken.status = 500;
    broken.times = 1;
    server->setFault(sandboxPath("api/bindrealnamemobile"), broken);
    tap(*form->bindingButton);
    waitForReply("api/bindrealnamemobile");
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"绑定失败"});
    EXPECT_TRUE(bindEnabled());
    EXPECT_EQ(bindRed(), 245);

    reply("api/bindrealnamemobile", R"({"code": -1})", 1);
    tap(*form->bindingButton);
    waitForReply("api/bindrealnamemobile", 2);
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"系统繁忙，请稍候重试"});
    EXPECT_TRUE(bindEnabled());
    EXPECT_FALSE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
    EXPECT_TRUE(answers.empty());

    fill(kNumber, "abcd", "");
    tap(*form->timeButton);
    waitForReply("api/sendmsg");
    EXPECT_EQ(noticesOfReply(true), std::vector<std::string>{"验证码错误"});
    EXPECT_TRUE(captchaField().text().empty());
    EXPECT_TRUE(captchaField().isFirstResponder());
    ASSERT_TRUE(settleUntil([&] { return seen("index.php/public/authcode").size() == 1; }));
    EXPECT_EQ(form->timetitle(), std::nullopt);
}

// The bind button follows all three fields after every edit, wherever it is made.
TEST_F(BindPhoneTest, BindButtonFollowsAllFields)
{
    openFromGuard();
    EXPECT_FALSE(bindEnabled());
    EXPECT_EQ(bindRed(), 153);
    typeInto(phone(), "13945678");
    typeInto(captchaField(), "1234");
    EXPECT_FALSE(bindEnabled());
    // A paste into the middle of the number, then the code.
    phone().becomeFirstResponder();
    phone().setSelectedRange({3, 0});
    host->typeText("123");
    EXPECT_EQ(phone().text(), kNumber);
    typeInto(smsCode(), "123456");
    EXPECT_TRUE(bindEnabled());
    EXPECT_EQ(bindRed(), 245);
    // Deleting the first character greys what is left; the button stays.
    captchaField().becomeFirstResponder();
    captchaField().setSelectedRange({1, 0});
    host->typeText("\b");
    EXPECT_EQ(captchaField().text(), "234");
    EXPECT_EQ(captchaField().textColor(), AccountStyle::waitingGrey());
    EXPECT_TRUE(bindEnabled());
    // A deletion in the middle that empties nothing leaves it; emptying a field turns it off.
    smsCode().becomeFirstResponder();
    smsCode().setSelectedRange({3, 0});
    host->typeText("\b");
    EXPECT_TRUE(bindEnabled());
    host->typeText("\b\b");
    smsCode().setSelectedRange({3, 0});
    host->typeText("\b\b\b");
    EXPECT_TRUE(smsCode().text().empty());
    EXPECT_FALSE(bindEnabled());
    EXPECT_EQ(bindRed(), 153);
}

// A stored user without a login token: asking for a code or binding stops with a notice,
// and nothing is sent without "sid".
TEST_F(BindPhoneTest, WithoutALoginTokenNothingIsSent)
{
    openFromGuard();
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", ""}, {"uname", "u"}, {"realNameStatus", "1"}});
    fill(kNumber, "1234", "123456");
    for (long tag : {OVBindPhoneView::kSmsTag, OVBindPhoneView::kBindTag}) {
        SCOPED_TRACE(tag);
        screen->actionEventInOVBindPhoneView(*form, tag);
        letRun(0);
        ASSERT_TRUE(settleUntil([&] { return ui::TopMessage::current() != nullptr; }));
        EXPECT_EQ(notices(), std::vector<std::string>{"登录已失效，请重新登录"});
    }
    letRun(0);
    EXPECT_TRUE(seen("api/sendmsg").empty());
    EXPECT_TRUE(seen("api/bindrealnamemobile").empty());
}

// Pictures of the binding form, filled and counting, on both phones.
TEST_F(BindPhoneTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        OVLoginUserInfo::deleteLoginUserInfo();
        openFromGuard();
        fill(kNumber, "1234", "");
        screen->startTime();
        advance(12);
        letRun(0);
        EXPECT_EQ(form->timetitle(), "48秒后重试");
        EXPECT_NEAR(form->oneLineView->frame().height(), std::string(mode) == "750x1334" ? 0.5 : 0.3, 1e-9);
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-bind-") + mode)));
        screen->backAction();
        letRun();
    }
}
