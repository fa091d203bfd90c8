#include "app/accounts/OVBindPhoneViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

void OVBindPhoneViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    auto title = titleLabel();
    title->setText("绑定手机");
    navigationItem()->setTitleView(title);
}
