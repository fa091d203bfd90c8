#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/OVAuthPhoneView.h"
#include "app/accounts/SmsCountdown.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/TextField.h"

// Registration, second step: the code from the SMS, a new code once the 60-second
// countdown has run out, and the registration itself. On success the new account is the
// signed-in user and the login guard takes the user back to the screen that asked for a
// login. The number and the password come from the first step, in memory only.
class OVAuthPhoneViewController : public OrvelBaseViewController, public ui::TextFieldDelegate {
public:
    OVAuthPhoneViewController();

    const std::string& phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const std::string& number) { m_phoneNumber = number; }
    void setPassword(const std::string& password) { m_password = password; }

    std::shared_ptr<OVAuthPhoneView> authPhoneView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The time button: a new code.
    void reStartTimeAction();
    // One countdown at a time on the time button.
    void startTime();
    // The finish button: the registration, then the "reg_finish" event.
    void finishRegisterAction();
    void finishRegisterByAuthor();
    void backToRootVC();

    // ui::TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const SmsCountdown& countdown() const { return m_countdown; }

    // A login token is at least this long.
    static constexpr size_t kShortestToken = 11;

private:
    // Sends a new code to the number; `block` gets the reply unless it was unusable or
    // the server refused for the sending limit.
    void sendmsgcomplete(std::function<void(const base::Value&)> block);
    void handleRegisterReply(const std::optional<base::Value>& reply);
    // Asks for the new account's information and stores the account.
    void getPhotoAddress(const base::Value& registration, const std::string& token);
    std::shared_ptr<OVAuthPhoneViewController> self();

    std::shared_ptr<OVAuthPhoneView> m_authPhoneView;
    std::string m_phoneNumber;
    std::string m_password;
    SmsCountdown m_countdown;
};
