#pragma once

#include <memory>
#include <vector>

#include "app/shell/OrvelBaseViewController.h"

namespace ui {
class Button;
}

// The 我的 tab's root until the user centre comes: one row of entries that push the
// user's own lists ("记录" history, "收藏" favourites, "缓存" the offline cache).
class OVMineStandInViewController : public OrvelBaseViewController {
public:
    // Makes it the 我的 tab's root screen.
    static void install();

    std::vector<std::shared_ptr<ui::Button>> entries;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
