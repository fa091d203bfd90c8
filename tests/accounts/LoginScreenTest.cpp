// The login screen against the sandbox's account server: own-account logins with their
// checks, captcha and replies, social-network logins, the binding offer, and where the
// screen's buttons lead.
#include "tests/accounts/AccountsTest.h"

#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVBindPhoneViewController.h"
#include "app/accounts/OVImgTextView.h"
#include "app/accounts/OVLoginViewController.h"
#include "app/accounts/OVRegisterViewController.h"
#include "app/accounts/OVSimpleWebViewController.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "sandbox/AccountSessions.h"
#include "tests/support/Pictures.h"

using namespace accountstest;

namespace {

class LoginScreenTest : public AccountsTest {
protected:
    // The comment box asks the guard with nobody signed in: the login screen comes.
    void openFromComment(uint64_t event = 1)
    {
        caller = callerScreen();
        OVLoginManager::shareInstance()->loginManagerInViewController(caller, event,
                                                                      [this](bool yes) { answers.push_back(yes); });
        letRun();
        login = std::dynamic_pointer_cast<OVLoginViewController>(top());
        ASSERT_TRUE(login);
        form = login->orvelLoginView();
        notices();
        server->clearRequests();
    }

    ui::TextField& field(const std::shared_ptr<RegisterTextFieldView>& row) { return *row->textField; }

    // Types into a row as a person would: focus, then the keys.
    void type(const std::shared_ptr<RegisterTextFieldView>& row, const std::string& text)
    {
        typeInto(field(row), text);
    }

    void fill(const std::string& account, const std::string& password)
    {
        field(form->accountTextField).setText("");
        field(form->secretTextField).setText("");
        type(form->accountTextField, account);
        type(form->secretTextField, password);
    }

    // The keyboard closes first (a touch on the form does that), then the button loginScreenTestIs tapped.
    void tapLogin()
    {
        form->resignTextFieldFirstResponser();
        host->advance(ui::Keyboard::kAnimationDuration);
        host->tap(centerOf(*form->loginButton));
    }

    bool loginEnabled() const { return form->loginButton->isUserInteractionEnabled(); }

    // The colour the login button shows (its 1×1 background picture).
    testsupport::Rgb255 loginColour() const
    {
        auto image = form->loginButton->backgroundImageForState(ui::ControlStateNormal);
        return testsupport::rgbAt(*image, 0, 0);
    }

    // Taps login and waits for the server's login reply to be handled.
    void loginAndWait()
    {
        const size_t before = seen("api/simplelogin").size();
        tapLogin();
        ASSERT_TRUE(settleUntil([&] {
            auto sent = seen("api/simplelogin");
            return sent.size() > before && sent.back().status != 0
                && form->accountTextField->isUserInteractionEnabled();
        }));
        letRun(0);
    }

    std::shared_ptr<ui::ViewController> caller;
    std::shared_ptr<OVLoginViewController> login;
    std::shared_ptr<OVLoginView> form;
    std::vector<bool> answers;
};

template <class T> bool loginScreenTestIs(const std::shared_ptr<ui::ViewController>& screen)
{
    return std::dynamic_pointer_cast<T>(screen) != nullptr;
}

} // namespace

