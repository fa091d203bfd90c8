#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/accounts/OVBindPhoneView.h"
#include "app/accounts/SmsCountdown.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/TextField.h"

// Binds a phone number to the signed-in account: the number and the picture captcha,
// an SMS code asked for with them, then the code confirmed. On success the stored user
// counts as bound and the login guard returns to the screen that started its check
// (answering yes), or to the root when no check runs.
class OVBindPhoneViewController : public OrvelBaseViewController,
                                  public OVBindPhoneViewDelegate,
                                  public ui::TextFieldDelegate {
public:
    OVBindPhoneViewController();

    std::shared_ptr<OVBindPhoneView> bindPhoneView();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    // OVBindPhoneViewDelegate
    void actionEventInOVBindPhoneView(OVBindPhoneView& view, long tag) override;

    void refreshAuthImg();
    // True when the network is there and the number is a mobile number; else shows why.
    bool checkMobileNum();
    void checkMobileNumAndSendMsg();
    void checkMobileNumAndSendBindingRequest();
    // One countdown at a time on the SMS button.
    void startTime();
    // Red and tappable, or grey and not.
    void bindButtonCanBind(bool canBind);
    // The bind button after an edit: enabled once all three fields hold text.
    void updateBindButtonFromFields();

    // ui::TextFieldDelegate
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

    const SmsCountdown& countdown() const { return m_countdown; }

private:
    // The account server's answer whether the number belongs to an account: its "code"
    // (non-zero: it does); nothing for an unusable reply.
    void phoneNextStepcomplete(std::function<void(std::optional<int64_t>)> completion);
    void sendmsgcomplete();
    void bindingPhoneNumRequest();
    void dealWithBingrealnamemobileResultDic(const base::Value& reply);
    // The stored user's login token; shows a notice and gives "" when there is none.
    std::string loginTokenOrNotice();
    std::shared_ptr<OVBindPhoneViewController> self();

    std::shared_ptr<OVBindPhoneView> m_bindPhoneView;
    SmsCountdown m_countdown;
};
