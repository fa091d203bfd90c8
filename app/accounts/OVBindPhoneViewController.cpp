/*
 * Drives the phone binding screen. It builds the form on first use and becomes both the form's tap
 * delegate and each field's text delegate. The SMS chain checks the number and captcha on the
 * device, asks the server whether the number is taken, then requests the SMS and starts the
 * countdown. The bind chain checks the number and SMS code, disables the bind button, repeats the
 * taken check, then sends the binding request and hands success to the login guard. Every reply
 * holds the screen weakly and is dropped once the screen is gone.
 */
#include "app/accounts/OVBindPhoneViewController.h"

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVLoginManager.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {

using AccountForms::notice;

// Compared with the reply's message after an SMS request; equal text clears and refocuses the
// captcha field and reloads its picture.
constexpr const char* kWrongCaptcha = "验证码错误";
// Shown by both chains when the check-mobile reply's code is non-zero, meaning the number already
// belongs to an account.
constexpr const char* kNumberTaken = "手机号码已存在";

} // namespace

OVBindPhoneViewController::OVBindPhoneViewController()
{
    // The form starts below the navigation bar (the phone insets a scroll view under a bar).
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

std::shared_ptr<OVBindPhoneViewController> OVBindPhoneViewController::self()
{
    // Needs the controller to be owned by a shared_ptr already, so this and everything built on it
    // cannot run from the constructor.
    return std::static_pointer_cast<OVBindPhoneViewController>(shared_from_this());
}

std::shared_ptr<OVBindPhoneView> OVBindPhoneViewController::bindPhoneView()
{
    // Built once; every later call, including those from replies, returns the same form, so the
    // delegates and edit targets are wired a single time.
    if (!m_bindPhoneView) {
        m_bindPhoneView = OVBindPhoneView::initWithFrame(ui::Rect());
        // The form and its fields get weak references, so they hold no strong reference back to
        // the screen that owns the form.
        const std::weak_ptr<ui::TextFieldDelegate> fieldDelegate =
            std::static_pointer_cast<ui::TextFieldDelegate>(self());
        std::weak_ptr<OVBindPhoneViewController> weak = self();
        for (const auto& row : {m_bindPhoneView->phoneTextFieldView, m_bindPhoneView->authorImgTextFieldView,
                                m_bindPhoneView->authorNumTextFieldView}) {
            row->textField->setDelegate(fieldDelegate);
            // Every edit, wherever it is made (a paste, a deletion in the middle), re-reads all fields.
            row->textField->addTarget(
                [weak](ui::Control&) {
                    if (auto screen = weak.lock())
                        screen->updateBindButtonFromFields();
                },
                ui::ControlEventEditingChanged);
        }
        m_bindPhoneView->bindDelegate = std::static_pointer_cast<OVBindPhoneViewDelegate>(self());
    }
    return m_bindPhoneView;
}

void OVBindPhoneViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    // The form is installed before the captcha load, which uses the captcha row and button of this
    // same form.
    AccountForms::setUpFormScreen(*this, "绑定手机", bindPhoneView());
    // A captcha picture is fetched as the screen loads, so one is shown before the user types.
    refreshAuthImg();
}

void OVBindPhoneViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("my_login_binding");
}

void OVBindPhoneViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVBindPhoneViewController::didMoveToParentViewController(ui::ViewController* parent)
{
    OrvelBaseViewController::didMoveToParentViewController(parent);
    // Off the navigation stack by whatever way: a check waiting on this screen ends.
    if (!parent)
        OVLoginManager::shareInstance()->screenOfCheckWentAway(*this);
}

void OVBindPhoneViewController::actionEventInOVBindPhoneView(OVBindPhoneView&, long tag)
{
    // The captcha picture and its refresh button both reload the captcha; unknown tags do nothing.
    switch (tag) {
    case OVBindPhoneView::kCaptchaPictureTag:
    case OVBindPhoneView::kRefreshTag: refreshAuthImg(); break;
    case OVBindPhoneView::kSmsTag: checkMobileNumAndSendMsg(); break;
    case OVBindPhoneView::kBindTag: checkMobileNumAndSendBindingRequest(); break;
    default: break;
    }
}

