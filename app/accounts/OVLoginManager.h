#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace ui {
class ViewController;
}

// The login guard in front of the actions that need a signed-in user with a bound phone
// (commenting, subscribing). One check runs at a time; its caller gets exactly one answer
// through its block, on the main thread: true when a stored user exists and the account
// server confirms the login and the bound phone. Main thread only.
class OVLoginManager : public base::Object {
public:
    using CheckBlock = std::function<void(bool)>;

    static std::shared_ptr<OVLoginManager> shareInstance();

    // Starts a check for event 1 (comment) or 2 (subscribe). A request while another check
    // runs is answered false at once and leaves the running one alone.
    void loginManagerInViewController(const std::shared_ptr<ui::ViewController>& fromViewController, uint64_t event,
                                      CheckBlock block);
    // After a successful login, registration or binding: back to the caller's screen and
    // the answer from the stored user (to the root with no check running).
    void loginManagerFinishAuthLoginUserInViewController(ui::ViewController& finishing);
    // The user left a screen of the check (back, swipe-back): false, and the check ends.
    void loginManagerCancleAuthLoginUserInLoginController();
    // A screen the guard pushed left its navigation stack by a way other than back or
    // finish: the check it belongs to ends with false.
    void screenOfCheckWentAway(const ui::ViewController& screen);

    bool isChecking = false;
    // The event of the running or last check; kept when a check ends.
    uint64_t checkLoginEvent = 0;
    // The caller's screen, held weakly: a gone caller finds nothing to return to.
    std::weak_ptr<ui::ViewController> fromVC;
    CheckBlock checkBlock;

    // What makes the pushed screens (the login and the phone binding screen); tests replace them.
    static std::function<std::shared_ptr<ui::ViewController>()> loginScreenMaker;
    static std::function<std::shared_ptr<ui::ViewController>()> bindPhoneScreenMaker;

    // Internal steps.
    void userGotoLogin();
    void userGotoBindPhone();
    void alertUserBindPhone();
    void checkLoginedUserStatus();
    void afterReqestCheckLoginStatus(int64_t status);
    void clearLoginGuard();

private:
    // Calls the block once, if any, and ends the check.
    void answer(bool value);
    void push(const std::shared_ptr<ui::ViewController>& screen);

    // Counts checks, so that a reply or an alert of an ended check is dropped.
    uint64_t m_generation = 0;
    std::weak_ptr<ui::ViewController> m_pushedScreen;
};
