#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TabBarController.h"

namespace ui {
class ImageCache;
class ImageView;
class View;
} // namespace ui

// The root tab controller: a pale band of five icons laid over its tab bar, showing the
// package's icons or, for a period the server chooses, a skin of its own.
class OVTabController : public ui::TabBarController {
public:
    OVTabController();
    ~OVTabController() override;

    // The icon band (49 points high) and the line at the top of the tab bar.
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::View> lineView;
    // Package names of the default icons, in tab order.
    std::vector<std::string> tabBarImageArray;

    void viewDidLoad() override;
    // The default icons, the tab at index selected; makes the tab cells on first use.
    void changeTabBar(long index);
    // The skin of the application delegate, the tab at index selected; nothing unless it
    // has five items.
    void reloadTabBarImage(long index);
    // Shows the icon from the icon cache's disk, or loads it (keeping the view's picture
    // meanwhile) and keeps it in the icon cache.
    void getNetworkTabbarImage(const std::shared_ptr<ui::ImageView>& view, const std::string& key);

    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // The icons' own cache, apart from the image loader's: Library/Caches/noDelete.
    static std::shared_ptr<ui::ImageCache> iconCache();
    static constexpr double kBandHeight = 49;
};
