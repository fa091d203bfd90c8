#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/accounts/OVLoginView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/TextField.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
}

// The login screen: an own account (an e-mail address or a mainland mobile number, a
// password and, when the account server asks, a picture captcha) or a social network. A
// successful login stores the user, then offers phone binding or hands the end of the
// login to the login guard. From here the user opens registration and the
// forgotten-password page.
class OVLoginViewController : public OrvelBaseViewController, public OVLoginViewDelegate, public ui::TextFieldDelegate {
public:
    OVLoginViewController();
    ~OVLoginViewController() override;

    std::shared_ptr<OVLoginView> orvelLoginView();
    std::shared_ptr<ui::Button> registerButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    // OVLoginViewDelegate
    void orvelLoginView(OVLoginView& view, long tag) override;

    void loginByWeiChat();
    void loginByQQ();
    void loginBySina();
    void loginByOrvelAccount();
    // True when the network and the fields allow a login; else shows why.
    bool checkInputIsEmpty();
    // 1: the binding offer; anything else: the login guard ends the login.
    void afterRequestGetUserStatus(int64_t status);
    void afterThirdPlatmLogin();
    void bindingUserForRealName();
    void userGotoBindPhone();
    void refreshAuthor();
    void forgetPassword();
    void orvelRegisterAction();
    // false stops the three rows taking touches, true gives them back.
    void setTextFieldDisEnable(bool enable);
    // Red and tappable, or grey and not.
    void loginButtonIsCanLogin(bool canLogin);
    // The login button after an edit: enabled once the account, the password and a shown
    // captcha are all filled.
    void updateLoginButtonFromFields();

    // ui::TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillChange(const base::Notification& notification) { keyboardWillShow(notification); }

    static constexpr const char* kFindPasswordPath = "muser/findpass?id=5";

private:
    void initSubViews();
    void logicForOrvelUserLogin();
    void handleLoginReply(const std::optional<base::Value>& reply);
    void loginSucceeded(const std::string& token, const std::string& uname, const std::string& realNameStatus);
    void storeUser(const base::Value& info, const std::string& token, const std::string& uname,
                   const std::string& realNameStatus);
    void getPhotoAddress(const std::string& token, std::function<void(const base::Value&)> block);
    void thirdPlatformLoginByPlatfrom(int platform);
    // The action-log event of the row the field belongs to.
    void sendFieldEvent(const ui::TextField& field, int account, int password, int captcha);
    void addKeyBoardObserve();
    void removeKeyBoardObserve();
    std::shared_ptr<OVLoginViewController> self();

    std::shared_ptr<OVLoginView> m_orvelLoginView;
    std::shared_ptr<ui::Button> m_registerButton;
    bool m_observingKeyboard = false;
};
