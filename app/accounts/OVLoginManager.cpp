/*
 * Runs the login guard as one shared object. A check records the caller's screen, event and block,
 * then either asks the server about the stored user's status or pushes the login screen. The
 * status reply can answer at once, offer a binding alert that may push the binding screen, or send
 * the user to log in. Every ending goes through answer, which clears the state before calling the
 * block. A generation count, raised for each check, lets replies and alert taps from an ended
 * check be ignored.
 */
#include "app/accounts/OVLoginManager.h"

#include "app/accounts/AccountForms.h"

#include "app/accounts/OVBindPhoneViewController.h"
#include "app/accounts/OVLoginViewController.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/ViewBlockView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TopMessage.h"

namespace {

// These event numbers only choose the notice shown before the login screen; other events show
// none.
constexpr uint64_t kCommentEvent = 1;
constexpr uint64_t kSubscribeEvent = 2;
constexpr const char* kCommentNotice = "亲，登录后可发表评论";
constexpr const char* kSubscribeNotice = "亲，登录后才可以订阅";

} // namespace

using AccountForms::notice;

std::function<std::shared_ptr<ui::ViewController>()> OVLoginManager::loginScreenMaker = [] {
    return OrvelBaseViewController::initWithBackItem<OVLoginViewController>();
};
std::function<std::shared_ptr<ui::ViewController>()> OVLoginManager::bindPhoneScreenMaker = [] {
    return OrvelBaseViewController::initWithBackItem<OVBindPhoneViewController>();
};

std::shared_ptr<OVLoginManager> OVLoginManager::shareInstance()
{
    // The instance is made once, and the base screens' cancel handler is registered together with
    // it.
    static const std::shared_ptr<OVLoginManager> instance = [] {
        auto guard = std::make_shared<OVLoginManager>();
        // Every base screen's back and swipe-back end a running check.
        OrvelBaseViewController::setLoginCancelHandler(
            [] { OVLoginManager::shareInstance()->loginManagerCancleAuthLoginUserInLoginController(); });
        return guard;
    }();
    return instance;
}

void OVLoginManager::loginManagerInViewController(const std::shared_ptr<ui::ViewController>& fromViewController,
                                                  uint64_t event, CheckBlock block)
{
    if (isChecking) {
        // One check at a time; the second caller is told no rather than left waiting.
        if (block)
            block(false);
        return;
    }
    // The state is stored before branching, so each later step finds the caller in fromVC.
    fromVC = fromViewController;
    checkLoginEvent = event;
    checkBlock = std::move(block);
    isChecking = true;
    ++m_generation;
    if (OVLoginUserInfo::isLogin()) {
        checkLoginedUserStatus();
        return;
    }
    // These notices appear only when no user is stored; the server-check path shows none.
    if (event == kCommentEvent)
        notice(kCommentNotice);
    else if (event == kSubscribeEvent)
        notice(kSubscribeNotice);
    userGotoLogin();
}

void OVLoginManager::checkLoginedUserStatus()
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        notice("网络未连接，请检查网络设置");
        answer(false);
        return;
    }
    std::weak_ptr<OVLoginManager> weak = std::static_pointer_cast<OVLoginManager>(shared_from_this());
    const uint64_t generation = m_generation;
    CommonNetwork::requestCheckUserLoginStatusBlock([weak, generation](int64_t status) {
        auto self = weak.lock();
        // The status of a check that has ended (cancelled, or superseded) is dropped.
        if (!self || !self->isChecking || self->m_generation != generation)
            return;
        self->afterReqestCheckLoginStatus(status);
    });
}

void OVLoginManager::afterReqestCheckLoginStatus(int64_t status)
{
    switch (status) {
    // Status 0 answers yes and 1 asks for binding. An expired login pushes the login screen with
    // the comment notice whatever the event. -1 shows a system error, and every other status
    // answers no.
    case 0: answer(true); break;
    case 1: alertUserBindPhone(); break;
    case CommonNetwork::kLoginExpired:
        notice(kCommentNotice);
        userGotoLogin();
        break;
    case -1:
        notice("系统错误，请稍后重试");
        answer(false);
        break;
    default: answer(false); break;
    }
}

void OVLoginManager::alertUserBindPhone()
{
    // Button index 0 cancels and index 1 goes to binding.
    auto alert = ui::AlertView::make("", "为了您的个人信息安全和合法权益，请绑定手机后发表评论", {}, std::nullopt,
                                     {"取消", "绑定手机"});
    std::weak_ptr<OVLoginManager> weak = std::static_pointer_cast<OVLoginManager>(shared_from_this());
    const uint64_t generation = m_generation;
    ViewBlockView::showWithCompletionHandler(*alert, [weak, generation](int64_t index) {
        auto self = weak.lock();
        if (!self || !self->isChecking || self->m_generation != generation)
            return;
        if (index == 1)
            self->userGotoBindPhone();
        else
            self->answer(false);
    });
}

void OVLoginManager::userGotoLogin()
{
    push(loginScreenMaker());
}

void OVLoginManager::userGotoBindPhone()
{
    push(bindPhoneScreenMaker());
}

void OVLoginManager::push(const std::shared_ptr<ui::ViewController>& screen)
{
    auto from = fromVC.lock();
    // With no caller or no navigation controller, the check ends with false and nothing is pushed.
    if (!from || !from->navigationController()) {
        // The caller's screen is gone: nobody to return to.
        answer(false);
        return;
    }
    // Remembered weakly so that screenOfCheckWentAway can tell this screen from any other.
    m_pushedScreen = screen;
    ViewControllerBase::pushViewController(*from, screen, false);
}

void OVLoginManager::loginManagerFinishAuthLoginUserInViewController(ui::ViewController& finishing)
{
    // With no check running, fromVC is ignored and the finishing screen pops to the root.
    auto from = isChecking ? fromVC.lock() : nullptr;
    if (from && from->navigationController()) {
        ViewControllerBase::popToViewController(finishing, from, false);
        // The answer is read from the stored user at this moment: true only when it is logged in
        // and has the real-name status.
        answer(OVLoginUserInfo::isLogin() && OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
        return;
    }
    ViewControllerBase::popToRootViewController(finishing, true, false);
    answer(false);
}

void OVLoginManager::loginManagerCancleAuthLoginUserInLoginController()
{
    if (isChecking)
        answer(false);
}

void OVLoginManager::screenOfCheckWentAway(const ui::ViewController& screen)
{
    // Matched by identity, and only against the screen pushed last.
    if (isChecking && m_pushedScreen.lock().get() == &screen)
        answer(false);
}

void OVLoginManager::answer(bool value)
{
    // The block is moved out and the state cleared before the call, so a block that starts a new
    // check is not refused, and each check calls its block at most once.
    CheckBlock block = std::move(checkBlock);
    clearLoginGuard();
    if (block)
        block(value);
}

void OVLoginManager::clearLoginGuard()
{
    // checkLoginEvent and the generation are kept here; only the per-check references and the flag
    // are reset.
    fromVC.reset();
    checkBlock = nullptr;
    isChecking = false;
    m_pushedScreen.reset();
}
