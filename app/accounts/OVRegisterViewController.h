#pragma once

#include "app/shell/OrvelBaseViewController.h"

// The registration screen (phone, password, captcha, then the SMS step): so far the screen with its title, reached from
// the login screen and the login guard; its form comes with the registration and binding work.
class OVRegisterViewController : public OrvelBaseViewController {
public:
    void viewDidLoad() override;
};