// The checks before any request, and the kind of account sent.
TEST_F(LoginScreenTest, ChecksAndKindOfAccount)
{
    openFromComment();
    struct Case {
        std::string account, password;
        bool network;
        std::string notice; // "" when a request goes out
        std::string type;
    };
    const std::vector<Case> cases = {
        {"13800138000", "pw", false, "无网络连接，请检查您的网络", ""},
        {"", "pw", true, "请输入账号", ""},
        {"13800138000", "", true, "请输入密码", ""},
        {"12345", "pw", true, "帐号不存在", ""},
        {"reader@lanyu.cn", "pw", true, "", "2"},
        {"13800138000", "pw", true, "", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        server->clearRequests();
        field(form->accountTextField).setText(c.account);
        field(form->secretTextField).setText(c.password);
        setNetwork(c.network);
        login->loginByOrvelAccount();
        if (c.notice.empty()) {
            ASSERT_TRUE(settleUntil([&] { return seen("api/simplelogin").size() == 1; }));
            auto sent = seen("api/simplelogin")[0];
            EXPECT_EQ(sent.param("u"), c.account);
            EXPECT_EQ(sent.param("type"), c.type);
            EXPECT_EQ(sent.param("comefrom"), "19");
            EXPECT_EQ(sent.param("pf"), "2");
            EXPECT_EQ(sent.param("si[os]"), "13");
            EXPECT_FALSE(sent.hasParam("auth"));
            ASSERT_TRUE(settleUntil([&] { return form->accountTextField->isUserInteractionEnabled(); }));
        } else {
            letRun(0);
            EXPECT_TRUE(seen("api/simplelogin").empty());
        }
        letRun(0);
        auto shown = notices();
        if (c.notice.empty())
            EXPECT_EQ(shown, std::vector<std::string>{"用户名或密码错误"});
        else
            EXPECT_EQ(shown, std::vector<std::string>{c.notice});
        EXPECT_TRUE(form->accountTextField->isUserInteractionEnabled());
        // A request or a refused account gives the button back.
        if (c.notice.empty() || c.notice == "帐号不存在") {
            EXPECT_TRUE(loginEnabled());
        }
    }
}

// The sample account signs in through the comment's check: the user loginScreenTestIs stored before
// "登录成功" and the "yes" record, the caller gets yes, the token stays out of the settings.
TEST_F(LoginScreenTest, OwnAccountLoginFinishesTheCheck)
{
    openFromComment();
    EXPECT_FALSE(loginEnabled());
    fill("13800138000", "lanyu2023");
    EXPECT_TRUE(loginEnabled());
    EXPECT_EQ(loginColour().r, 245);
    tapLogin();
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(notices(), std::vector<std::string>{"登录成功"});
    EXPECT_EQ(seen("api/getuserinfo").size(), 1u);
    EXPECT_EQ(seen("api/getuserinfo")[0].param("si[terminal]"), "02");

    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname(), "钱塘江边的风");
    EXPECT_FALSE(user->userId().empty());
    EXPECT_EQ(user->userType(), 0);
    EXPECT_EQ(base::intValue(user->realNameStatus()), 0);
    EXPECT_EQ(user->token().size(), 32u);
    ASSERT_TRUE(settleUntil([&] { return !records("#login#").empty(); }));
    EXPECT_EQ(records("#login#"), std::vector<std::string>{"#login#type=orvel$yn=yes"});

    auto& settings = base::Settings::standard();
    EXPECT_EQ(settings.getString("lastLoginerAccount"), "13800138000");
    EXPECT_FALSE(settings.contains("uname"));
    settings.synchronize();
    for (const auto& file : std::filesystem::recursive_directory_iterator(base::AppHome::root())) {
        if (!file.is_regular_file() || file.path().filename() == "keychain.json")
            continue;
        auto bytes = base::fs::readFile(file.path().string());
        if (bytes) {
            EXPECT_EQ(bytes->find(user->token()), std::string::npos) << file.path();
            EXPECT_EQ(bytes->find("lanyu2023"), std::string::npos) << file.path();
        }
    }
    // The next login screen starts with the account.
    auto again = OrvelBaseViewController::initWithBackItem<OVLoginViewController>();
    EXPECT_EQ(again->orvelLoginView()->accountTextField->textField->text(), "13800138000");
}

