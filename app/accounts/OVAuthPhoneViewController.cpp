/*
 * Runs the second registration step around one lazily built OVAuthPhoneView. viewDidLoad installs
 * the form and starts the countdown. The time button asks the server for another code and restarts
 * the countdown when the server agrees. The finish button posts the number, the password and the
 * typed code; on an accepted reply with a long enough token it fetches the profile, stores the
 * signed-in user and hands control to OVLoginManager. Callbacks hold the screen weakly, except the
 * registration reply, which keeps it alive; all feedback goes through top-banner notices.
 */
#include "app/accounts/OVAuthPhoneViewController.h"

#include "app/accounts/AccountForms.h"
#include "app/accounts/OVLoginManager.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {

using AccountForms::notice;

// Action-log numbers passed to OVLogsObject for the field's edit and clear, the SMS tap and the
// finish tap.
enum AuthEvent : int {
    kCodeEditEvent = 100,
    kCodeClearEvent = 101,
    kGetSmsEvent = 108,
    kFinishEvent = 109,
};

// The server's refusals of a new code that mean: not for twelve hours.
bool isSendingLimit(const std::string& message)
{
    // This is an exact string match, so any other wording from the server falls through to the
    // caller's block.
    return message == "发送验证码次数达到上限" || message == "此手机号违反用户协议，已封停，如果有申诉，请联系客服。";
}

// What the user is told of a refused registration; nothing for other messages.
std::string registerRefusal(const std::string& message)
{
    if (message == "验证码不正确")
        return "验证码错误";
    // These two messages are shown unchanged; for anything else the empty result means no banner
    // at all.
    if (message == "密码格式不正确" || message == "操作过于频繁，请稍候重试")
        return message;
    return "";
}

} // namespace

OVAuthPhoneViewController::OVAuthPhoneViewController()
{
    // The form starts below the navigation bar.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

std::shared_ptr<OVAuthPhoneViewController> OVAuthPhoneViewController::self()
{
    // This works only once a std::shared_ptr owns the controller, so authPhoneView and the actions
    // must not run during construction.
    return std::static_pointer_cast<OVAuthPhoneViewController>(shared_from_this());
}

std::shared_ptr<OVAuthPhoneView> OVAuthPhoneViewController::authPhoneView()
{
    // The form is built once, and its targets and delegate are attached only on this first call;
    // later calls return the same wired form.
    if (!m_authPhoneView) {
        m_authPhoneView = std::make_shared<OVAuthPhoneView>();
        // The form, owned by the screen, holds these targets, so they capture the screen weakly to
        // avoid a reference cycle.
        std::weak_ptr<OVAuthPhoneViewController> weak = self();
        m_authPhoneView->timeButton->addTarget(
            [weak](ui::Control&) {
                if (auto screen = weak.lock())
                    screen->reStartTimeAction();
            },
            ui::ControlEventTouchUpInside);
        m_authPhoneView->finishButton->addTarget(
            [weak](ui::Control&) {
                if (auto screen = weak.lock())
                    screen->finishRegisterAction();
            },
            ui::ControlEventTouchUpInside);
        m_authPhoneView->authField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    }
    return m_authPhoneView;
}

void OVAuthPhoneViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    // This is the first call to authPhoneView, so the form is created and wired here.
    AccountForms::setUpFormScreen(*this, "验证手机", authPhoneView());
    // The first step has just sent the first code.
    startTime();
}

void OVAuthPhoneViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // The number is pushed on every appearance, so a number set after loading still reaches the
    // notice line.
    authPhoneView()->setPhoneNumber(m_phoneNumber);
}

void OVAuthPhoneViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("my_login_reg_verify");
}

void OVAuthPhoneViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVAuthPhoneViewController::startTime()
{
    std::weak_ptr<OVAuthPhoneView> form = authPhoneView();
    // The title callback holds the form weakly; its std::nullopt at the end makes the time button
    // tappable again through setTbtTitle.
    m_countdown.start([form](const std::optional<std::string>& title) {
        if (auto view = form.lock())
            view->setTbtTitle(title);
    });
}

void OVAuthPhoneViewController::reStartTimeAction()
{
    OVLogsObject::sendActionLogEventType(kGetSmsEvent);
    std::weak_ptr<OVAuthPhoneViewController> weak = self();
    sendmsgcomplete([weak](const base::Value& reply) {
        auto screen = weak.lock();
        if (!screen)
            return;
        const base::Value* code = base::find(reply, "code");
        // A "code" that is present and non-zero counts as sent. A missing code or 0 shows the
        // failure notice and leaves the countdown stopped, so the button stays tappable.
        if (code && base::asInt(*code) != 0) {
            notice("已发送验证码");
            screen->startTime();
        } else {
            notice("发送验证码失败");
        }
    });
}

void OVAuthPhoneViewController::sendmsgcomplete(std::function<void(const base::Value&)> block)
{
    // Without a number nothing is sent and the block never runs, so the user sees no notice.
    if (m_phoneNumber.empty())
        return;
    base::Value params{{"mobile", m_phoneNumber}};
    CommonNetwork::requestSendmsg(params, [block](std::optional<base::Value> reply) {
        // With no reply at all, the user is told nothing.
        if (!reply)
            return;
        if (isSendingLimit(base::getString(*reply, "message"))) {
            notice("已达到上限，12小时后重试");
            return;
        }
        block(*reply);
    });
}

