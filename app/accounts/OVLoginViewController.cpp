/*
 * Runs the login screen: it owns the form, acts as its delegate and as the delegate of the three
 * text fields, and maps each reported tag to a log event and an action. An own-account login
 * checks the fields, sends the request and classifies the reply; a success fetches the user's
 * details, stores them and passes to the login manager or to phone binding. Third-party logins go
 * through ThirdPlatformLoginCenter and end in the same status branch. Keyboard notifications are
 * observed only while the screen is shown, and scroll the form so the login button stays above the
 * keyboard. Network callbacks hold the screen weakly, except the login reply, which keeps it.
 */
#include "app/accounts/OVLoginViewController.h"

#include <cmath>

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVBindPhoneViewController.h"
#include "app/accounts/OVLoginManager.h"
#include "app/accounts/OVRegisterViewController.h"
#include "app/accounts/OVSimpleWebViewController.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/accounts/ThirdPlatformLoginCenter.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewBlockView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TopMessage.h"

namespace {

namespace sp = services::platform;

// Action-log events of the screen.
enum LoginEvent : int {
    // These numbers go straight to sendActionLogEventType; the captcha picture and refresh buttons
    // both log kCaptchaRefreshEvent.
    kRegisterEvent = 92,
    kWeChatEvent = 93,
    kQQEvent = 94,
    kSinaEvent = 95,
    kAccountEditEvent = 96,
    kAccountClearEvent = 97,
    kPasswordEditEvent = 98,
    kPasswordClearEvent = 99,
    kCaptchaEditEvent = 100,
    kCaptchaClearEvent = 101,
    kCaptchaRefreshEvent = 102,
    kForgetEvent = 103,
    kLoginEvent = 104,
};

// These texts are both shown to the user and compared for exact equality with the reply's message
// field in handleLoginReply.
constexpr const char* kBusy = "系统繁忙，请稍后重试";
constexpr const char* kTooOften = "操作过于频繁，请稍候重试";
constexpr const char* kTooManyTries = "尝试登录次数过多，请24小时之后再尝试";
constexpr const char* kOVLoginViewControllerWrongCaptcha = "验证码错误";
constexpr const char* kLoginFailed = "登录失败";
// A login token is longer than this.
constexpr size_t kShortestToken = 11;

} // namespace

using AccountForms::notice;