// Three wrong passwords and the server asks for the captcha: the row shows, a picture
// comes with a session cookie, and the login that carries its code and the same cookie
// gets through. A wrong code brings a new picture.
TEST_F(LoginScreenTest, CaptchaPathOnOneCookie)
{
    openFromComment();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        fill("13800138000", "wrong-password");
        loginAndWait();
        EXPECT_EQ(notices(), std::vector<std::string>{"用户名或密码错误"}) << attempt;
        EXPECT_FALSE(form->isShowAuthor());
    }
    loginAndWait();
    EXPECT_EQ(notices(), std::vector<std::string>{"请输入验证码"});
    EXPECT_TRUE(form->isShowAuthor());
    EXPECT_FALSE(form->autorTextField->isHidden());
    ASSERT_TRUE(
        settleUntil([&] { return form->authorButton->backgroundImageForState(ui::ControlStateNormal) != nullptr; }));
    auto picture = seen("index.php/public/authcode");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_TRUE(picture[0].header("Cookie").empty());
    // Filled but for the captcha: the button waits for it.
    EXPECT_FALSE(loginEnabled());

    // Codes are digits: letters are always wrong.
    type(form->autorTextField, "abcd");
    field(form->secretTextField).setText("lanyu2023");
    loginAndWait();
    EXPECT_EQ(notices(), std::vector<std::string>{"验证码错误"});
    ASSERT_TRUE(settleUntil(
        [&] { return seen("index.php/public/authcode").size() == 2 && field(form->autorTextField).text().empty(); }));

    const std::string code = sandbox::AccountSessions::lastCaptcha().value_or("");
    type(form->autorTextField, code);
    EXPECT_TRUE(loginEnabled());
    tapLogin();
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});

    auto logins = seen("api/simplelogin");
    const std::string cookie = logins.back().header("Cookie");
    EXPECT_NE(cookie.find(sandbox::AccountSessions::kCookieName), std::string::npos);
    EXPECT_EQ(seen("index.php/public/authcode")[1].header("Cookie"), cookie);
    EXPECT_EQ(logins.back().param("auth"), code);
}

// What each kind of login reply does; the rows and the button come back first every time.
TEST_F(LoginScreenTest, LoginReplies)
{
    openFromComment();
    struct Case {
        const char* body;
        std::vector<std::string> notices;
        bool captchaRow;
    };
    const std::vector<Case> cases = {
        // The busy text wins over a good code and token.
        {R"({"code": 1, "message": "系统繁忙，请稍后重试", "data": {"token": "0123456789abcdef"}})",
         {"系统繁忙，请稍后重试"},
         false},
        // A token of ten characters loginScreenTestIs no login, and says so.
        {R"({"code": 1, "data": {"token": "0123456789"}})", {"登录失败"}, false},
        {R"({"code": 0, "message": "操作过于频繁，请稍候重试"})", {"操作过于频繁，请稍候重试"}, false},
        {R"({"code": 0, "message": "验证码错误"})", {"验证码错误"}, false},
        {R"({"code": 0, "message": "用户名或密码错误", "data": {"authcode": 1}})", {"用户名或密码错误"}, false},
        {R"({"message": "账号已停用"})", {"账号已停用"}, false},
        {"[]", {}, false},
        {R"({"code": 7})", {}, false},
    };
    fill("13800138000", "lanyu2023");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply("api/simplelogin", c.body);
        loginAndWait();
        EXPECT_EQ(notices(), c.notices);
        EXPECT_EQ(form->isShowAuthor(), c.captchaRow);
        EXPECT_TRUE(loginEnabled());
        EXPECT_TRUE(form->secretTextField->isUserInteractionEnabled());
        EXPECT_TRUE(seen("api/getuserinfo").empty());
        EXPECT_FALSE(OVLoginUserInfo::isLogin());
        EXPECT_TRUE(answers.empty());
    }
}

// The user-information reply: a null nickname becomes "user" and the guid; the avatar loginScreenTestIs
// decoded. Without a usable reply nothing loginScreenTestIs stored and the login says it failed.
TEST_F(LoginScreenTest, UserInformationReply)
{
    openFromComment(2);
    fill("13800138000", "lanyu2023");
    reply("api/getuserinfo", "[]", 1);
    loginAndWait();
    ASSERT_TRUE(settleUntil([&] { return ui::TopMessage::current() != nullptr; }));
    EXPECT_EQ(notices(), std::vector<std::string>{"登录失败"});
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_EQ(top(), login);
    ASSERT_TRUE(settleUntil([&] { return !records("#login#").empty(); }));
    EXPECT_EQ(records("#login#"), std::vector<std::string>{"#login#type=orvel$yn=no"});

    reply("api/getuserinfo", R"({"code": 1, "data": {"guid": "g-40001", "nickname": null,
                                 "image": "http%3A%2F%2Fimg.lanyu.cn%2Fa%20b.png"}})");
    tapLogin();
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname(), "userg-40001");
    EXPECT_EQ(user->userId(), "g-40001");
    EXPECT_EQ(user->avatar(), "http://img.lanyu.cn/a b.png");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The login button follows all three fields after every edit, wherever it loginScreenTestIs made.