void OVBindPhoneViewController::refreshAuthImg()
{
    auto form = bindPhoneView();
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    // Once the captcha load reports back, all three fields are read again to set the bind button.
    AccountForms::refreshCaptcha(form->authorImgTextFieldView, form->authorImgButton, [weak] {
        if (auto screen = weak.lock())
            screen->updateBindButtonFromFields();
    });
}

// The checks run in order and the first failure shows its notice and stops, e.g. an empty number
// with no network shows only the network notice.
bool OVBindPhoneViewController::checkMobileNum()
{
    const std::string number = bindPhoneView()->phoneTextFieldView->textField->text();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        notice("网络未连接，请检查网络设置");
        return false;
    }
    if (number.empty()) {
        notice("请输入要绑定的手机号码");
        return false;
    }
    if (!GeneralUtils::isMobileNumber(number)) {
        notice("手机号码不存在");
        return false;
    }
    return true;
}

std::string OVBindPhoneViewController::loginTokenOrNotice()
{
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    // A missing user and a user with an empty token are treated alike: an empty result and the
    // relogin notice.
    const std::string token = user ? user->token() : std::string();
    if (token.empty())
        notice("登录已失效，请重新登录");
    return token;
}

void OVBindPhoneViewController::phoneNextStepcomplete(std::function<void(std::optional<int64_t>)> completion)
{
    // Sends the number as the field holds it now, under the key "u".
    base::Value params{{"u", bindPhoneView()->phoneTextFieldView->textField->text()}};
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    CommonNetwork::requestCheckMobile(params, [weak, completion](std::optional<base::Value> reply) {
        // A reply for a closed screen is dropped without calling the completion.
        if (!weak.lock())
            return;
        // A reply gives its "code" as an integer; no reply gives nullopt, which both callers treat
        // as no answer.
        completion(reply ? std::optional<int64_t>(base::getInt(*reply, "code")) : std::nullopt);
    });
}

void OVBindPhoneViewController::checkMobileNumAndSendMsg()
{
    if (!checkMobileNum())
        return;
    // The captcha is required because the SMS request sends it; the SMS code field is not read
    // here.
    if (bindPhoneView()->authorImgTextFieldView->textField->text().empty()) {
        notice("请输入验证码");
        return;
    }
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    phoneNextStepcomplete([weak](std::optional<int64_t> code) {
        auto screen = weak.lock();
        // No reply ends the SMS chain silently, with no notice.
        if (!screen || !code)
            return;
        if (*code != 0) {
            notice(kNumberTaken);
            return;
        }
        screen->sendmsgcomplete();
    });
}

void OVBindPhoneViewController::sendmsgcomplete()
{
    auto form = bindPhoneView();
    const std::string number = form->phoneTextFieldView->textField->text();
    const std::string captcha = form->authorImgTextFieldView->textField->text();
    // The fields are read again because they may have changed during the check; if one was
    // emptied, nothing is sent and no notice is shown.
    if (number.empty() || captcha.empty())
        return;
    const std::string token = loginTokenOrNotice();
    if (token.empty())
        return;
    base::Value params{{"mobile", number}, {"auth", captcha}, {"sid", token}};
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    CommonNetwork::requestSendmsg(params, [weak](std::optional<base::Value> reply) {
        auto screen = weak.lock();
        if (!screen || !reply)
            return;
        const int64_t code = base::getInt(*reply, "code");
        // Code 1 means the SMS went out: the keyboard closes, a notice shows and the countdown
        // starts. Any other non-zero code is a failure notice.
        if (code != 0) {
            if (code == 1) {
                screen->bindPhoneView()->resignTextFieldFirstResponser();
                notice("已发送短信");
                screen->startTime();
            } else {
                notice("发送短信失败");
            }
            return;
        }
        // Code 0 carries its reason in "message": the captcha text gets special handling, any
        // other non-empty message is shown as it is, and an empty one shows nothing.
        const std::string message = base::getString(*reply, "message");
        if (message == kWrongCaptcha) {
            notice(kWrongCaptcha);
            auto& field = *screen->bindPhoneView()->authorImgTextFieldView->textField;
            field.setText("");
            // The field is refocused before the reload so the user can type the new captcha at
            // once.
            field.becomeFirstResponder();
            screen->refreshAuthImg();
            return;
        }
        if (!message.empty())
            notice(message);
    });
}