OVLoginViewController::OVLoginViewController()
{
    // The form starts below the navigation bar (the phone insets a scroll view under a bar).
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

// Covers the case where viewWillDisappear never ran; the m_observingKeyboard guard makes a second
// removal do nothing.
OVLoginViewController::~OVLoginViewController()
{
    removeKeyBoardObserve();
}

// shared_from_this requires the controller to already be owned by a shared_ptr, so this can only
// be used once construction has finished.
std::shared_ptr<OVLoginViewController> OVLoginViewController::self()
{
    return std::static_pointer_cast<OVLoginViewController>(shared_from_this());
}

// Created with an empty rect; the edge constraints added in initSubViews give it its real size.
std::shared_ptr<OVLoginView> OVLoginViewController::orvelLoginView()
{
    if (!m_orvelLoginView)
        m_orvelLoginView = OVLoginView::initWithFrame(ui::Rect());
    return m_orvelLoginView;
}

std::shared_ptr<ui::Button> OVLoginViewController::registerButton()
{
    if (!m_registerButton) {
        m_registerButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_registerButton->setTitle("注册", ui::ControlStateNormal);
        m_registerButton->setTitleColor(AccountStyle::activeRed(), ui::ControlStateNormal);
        const ui::Font font = ui::Font::system(AccountStyle::isThreeTimesScreen() ? 16 : 14);
        m_registerButton->titleLabel()->setFont(font);
        // Width is the title's width rounded up plus 36; a text width of 28.3 gives 29 + 36 = 65,
        // inside a 44-high frame.
        const double width = std::ceil(StringFormat::sizeWithStringFont("注册", font).width) + 36;
        m_registerButton->setFrame(ui::Rect(0, 0, width, 44));
        // weak_from_this yields a base::Object pointer, hence the dynamic cast back; the weak
        // capture keeps the button's closure from holding the screen alive.
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_registerButton->addTarget(
            [weak](ui::Control&) {
                if (auto screen = std::dynamic_pointer_cast<OVLoginViewController>(weak.lock()))
                    screen->orvelRegisterAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_registerButton;
}

void OVLoginViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    initSubViews();
}

void OVLoginViewController::initSubViews()
{
    auto title = titleLabel();
    title->setText("登录");
    navigationItem()->setTitleView(title);
    view()->setBackgroundColor(ui::Color::white());
    // The negative fixed space pulls the register button toward the bar's edge.
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-20), ui::BarButtonItem::withCustomView(registerButton())});

    auto form = orvelLoginView();
    // The form and each text field keep these delegates weakly, so the screen does not own itself
    // through its form.
    form->orvelLoginDelegate = std::static_pointer_cast<OVLoginViewDelegate>(self());
    const std::weak_ptr<ui::TextFieldDelegate> fieldDelegate = std::static_pointer_cast<ui::TextFieldDelegate>(self());
    std::weak_ptr<OVLoginViewController> weak = self();
    for (const auto& row : {form->accountTextField, form->autorTextField, form->secretTextField}) {
        row->textField->setDelegate(fieldDelegate);
        // Every keystroke recomputes whether the login button is enabled.
        row->textField->addTarget(
            [weak](ui::Control&) {
                if (auto screen = weak.lock())
                    screen->updateLoginButtonFromFields();
            },
            ui::ControlEventEditingChanged);
    }
    view()->addSubview(form);
    form->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*view()); });
}

void OVLoginViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // Called on every appearance; addKeyBoardObserve's guard stops duplicate observers.
    addKeyBoardObserve();
}

void OVLoginViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("my_login");
}

void OVLoginViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    removeKeyBoardObserve();
    OVLogsObject::sendPageLogForOtherPage();
}

void OVLoginViewController::didMoveToParentViewController(ui::ViewController* parent)
{
    OrvelBaseViewController::didMoveToParentViewController(parent);
    // Off the navigation stack by whatever way: a check waiting on this screen ends.
    if (!parent)
        OVLoginManager::shareInstance()->screenOfCheckWentAway(*this);
}

// The picture and refresh buttons share one action; unknown tags are ignored.
void OVLoginViewController::orvelLoginView(OVLoginView&, long tag)
{
    switch (tag) {
    case OVLoginView::kWeChatTag:
        OVLogsObject::sendActionLogEventType(kWeChatEvent);
        loginByWeiChat();
        break;
    case OVLoginView::kQQTag:
        OVLogsObject::sendActionLogEventType(kQQEvent);
        loginByQQ();
        break;
    case OVLoginView::kSinaTag:
        OVLogsObject::sendActionLogEventType(kSinaEvent);
        loginBySina();
        break;
    case OVLoginView::kCaptchaPictureTag:
    case OVLoginView::kCaptchaRefreshTag:
        OVLogsObject::sendActionLogEventType(kCaptchaRefreshEvent);
        refreshAuthor();
        break;
    case OVLoginView::kLoginTag:
        OVLogsObject::sendActionLogEventType(kLoginEvent);
        loginByOrvelAccount();
        break;
    case OVLoginView::kForgetPasswordTag:
        OVLogsObject::sendActionLogEventType(kForgetEvent);
        forgetPassword();
        break;
    default: break;
    }
}

void OVLoginViewController::loginByWeiChat()
{
    thirdPlatformLoginByPlatfrom(sp::Wechat);
}

void OVLoginViewController::loginByQQ()
{
    thirdPlatformLoginByPlatfrom(sp::QQ);
}

void OVLoginViewController::loginBySina()
{
    thirdPlatformLoginByPlatfrom(sp::SinaWeibo);
}

void OVLoginViewController::loginByOrvelAccount()
{
    logicForOrvelUserLogin();
}