TEST_F(LoginScreenTest, LoginButtonFollowsTheFields)
{
    openFromComment();
    type(form->accountTextField, "13800138000");
    EXPECT_FALSE(loginEnabled());
    type(form->secretTextField, "pw");
    EXPECT_TRUE(loginEnabled());
    host->typeText("\b\b");
    EXPECT_FALSE(loginEnabled());
    EXPECT_EQ(loginColour().r, 204);
    host->typeText("p");
    EXPECT_TRUE(loginEnabled());

    // Deleting the first character of the account greys what loginScreenTestIs left; the button stays.
    auto& account = field(form->accountTextField);
    account.becomeFirstResponder();
    account.setSelectedRange({1, 0});
    host->typeText("\b");
    EXPECT_EQ(account.text(), "3800138000");
    EXPECT_EQ(account.textColor(), AccountStyle::disabledGrey());
    EXPECT_TRUE(loginEnabled());
    // Emptied from its end, the account turns the button off.
    account.setSelectedRange({10, 0});
    host->typeText(std::string(10, '\b'));
    EXPECT_FALSE(loginEnabled());
    host->typeText("1");
    EXPECT_EQ(account.textColor(), AccountStyle::bodyText());
    EXPECT_TRUE(loginEnabled());

    // With the captcha row shown, it needs the captcha as well.
    form->setIsShowAuthor(true);
    login->updateLoginButtonFromFields();
    EXPECT_FALSE(loginEnabled());
    type(form->autorTextField, "1234");
    EXPECT_TRUE(loginEnabled());
}

// Binding offer after a login whose account has no bound phone: an alert after a comment
// check ("取消" keeps the user signed in on the login screen), the binding screen at once
// after a subscribe check.
TEST_F(LoginScreenTest, BindingOfferFollowsTheEvent)
{
    reply("api/simplelogin",
          R"({"code": 1, "data": {"token": "0123456789abcdef", "uname": "u", "realNameStatus": 1}})");
    reply("api/getuserinfo", R"({"code": 1, "data": {"guid": "g-7", "nickname": "河边"}})");
    openFromComment(1);
    fill("13800138000", "lanyu2023");
    tapLogin();
    ASSERT_TRUE(settleUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
    auto alert = ui::AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->message(), "为了您的个人信息安全和合法权益，请绑定手机后发表评论");
    alert->buttonAtIndex(0)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    letRun();
    EXPECT_EQ(top(), login);
    EXPECT_TRUE(OVLoginUserInfo::isLogin());
    EXPECT_TRUE(answers.empty());

    login->backAction();
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{false});
    answers.clear();
    OVLoginUserInfo::deleteLoginUserInfo();
    openFromComment(2);
    fill("13800138000", "lanyu2023");
    tapLogin();
    ASSERT_TRUE(settleUntil([&] { return loginScreenTestIs<OVBindPhoneViewController>(top()); }));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

