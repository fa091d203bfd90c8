/*
 * Drives the registration screen around a lazily built OVRegisterView. The controller is the
 * form's button delegate and the text field delegate of all three rows, reloads the captcha
 * whenever the screen appears, and logs page views and field actions. A tap on the wide button
 * runs a local check, then a chain of two requests, the mobile check and then the SMS send, each
 * reply callback capturing the screen strongly. A successful send pushes the phone authentication
 * screen with the number and password.
 */
#include "app/accounts/OVRegisterViewController.h"

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVAuthPhoneViewController.h"
#include "app/accounts/OVSimpleWebViewController.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/GeneralUtils.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {

using AccountForms::notice;

// Action-log events of the screen.
enum RegisterEvent : int {
    // These numbers are passed as they are to OVLogsObject::sendActionLogEventType; sendFieldEvent
    // picks the edit or clear event for each row.
    kNumberEditEvent = 96,
    kNumberClearEvent = 97,
    kRegisterPasswordEditEvent = 98,
    kRegisterPasswordClearEvent = 99,
    kRegisterCaptchaEditEvent = 100,
    kRegisterCaptchaClearEvent = 101,
    kRegisterCaptchaRefreshEvent = 102,
    kAgreeEvent = 105,
    kDisagreeEvent = 106,
    kAgreementEvent = 107,
    kGetSmsEvent = 108,
};

// handleSendmsgReply compares the reply message to this exact text to choose the captcha-retry
// path.
constexpr const char* kOVRegisterViewControllerWrongCaptcha = "验证码错误";

} // namespace

OVRegisterViewController::OVRegisterViewController()
{
    // The form starts below the navigation bar.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

std::shared_ptr<OVRegisterViewController> OVRegisterViewController::self()
{
    // shared_from_this requires the controller to be held by a shared_ptr already, so self(), and
    // anything that calls it (registerView included), cannot run from the constructor.
    return std::static_pointer_cast<OVRegisterViewController>(shared_from_this());
}

std::shared_ptr<OVRegisterView> OVRegisterViewController::registerView()
{
    // Created on first use and kept, so every caller sees the same form. The fields hold the
    // controller as a weak delegate, and the form's delegate is a weak_ptr too, so the form does
    // not keep the controller alive.
    if (!m_registerView) {
        m_registerView = std::make_shared<OVRegisterView>();
        const std::weak_ptr<ui::TextFieldDelegate> fieldDelegate =
            std::static_pointer_cast<ui::TextFieldDelegate>(self());
        for (const auto& row :
             {m_registerView->numTextField, m_registerView->pwdTwxtField, m_registerView->autorTextField})
            row->textField->setDelegate(fieldDelegate);
        m_registerView->delegate = std::static_pointer_cast<OVRegisterViewDelegate>(self());
    }
    return m_registerView;
}

void OVRegisterViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    AccountForms::setUpFormScreen(*this, "注册", registerView());
}

void OVRegisterViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // Each appearance, including a return from a pushed screen, loads a fresh captcha.
    refreshAuthCode();
}

void OVRegisterViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("my_login_reg");
}

void OVRegisterViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVRegisterViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    OrvelBaseViewController::touchesEnded(touches, event);
    registerView()->textFieldResignFirstResponse();
}

void OVRegisterViewController::doActionWithTag(long tag, OVRegisterView& form)
{
    switch (tag) {
    // Tapping the picture and tapping the refresh button do the same thing and log the same event.
    case OVRegisterView::kCaptchaPictureTag:
    case OVRegisterView::kRefreshTag:
        OVLogsObject::sendActionLogEventType(kRegisterCaptchaRefreshEvent);
        refreshAuthCode();
        break;
    case OVRegisterView::kAgreeTag:
        // The box is toggled first and then logged by its new state: a selected box that is tapped
        // becomes unselected and sends kDisagreeEvent.
        form.agreeButton->setSelected(!form.agreeButton->isSelected());
        OVLogsObject::sendActionLogEventType(form.agreeButton->isSelected() ? kAgreeEvent : kDisagreeEvent);
        break;
    case OVRegisterView::kProtocolTag:
        OVLogsObject::sendActionLogEventType(kAgreementEvent);
        readOrvelAgreement();
        break;
    case OVRegisterView::kNextTag:
        OVLogsObject::sendActionLogEventType(kGetSmsEvent);
        registerByPhoneNumber();
        break;
    default: break;
    }
}

void OVRegisterViewController::refreshAuthCode()
{
    auto form = registerView();
    AccountForms::refreshCaptcha(form->autorTextField, form->authorButton);
}

void OVRegisterViewController::readOrvelAgreement()
{
    auto page = initWithBackItem<OVSimpleWebViewController>();
    page->configureWebVCTitle("澜屿通行证注册协议", ApiHosts::url(HostRole::User, kAgreementPath));
    ViewControllerBase::pushViewController(*this, page, false);
}

void OVRegisterViewController::registerByPhoneNumber()
{
    auto form = registerView();
    const std::string number = form->numTextField->textField->text();
    const char* problem = nullptr;
    // The checks run in order and only the first failure is shown; for example, an empty number
    // with an empty password shows only the number prompt. The agreement check reads the tick box,
    // which the form starts selected.
    if (number.empty())
        problem = "请输入手机号";
    else if (!GeneralUtils::isMobileNumber(number))
        problem = "手机号码不正确";
    else if (form->pwdTwxtField->textField->text().empty())
        problem = "请输入密码";
    else if (form->autorTextField->textField->text().empty())
        problem = "请输入验证码";
    else if (!form->agreeButton->isSelected())
        problem = "请阅读并同意《澜屿使用协议》";
    if (problem) {
        notice(problem);
        return;
    }
    // One chain per tap: the button sleeps for two seconds, whatever happens meanwhile.
    form->nextButton->setUserInteractionEnabled(false);
    std::weak_ptr<OVRegisterViewController> weak = self();
    // The screen is held weakly here, so a screen that is gone before the delay ends is not
    // touched; otherwise, the wide button takes touches again.
    base::dispatch::after(kNextButtonLock, [weak] {
        if (auto screen = weak.lock())
            screen->changeUserInteractionEnabledState(*screen->registerView()->nextButton);
    });
    phoneNextStepcomplete();
}