// Checks in order network, account, captcha (only while its row is shown) and password, shows the
// first failure and returns false; note that true means the input is usable.
bool OVLoginViewController::checkInputIsEmpty()
{
    auto form = orvelLoginView();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        notice("无网络连接，请检查您的网络");
        return false;
    }
    if (form->accountTextField->textField->text().empty()) {
        notice("请输入账号");
        return false;
    }
    if (form->isShowAuthor() && form->autorTextField->textField->text().empty()) {
        notice("请输入验证码");
        return false;
    }
    if (form->secretTextField->textField->text().empty()) {
        notice("请输入密码");
        return false;
    }
    return true;
}

void OVLoginViewController::logicForOrvelUserLogin()
{
    if (!checkInputIsEmpty())
        return;
    auto form = orvelLoginView();
    // Disabled before the request so repeated taps cannot send it twice; every early return must
    // enable it again.
    form->loginButton->setUserInteractionEnabled(false);
    const std::string account = form->accountTextField->textField->text();
    std::string type;
    // An account that passes validateEmail is sent as type "2", a mobile number as "3"; anything
    // else stops before any request is sent.
    if (GeneralUtils::validateEmail(account)) {
        type = "2";
    } else if (GeneralUtils::isMobileNumber(account)) {
        type = "3";
    } else {
        notice("帐号不存在");
        form->loginButton->setUserInteractionEnabled(true);
        return;
    }
    base::Value params{{"u", account},
                       {"k", form->secretTextField->textField->text()},
                       {"type", type},
                       {"comefrom", "19"},
                       {"pf", "2"}};
    const std::string captcha = form->autorTextField->textField->text();
    // The captcha is sent only when typed, so the field's empty state while hidden adds nothing.
    if (!captcha.empty())
        params["auth"] = captcha;
    setTextFieldDisEnable(false);
    // The reply keeps the screen until it has been handled.
    auto keep = self();
    // If getUSerCommentParams yields nothing, the bare params are sent.
    CommonNetwork::requestSimpleLogin(GeneralUtils::getUSerCommentParams(params).value_or(params),
                                      [keep](std::optional<base::Value> reply) { keep->handleLoginReply(reply); });
}

// Fields and button are re-enabled first, so even a missing or non-object reply leaves the form
// usable.
void OVLoginViewController::handleLoginReply(const std::optional<base::Value>& reply)
{
    auto form = orvelLoginView();
    setTextFieldDisEnable(true);
    form->loginButton->setUserInteractionEnabled(true);
    if (!reply || !reply->is_object())
        return;
    const std::string message = base::getString(*reply, "message");
    const int64_t code = base::getInt(*reply, "code");
    const base::Value* data = base::getObject(*reply, "data");
    // The busy message wins over every code; it is checked before success.
    if (message == kBusy) {
        notice(kBusy);
        return;
    }
    // Without a data object the token is empty and fails the length check.
    const std::string token = data ? base::getString(*data, "token") : "";
    if (code == 1 && token.size() >= kShortestToken) {
        loginSucceeded(token, base::getString(*data, "uname"), base::getString(*data, "realNameStatus"));
        return;
    }
    const bool askedForCaptcha = data && base::getBool(*data, "authcode");
    // A captcha request or either rate-limit message re-enables the button in red, whatever the
    // fields hold.
    if (askedForCaptcha || message == kTooOften || message == kTooManyTries) {
        loginButtonIsCanLogin(true);
        // Only the wrong-captcha message reveals the captcha row; while the row is still hidden
        // the user is asked to enter a captcha, afterwards told it was wrong, and a new picture is
        // fetched each time.
        if (message == kOVLoginViewControllerWrongCaptcha) {
            notice(form->isShowAuthor() ? kOVLoginViewControllerWrongCaptcha : "请输入验证码");
            form->setIsShowAuthor(true);
            refreshAuthor();
        } else {
            notice(message);
        }
        return;
    }
    // Code 0 shows the server's message; codes other than 0 and 1 end silently.
    if (code == 0) {
        notice(message);
        return;
    }
    // A success without a usable token is a failed login, and says so.
    if (code == 1)
        notice(kLoginFailed);
}