// Social-network tiles: status 1 offers binding, "-1" (no status from the server) ends
// through the guard, which answers no for an unbound user; failures show their text.
TEST_F(LoginScreenTest, SocialTiles)
{
    openFromComment(2);
    host->tap(centerOf(*form->wxLoginButton));
    ASSERT_TRUE(settleUntil([&] { return loginScreenTestIs<OVBindPhoneViewController>(top()); }));
    EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->userType(), 1);
    ASSERT_TRUE(settleUntil([&] { return !records("#login#").empty(); }));
    EXPECT_EQ(records("#login#"), std::vector<std::string>{"#login#type=weixin$yn=yes"});
    EXPECT_EQ(records("#action#").size(), 1u);
    EXPECT_NE(records("#action#")[0].find("login_wx"), std::string::npos);
    ViewControllerBase::popToViewController(*top(), login, false);
    letRun();

    reply("api/checktrdptybind", R"({"code": 1})", 1);
    reply("api/trdptylogin", R"({"code": 1, "data": {"token": "0123456789abcdef", "guid": "g-9"}})", 1);
    host->tap(centerOf(*form->sinaLoginButton));
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->realNameStatus(), "-1");

    OVLoginUserInfo::deleteLoginUserInfo();
    openFromComment(1);
    services::SharingClient::shared().queueAuthorizeOutcome(services::Outcome::Cancel);
    host->tap(centerOf(*form->qqLoginButton));
    ASSERT_TRUE(settleUntil([&] { return ui::TopMessage::current() != nullptr; }));
    EXPECT_EQ(notices(), std::vector<std::string>{"尚未授权"});
    EXPECT_TRUE(form->accountTextField->isUserInteractionEnabled());
    ASSERT_TRUE(settleUntil([&] { return !records("#login#").empty(); }));
    EXPECT_EQ(records("#login#"), std::vector<std::string>{"#login#type=qq$yn=no"});
}

// The forgotten-password button opens the account server's page under its title; the
// register button opens registration.
TEST_F(LoginScreenTest, ForgottenPasswordAndRegistration)
{
    openFromComment();
    host->tap(centerOf(*form->forgetPWButton));
    letRun();
    auto page = std::dynamic_pointer_cast<OVSimpleWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleString(), "找回密码");
    EXPECT_EQ(page->titleLabel()->text(), "找回密码");
    ASSERT_FALSE(scripted.empty());
    EXPECT_EQ(scripted.back()->loadedURLs(),
              std::vector<std::string>{server->baseUrl(sandbox::Role::User) + "/muser/findpass?id=5"});
    page->backAction();
    letRun();
    ASSERT_EQ(top(), login);

    login->registerButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    letRun();
    EXPECT_TRUE(loginScreenTestIs<OVRegisterViewController>(top()));
    ASSERT_TRUE(settleUntil([&] { return records("#action#").size() >= 3; }));
    std::string actions;
    for (const auto& a : records("#action#"))
        actions += a + "\n";
    EXPECT_NE(actions.find("pwd_forget"), std::string::npos) << actions;
    EXPECT_NE(actions.find("login_reg"), std::string::npos) << actions;
}

// Pictures of the login form without and with its captcha row, on both phones; the
// captcha picture loginScreenTestIs the account server's.
TEST_F(LoginScreenTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        openFromComment();
        type(form->accountTextField, "13800138000");
        type(form->secretTextField, "lanyu2023");
        field(form->secretTextField).resignFirstResponder();
        letRun();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-login-") + mode)));
        // The row's title sits at the side margin, the placeholder 60 points further on.
        const ui::Rect account =
            host->window()->convertRectFrom(form->accountTextField->textField->frame(), form->accountTextField.get());
        EXPECT_NEAR(account.minX(), AccountStyle::metric("Mine_login_lrspace"), 0.01);
        EXPECT_EQ(field(form->accountTextField).font().pointSize(), std::string(mode) == "750x1334" ? 17 : 18);

        const double loginTopBefore = form->loginButton->frame().minY();
        const unsigned passes = form->constraintPassesAsked();
        form->setIsShowAuthor(true);
        form->setIsShowAuthor(true);
        EXPECT_EQ(form->constraintPassesAsked(), passes + 1);
        login->refreshAuthor();
        ASSERT_TRUE(settleUntil(
            [&] { return form->authorButton->backgroundImageForState(ui::ControlStateNormal) != nullptr; }));
        letRun();
        EXPECT_NEAR(form->loginButton->frame().minY() - loginTopBefore, AccountStyle::metric("Mine_login_tfHg"), 0.01);
        EXPECT_NEAR(form->autorTextField->frame().maxX(),
                    form->frame().width() - AccountStyle::metric("Mine_login_authtfrg"), 0.01);
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-login-captcha-") + mode)));
        login->backAction();
        letRun();
    }
}
