#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/OVRegisterView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// Registration, first step: a phone number, a password and the picture captcha, the
// agreement ticked. The screen checks the entries, asks the account server whether the
// number is free and to send it an SMS code, then opens the SMS verification screen with
// the number and the password (handed over in memory, never kept in the settings).
class OVRegisterViewController : public OrvelBaseViewController,
                                 public OVRegisterViewDelegate,
                                 public ui::TextFieldDelegate {
public:
    OVRegisterViewController();

    std::shared_ptr<OVRegisterView> registerView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    // OVRegisterViewDelegate
    void doActionWithTag(long tag, OVRegisterView& view) override;

    void refreshAuthCode();
    void readOrvelAgreement();
    // Checks the entries in order and starts the request chain.
    void registerByPhoneNumber();
    void changeUserInteractionEnabledState(ui::Button& button);

    // ui::TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

    // How long the "获取短信验证码" button stays locked after a tap that passed the checks.
    static constexpr double kNextButtonLock = 2.0;
    static constexpr const char* kAgreementPath = "muser/agreement?id=5";

private:
    void phoneNextStepcomplete();
    void sendmsgcomplete();
    void handleSendmsgReply(const base::Value& reply, const std::string& number, const std::string& password);
    void showAuthPhoneVC(const std::string& number, const std::string& password);
    // The action-log event of the row the field belongs to.
    void sendFieldEvent(const ui::TextField& field, int number, int password, int captcha);
    std::shared_ptr<OVRegisterViewController> self();

    std::shared_ptr<OVRegisterView> m_registerView;
};