void OVLoginViewController::loginSucceeded(const std::string& token, const std::string& uname,
                                           const std::string& realNameStatus)
{
    // Held weakly, so if the screen is gone when the details arrive, nothing is stored.
    std::weak_ptr<OVLoginViewController> weak = self();
    getPhotoAddress(token, [weak, token, uname, realNameStatus](const base::Value& info) {
        if (auto screen = weak.lock())
            screen->storeUser(info, token, uname, realNameStatus);
    });
}

// block runs only with a data object; a reply without one counts as a failed login. It also does
// nothing if the screen has gone.
void OVLoginViewController::getPhotoAddress(const std::string& token, std::function<void(const base::Value&)> block)
{
    base::Value params{{"sid", token}};
    std::weak_ptr<OVLoginViewController> weak = self();
    CommonNetwork::requestGetUserInfo(GeneralUtils::getUSerCommentParams(params).value_or(params),
                                      [weak, block](std::optional<base::Value> reply) {
                                          auto screen = weak.lock();
                                          if (!screen)
                                              return;
                                          const base::Value* data = reply ? base::getObject(*reply, "data") : nullptr;
                                          if (!data) {
                                              // Signed in at the server, but nothing to store: not a login.
                                              LogStatistics::sendLogWithLoginSuccess("orvel", false);
                                              notice(kLoginFailed);
                                              return;
                                          }
                                          block(*data);
                                      });
}

void OVLoginViewController::storeUser(const base::Value& info, const std::string& token, const std::string& uname,
                                      const std::string& realNameStatus)
{
    const std::string guid = base::getString(info, "guid");
    const base::Value* nickname = base::find(info, "nickname");
    base::Value user{{"token", token},
                     {"uname", uname},
                     {"userId", guid},
                     {"avatar", StringFormat::urlDecodedString(base::getString(info, "image"))},
                     {"nickname", nickname && !nickname->is_null() ? base::asString(*nickname) : "user" + guid},
                     {"realNameStatus", realNameStatus},
                     {"userType", 0}};
    OVLoginUserInfo::saveCurrentLgoinUserInfo(user);

    LogStatistics::sendLogWithLoginSuccess("orvel", true);
    if (auto tabs = tabBarController())
        ui::TopMessage::setDefaultViewController(tabs);
    notice("登录成功");

    // The login token stays with the stored user in the keychain; the settings keep no copy.
    auto& settings = base::Settings::standard();
    settings.remove("uname");
    // Saved so the form prefills this account next time it is built.
    settings.setString("lastLoginerAccount", orvelLoginView()->accountTextField->textField->text());
    settings.synchronize();

    // Reads realNameStatus back from the stored user; 1 leads to phone binding, any other value
    // finishes the login.
    auto stored = OVLoginUserInfo::getCurrentLoginUserInfo();
    if (stored && base::intValue(stored->realNameStatus()) == 1)
        bindingUserForRealName();
    else
        OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*this);
}

// Same branch as the end of storeUser, used for third-party logins where status comes from the
// platform reply.
void OVLoginViewController::afterRequestGetUserStatus(int64_t status)
{
    if (status == 1)
        bindingUserForRealName();
    else
        OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*this);
}

void OVLoginViewController::afterThirdPlatmLogin()
{
    std::weak_ptr<OVLoginViewController> weak = self();
    CommonNetwork::requestCheckUserLoginStatusBlock([weak](int64_t status) {
        if (auto screen = weak.lock())
            screen->afterRequestGetUserStatus(status);
    });
}