void OVBindPhoneViewController::startTime()
{
    // The form is held weakly, so a countdown that outlives it does nothing. A title makes the SMS
    // button count, and nullopt restores it.
    std::weak_ptr<OVBindPhoneView> form = bindPhoneView();
    m_countdown.start([form](const std::optional<std::string>& title) {
        if (auto view = form.lock())
            view->setTimetitle(title);
    });
}

void OVBindPhoneViewController::checkMobileNumAndSendBindingRequest()
{
    if (!checkMobileNum())
        return;
    auto form = bindPhoneView();
    if (form->authorNumTextFieldView->textField->text().empty()) {
        notice("请输入短信验证码");
        return;
    }
    // The token is checked before the button is disabled, so a missing login leaves the button as
    // it was.
    if (loginTokenOrNotice().empty())
        return;
    // No second tap while the number is checked and bound.
    form->bindingButton->setUserInteractionEnabled(false);
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    phoneNextStepcomplete([weak](std::optional<int64_t> code) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!code) {
            // No answer from the server: the button works again.
            screen->updateBindButtonFromFields();
            return;
        }
        if (*code != 0) {
            notice(kNumberTaken);
            // Refused until the next edit re-reads the fields.
            screen->bindButtonCanBind(false);
            return;
        }
        screen->bindingPhoneNumRequest();
    });
}

void OVBindPhoneViewController::bindingPhoneNumRequest()
{
    auto form = bindPhoneView();
    const std::string token = loginTokenOrNotice();
    // The login may have lapsed during the check, so the button is set from the fields again
    // rather than left disabled.
    if (token.empty()) {
        updateBindButtonFromFields();
        return;
    }
    base::Value params{{"mobile", form->phoneTextFieldView->textField->text()},
                       {"cert", form->authorNumTextFieldView->textField->text()},
                       {"sid", token}};
    std::weak_ptr<OVBindPhoneViewController> weak = self();
    CommonNetwork::requestBingrealnamemobile(params, [weak](std::optional<base::Value> reply) {
        if (auto screen = weak.lock())
            screen->dealWithBingrealnamemobileResultDic(reply.value_or(base::Value::object()));
    });
}

void OVBindPhoneViewController::dealWithBingrealnamemobileResultDic(const base::Value& reply)
{
    // Only code 1 is success and returns early. Codes 0 and -1 show their notices, and every code
    // other than 1, unknown ones included, enables the bind button again.
    switch (base::getInt(reply, "code")) {
    case 1:
        notice("绑定成功");
        OVLoginUserInfo::currentUserBecomeBindUser();
        OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*this);
        return;
    case 0: notice("绑定失败"); break;
    case -1: notice("系统繁忙，请稍候重试"); break;
    default: break;
    }
    bindButtonCanBind(true);
}

void OVBindPhoneViewController::bindButtonCanBind(bool canBind)
{
    AccountForms::setWideButtonState(*bindPhoneView()->bindingButton, canBind);
}

void OVBindPhoneViewController::updateBindButtonFromFields()
{
    auto form = bindPhoneView();
    // All three fields must hold text, e.g. a phone and captcha with an empty SMS code leave the
    // button grey.
    bindButtonCanBind(!form->phoneTextFieldView->textField->text().empty()
                      && !form->authorImgTextFieldView->textField->text().empty()
                      && !form->authorNumTextFieldView->textField->text().empty());
}

bool OVBindPhoneViewController::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement)
{
    // Returning true lets every edit through; the field is only handed to the shared colouring
    // helper with the waiting grey.
    AccountForms::colourFieldOnChange(field, range, replacement, AccountStyle::waitingGrey());
    return true;
}
