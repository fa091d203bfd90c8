#include "app/accounts/OVRegisterViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

void OVRegisterViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    auto title = titleLabel();
    title->setText("注册");
    navigationItem()->setTitleView(title);
}