void OVLoginViewController::bindingUserForRealName()
{
    // Any checkLoginEvent other than 1 goes straight to the bind-phone screen; 1 asks first, and
    // only the second button (index 1) continues.
    if (OVLoginManager::shareInstance()->checkLoginEvent != 1) {
        userGotoBindPhone();
        return;
    }
    auto alert = ui::AlertView::make("", "为了您的个人信息安全和合法权益，请绑定手机后发表评论", {}, std::nullopt,
                                     {"取消", "绑定手机"});
    baseAlertView = alert;
    std::weak_ptr<OVLoginViewController> weak = self();
    ViewBlockView::showWithCompletionHandler(*alert, [weak](int64_t index) {
        if (auto screen = weak.lock(); screen && index == 1)
            screen->userGotoBindPhone();
    });
}

void OVLoginViewController::userGotoBindPhone()
{
    ViewControllerBase::pushViewController(*this, initWithBackItem<OVBindPhoneViewController>(), false);
}

void OVLoginViewController::refreshAuthor()
{
    std::weak_ptr<OVLoginViewController> weak = self();
    // The callback may arrive off the main thread, so the view work is moved to the main queue.
    // Clearing the captcha text means the button goes grey until a new captcha is typed.
    CommonNetwork::requestAuthcodewithBlock([weak](std::shared_ptr<ui::Image> image) {
        base::dispatch::onMain([weak, image] {
            auto screen = weak.lock();
            if (!screen)
                return;
            auto form = screen->orvelLoginView();
            form->autorTextField->textField->setText("");
            form->authorButton->setBackgroundImage(image, ui::ControlStateNormal);
            screen->updateLoginButtonFromFields();
        });
    });
}

void OVLoginViewController::thirdPlatformLoginByPlatfrom(int platform)
{
    // WeChat maps to "weixin", SinaWeibo to "weibo", and any other value to "qq" for the success
    // log.
    const std::string kind = platform == sp::Wechat ? "weixin" : platform == sp::SinaWeibo ? "weibo" : "qq";
    setTextFieldDisEnable(false);
    std::weak_ptr<OVLoginViewController> weak = self();
    ThirdPlatformLoginCenter::sharedInstance()->loginWithPlatformType(
        platform, [weak, kind](bool success, const std::string& text) {
            auto screen = weak.lock();
            if (!screen)
                return;
            screen->setTextFieldDisEnable(true);
            LogStatistics::sendLogWithLoginSuccess(kind, success);
            // On success the returned text is read as an integer status for
            // afterRequestGetUserStatus; on failure it is shown as the message.
            if (success)
                screen->afterRequestGetUserStatus(base::intValue(text));
            else
                notice(text);
        });
}

void OVLoginViewController::forgetPassword()
{
    auto page = initWithBackItem<OVSimpleWebViewController>();
    page->configureWebVCTitle("找回密码", ApiHosts::url(HostRole::User, kFindPasswordPath));
    ViewControllerBase::pushViewController(*this, page, false);
}

void OVLoginViewController::orvelRegisterAction()
{
    OVLogsObject::sendActionLogEventType(kRegisterEvent);
    ViewControllerBase::pushViewController(*this, initWithBackItem<OVRegisterViewController>(), false);
}

// Toggles the row containers, so title, field and line all stop taking touches together.
void OVLoginViewController::setTextFieldDisEnable(bool enable)
{
    auto form = orvelLoginView();
    for (const auto& row : {form->accountTextField, form->secretTextField, form->autorTextField})
        row->setUserInteractionEnabled(enable);
}

// Interaction and colour change together: red and tappable, or grey and ignoring taps.
void OVLoginViewController::loginButtonIsCanLogin(bool canLogin)
{
    auto button = orvelLoginView()->loginButton;
    button->setUserInteractionEnabled(canLogin);
    button->setBackgroundImage(
        GeneralUtils::createImageWithColor(canLogin ? AccountStyle::activeRed() : AccountStyle::disabledGrey()),
        ui::ControlStateNormal);
}

void OVLoginViewController::updateLoginButtonFromFields()
{
    auto form = orvelLoginView();
    // With account and password filled but the captcha row shown and empty, this is false and the
    // button turns grey.
    const bool filled = !form->accountTextField->textField->text().empty()
        && !form->secretTextField->textField->text().empty()
        && (!form->isShowAuthor() || !form->autorTextField->textField->text().empty());
    loginButtonIsCanLogin(filled);
}