void OVAuthPhoneViewController::finishRegisterAction()
{
    // The event is logged after the call, so it is recorded even when a check below stops the
    // registration.
    finishRegisterByAuthor();
    OVLogsObject::sendActionLogEventType(kFinishEvent);
}

void OVAuthPhoneViewController::finishRegisterByAuthor()
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        notice("无网络连接，请检查您的网络");
        return;
    }
    auto form = authPhoneView();
    const std::string code = form->authField->text();
    if (code.empty()) {
        notice("请输入验证码");
        return;
    }
    // Unlike the two checks above, a missing number or password stops here without any notice.
    if (m_phoneNumber.empty() || m_password.empty())
        return;
    base::Value params{{"u", m_phoneNumber}, {"k", m_password}, {"cert", code}, {"comefrom", "19"}};
    // The button is disabled so a second tap cannot send a duplicate registration;
    // handleRegisterReply turns it back on for every reply, including a missing one.
    form->finishButton->setUserInteractionEnabled(false);
    // The reply keeps the screen until it has been handled.
    auto keep = self();
    // If getUSerCommentParams yields nothing, the bare params are sent.
    CommonNetwork::requestMobileregister(
        GeneralUtils::getUSerCommentParams(params).value_or(params),
        [keep](std::optional<base::Value> reply) { keep->handleRegisterReply(reply); });
}

void OVAuthPhoneViewController::handleRegisterReply(const std::optional<base::Value>& reply)
{
    authPhoneView()->finishButton->setUserInteractionEnabled(true);
    const base::Value* data = reply ? base::getObject(*reply, "data") : nullptr;
    // A missing reply gives code 0 and no data, so it falls through to the failure branch.
    const int64_t code = reply ? base::getInt(*reply, "code") : 0;
    if (data && code == 1) {
        const std::string token = base::getString(*data, "token");
        // For example, a 10-character token is rejected and an 11-character one goes on to the
        // profile request. A short token returns before the failure log below, so it logs nothing.
        if (token.size() < kShortestToken) {
            // Accepted, but with nothing to sign in with: the user hears of it.
            notice("注册失败，请稍后重试");
            return;
        }
        getPhotoAddress(*data, token);
        return;
    }
    LogStatistics::sendLogWithRegisterSuccess("phone", false);
    // The failure log is written before the message is checked, so replies that show no banner are
    // still counted.
    const std::string text = registerRefusal(reply ? base::getString(*reply, "message") : "");
    if (!text.empty())
        notice(text);
}

void OVAuthPhoneViewController::getPhotoAddress(const base::Value& registration, const std::string& token)
{
    base::Value params{{"sid", token}};
    std::weak_ptr<OVAuthPhoneViewController> weak = self();
    // Copied so the lambda keeps its own registration data, independent of the caller's reference.
    const base::Value r = registration;
    CommonNetwork::requestGetUserInfo(
        GeneralUtils::getUSerCommentParams(params).value_or(params),
        [weak, r, token](std::optional<base::Value> reply) {
            const base::Value* u = reply ? base::getObject(*reply, "data") : nullptr;
            if (!u) {
                // The account exists at the server but is not signed in here.
                notice("注册成功，请登录");
                return;
            }
            // Stored also when the screen has gone meanwhile.
            const std::string guid = base::getString(*u, "guid");
            const base::Value* nickname = base::find(*u, "nickname");
            // "uname" and "realNameStatus" come from the registration data, the rest from the
            // profile. A null or missing nickname becomes "user" plus the guid, so guid "42" gives
            // "user42".
            base::Value user{
                {"token", token},
                {"userId", guid},
                {"uname", base::getString(r, "uname")},
                {"avatar", StringFormat::urlDecodedString(base::getString(*u, "image"))},
                {"nickname", nickname && !nickname->is_null() ? base::asString(*nickname) : "user" + guid},
                {"realNameStatus", base::getString(r, "realNameStatus")},
            };
            OVLoginUserInfo::saveCurrentLgoinUserInfo(user);
            // The login token stays with the stored user in the keychain; the settings keep no copy.
            auto& settings = base::Settings::standard();
            settings.remove("uname");
            settings.synchronize();
            // Only a living screen goes on; otherwise the user stays stored but no success notice
            // or success log follows.
            if (auto screen = weak.lock())
                screen->backToRootVC();
        });
}

void OVAuthPhoneViewController::backToRootVC()
{
    // The success log is written only here, so it needs the screen to still exist after the
    // profile reply.
    LogStatistics::sendLogWithRegisterSuccess("phone", true);
    notice("注册成功");
    OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*this);
}

bool OVAuthPhoneViewController::textFieldShouldBeginEditing(ui::TextField&)
{
    OVLogsObject::sendActionLogEventType(kCodeEditEvent);
    return true;
}

bool OVAuthPhoneViewController::textFieldShouldClear(ui::TextField&)
{
    OVLogsObject::sendActionLogEventType(kCodeClearEvent);
    return true;
}

bool OVAuthPhoneViewController::textFieldShouldReturn(ui::TextField& field)
{
    // The Done key closes the keyboard; the return value lets the field handle the key.
    field.resignFirstResponder();
    return true;
}
