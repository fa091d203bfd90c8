#pragma once

#include "app/shell/OrvelBaseViewController.h"

// The phone binding screen: so far the screen with its title, reached from the login screen
// and the login guard; its form comes with the registration and binding work.
class OVBindPhoneViewController : public OrvelBaseViewController {
public:
    void viewDidLoad() override;
};