void OVRegisterViewController::changeUserInteractionEnabledState(ui::Button& button)
{
    button.setUserInteractionEnabled(true);
}

void OVRegisterViewController::phoneNextStepcomplete()
{
    base::Value params{{"u", registerView()->numTextField->textField->text()}};
    // The reply keeps the screen until it has been handled.
    auto keep = self();
    CommonNetwork::requestCheckMobile(params, [keep](std::optional<base::Value> reply) {
        // A missing reply, or one without a code, ends the chain silently with no notice. A
        // non-zero code shows that the number exists, and only zero goes on to the SMS send.
        const base::Value* code = reply ? base::find(*reply, "code") : nullptr;
        if (!code)
            return;
        if (base::asInt(*code) != 0) {
            notice("手机号码已存在");
            return;
        }
        keep->sendmsgcomplete();
    });
}

void OVRegisterViewController::sendmsgcomplete()
{
    // The fields are read again when the mobile check returns, so any edits made while it was
    // pending are what gets sent.
    auto form = registerView();
    const std::string number = form->numTextField->textField->text();
    const std::string captcha = form->autorTextField->textField->text();
    const std::string password = form->pwdTwxtField->textField->text();
    // The number and the password go to the next step in memory; hand-over copies an
    // earlier version left in the settings go.
    auto& settings = base::Settings::standard();
    for (const char* key : {"phoneNumber", "phoneSecret", "phoneAuthCode"})
        settings.remove(key);
    settings.synchronize();
    // An empty number or captcha stops here without a notice, after the settings keys have already
    // been removed.
    if (number.empty() || captcha.empty())
        return;
    base::Value params{{"mobile", number}, {"auth", captcha}, {"comefrom", "19"}, {"pf", "2"}};
    auto keep = self();
    // The number and password are captured by value, so the next screen gets exactly what was sent
    // even if the fields change before the reply arrives. A missing reply is dropped.
    CommonNetwork::requestSendmsg(params, [keep, number, password](std::optional<base::Value> reply) {
        if (reply)
            keep->handleSendmsgReply(*reply, number, password);
    });
}

void OVRegisterViewController::handleSendmsgReply(const base::Value& reply, const std::string& number,
                                                  const std::string& password)
{
    // Any non-zero code opens the phone authentication screen, and code 1 also shows a notice
    // first. Zero takes the other path, where the message decides what follows.
    const int64_t code = base::getInt(reply, "code");
    if (code != 0) {
        if (code == 1)
            notice("已发送短信");
        showAuthPhoneVC(number, password);
        return;
    }
    const std::string message = base::getString(reply, "message");
    // On the wrong-captcha message, the captcha text is emptied, its row takes the keyboard and a
    // new picture is loaded, so the user can retype at once.
    if (message == kOVRegisterViewControllerWrongCaptcha) {
        notice(kOVRegisterViewControllerWrongCaptcha);
        auto form = registerView();
        form->autorTextField->textField->setText("");
        form->autorTextField->textField->becomeFirstResponder();
        refreshAuthCode();
        return;
    }
    if (!message.empty())
        notice(message);
}

void OVRegisterViewController::showAuthPhoneVC(const std::string& number, const std::string& password)
{
    auto next = initWithBackItem<OVAuthPhoneViewController>();
    next->setPhoneNumber(number);
    next->setPassword(password);
    ViewControllerBase::pushViewController(*this, next, false);
}

void OVRegisterViewController::sendFieldEvent(const ui::TextField& field, int number, int password, int captcha)
{
    auto form = registerView();
    // The field is matched by address against the three rows; a field that belongs to none of them
    // logs nothing.
    if (&field == form->numTextField->textField.get())
        OVLogsObject::sendActionLogEventType(number);
    else if (&field == form->pwdTwxtField->textField.get())
        OVLogsObject::sendActionLogEventType(password);
    else if (&field == form->autorTextField->textField.get())
        OVLogsObject::sendActionLogEventType(captcha);
}

bool OVRegisterViewController::textFieldShouldBeginEditing(ui::TextField& field)
{
    sendFieldEvent(field, kNumberEditEvent, kRegisterPasswordEditEvent, kRegisterCaptchaEditEvent);
    return true;
}

bool OVRegisterViewController::textFieldShouldClear(ui::TextField& field)
{
    sendFieldEvent(field, kNumberClearEvent, kRegisterPasswordClearEvent, kRegisterCaptchaClearEvent);
    return true;
}

bool OVRegisterViewController::textFieldShouldReturn(ui::TextField& field)
{
    // Only the number row drops the keyboard here. Return on the password and captcha rows is
    // handled by the form's own targets, and every case returns true.
    if (&field == registerView()->numTextField->textField.get())
        field.resignFirstResponder();
    return true;
}

bool OVRegisterViewController::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                               const std::string& replacement)
{
    // The text colour is handled in AccountForms; the edit is always allowed.
    AccountForms::colourFieldOnChange(field, range, replacement, AccountStyle::waitingGrey());
    return true;
}