// Matches the field by identity against the three rows; any other field logs nothing.
void OVLoginViewController::sendFieldEvent(const ui::TextField& field, int account, int password, int captcha)
{
    auto form = orvelLoginView();
    if (&field == form->accountTextField->textField.get())
        OVLogsObject::sendActionLogEventType(account);
    else if (&field == form->secretTextField->textField.get())
        OVLogsObject::sendActionLogEventType(password);
    else if (&field == form->autorTextField->textField.get())
        OVLogsObject::sendActionLogEventType(captcha);
}

bool OVLoginViewController::textFieldShouldBeginEditing(ui::TextField& field)
{
    sendFieldEvent(field, kAccountEditEvent, kPasswordEditEvent, kCaptchaEditEvent);
    return true;
}

bool OVLoginViewController::textFieldShouldClear(ui::TextField& field)
{
    sendFieldEvent(field, kAccountClearEvent, kPasswordClearEvent, kCaptchaClearEvent);
    return true;
}

// Return in the account field moves to the password field, and in the password field ends editing;
// the captcha field's return is handled by the form itself.
bool OVLoginViewController::textFieldShouldReturn(ui::TextField& field)
{
    auto form = orvelLoginView();
    if (&field == form->accountTextField->textField.get())
        form->secretTextField->textField->becomeFirstResponder();
    else if (&field == form->secretTextField->textField.get())
        ui::endEditing(*view(), true);
    return true;
}

bool OVLoginViewController::textFieldShouldEndEditing(ui::TextField&)
{
    return true;
}

void OVLoginViewController::textFieldDidEndEditing(ui::TextField&)
{
    updateLoginButtonFromFields();
}

bool OVLoginViewController::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                            const std::string& replacement)
{
    // Returns true so every edit is applied.
    AccountForms::colourFieldOnChange(field, range, replacement, AccountStyle::disabledGrey());
    return true;
}

void OVLoginViewController::addKeyBoardObserve()
{
    if (m_observingKeyboard)
        return;
    m_observingKeyboard = true;
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<OVLoginViewController> weak = self();
    // Both the show and the frame-change notifications lead to keyboardWillShow, so a keyboard
    // whose size changes is handled again.
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillChangeFrameNotification}) {
        center.addObserver(this, name, nullptr, [weak](const base::Notification& n) {
            if (auto screen = weak.lock())
                screen->keyboardWillShow(n);
        });
    }
}

void OVLoginViewController::removeKeyBoardObserve()
{
    if (!m_observingKeyboard)
        return;
    m_observingKeyboard = false;
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::kKeyboardWillShowNotification);
    center.removeObserver(this, ui::kKeyboardWillChangeFrameNotification);
}

// If the keyboard's top is inside the view, the form scrolls by how far the keyboard covers the
// login button's top. With view height 600, button top 400 and keyboard height 260, overlap is 260
// − 200 = 60 and the offset grows by 60. A negative overlap leaves the offset alone. A keyboard
// ending below the view resets the offset to 0.
void OVLoginViewController::keyboardWillShow(const base::Notification& notification)
{
    const ui::Rect end = ui::Keyboard::frameEnd(notification);
    const double duration = ui::Keyboard::animationDuration(notification);
    auto form = orvelLoginView();
    const double viewHeight = view()->bounds().height();
    if (std::trunc(end.minY()) < std::trunc(viewHeight)) {
        const double loginY = form->loginButton->frame().minY();
        const double overlap = std::trunc(end.height()) - (viewHeight - loginY);
        if (overlap < 0)
            return;
        const double y = form->contentOffset().y + overlap;
        ui::View::animate(duration, [form, y] { form->setContentOffset(ui::Point{0, y}); });
    } else {
        ui::View::animate(duration, [form] { form->setContentOffset(ui::Point{0, 0}); });
    }
}
