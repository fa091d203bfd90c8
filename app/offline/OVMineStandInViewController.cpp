/*
 * Stands in as the 我的 tab's root. install registers a maker with the tab bar. viewDidLoad lays out
 * one row of three buttons, and each tap pushes a newly made history, favourites or offline cache
 * screen with a back item. The navigation bar is shown again each time this screen appears.
 */
#include "app/offline/OVMineStandInViewController.h"

#include "app/offline/OVCacheViewController.h"
#include "app/offline/OVCollectViewController.h"
#include "app/offline/OVSeenViewController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

void OVMineStandInViewController::install()
{
    // Only the maker is registered; the screen itself is made when the tab bar calls it.
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Mine,
                                               [] { return ui::ViewController::make<OVMineStandInViewController>(); });
}

void OVMineStandInViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    auto title = titleLabel();
    title->setText("我的");
    navigationItem()->setTitleView(title);
    struct Entry {
        const char* text;
        // A plain function pointer works because the lambdas below capture nothing.
        std::shared_ptr<ui::ViewController> (*make)();
    };
    const Entry list[] = {
        {"记录",
         [] {
             return std::static_pointer_cast<ui::ViewController>(
                 OrvelBaseViewController::initWithBackItem<OVSeenViewController>());
         }},
        {"收藏",
         [] {
             return std::static_pointer_cast<ui::ViewController>(
                 OrvelBaseViewController::initWithBackItem<OVCollectViewController>());
         }},
        {"缓存",
         [] {
             return std::static_pointer_cast<ui::ViewController>(
                 OrvelBaseViewController::initWithBackItem<OVCacheViewController>());
         }},
    };
    // The view's width is split evenly: 3 entries at a bounds width of 375 give 125-wide buttons
    // at x 0, 125 and 250.
    const double width = view()->bounds().width() / double(std::size(list));
    std::weak_ptr<OVMineStandInViewController> weak = self<OVMineStandInViewController>();
    for (size_t i = 0; i < std::size(list); ++i) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // Frames are set once here, 84 from the top and 60 high, and are not updated on a later
        // resize.
        button->setFrame(ui::Rect(width * double(i), 84, width, 60));
        button->setTitle(std::string(list[i].text), ui::ControlStateNormal);
        button->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::system(16));
        // The maker is copied out, so the tap closure does not point into the local list that ends
        // with this method.
        auto make = list[i].make;
        button->addTarget(
            [weak, make](ui::Control&) {
                if (auto self = weak.lock())
                    ViewControllerBase::pushViewController(*self, make(), false);
            },
            ui::ControlEventTouchUpInside);
        view()->addSubview(button);
        // entries keeps the buttons reachable after loading.
        entries.push_back(button);
    }
}

void OVMineStandInViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}
