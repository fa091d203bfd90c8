/*
 * Draws a custom tab bar over the platform's tab bar, whose own items still take the taps.
 * viewDidLoad adds a full-size image view, a non-interactive band and a top hairline. changeTabBar
 * fills the band with five transparent buttons tagged 100+i and five icons tagged 200+i, and sets
 * the bundled images. reloadTabBarImage then restyles the band from the delegate's skin and loads
 * the icons from a disk cache or the network. Both methods find the icons by these tags, so the
 * tags are the link between them.
 */
#include "app/shell/OVTabController.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/shell/AppDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/Image.h"

namespace {

double shorterSide()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    // Using the smaller side keeps the band's width to the portrait width whatever the
    // orientation.
    return std::min(bounds.width(), bounds.height());
}

// The application delegate's skin when it has its five items.
std::shared_ptr<OVTabbarUpdate> skinInForce()
{
    auto skin = AppDelegate::shared()->tabbarUpdateInfo;
    // A skin without exactly five items counts as none, which also keeps the item index in
    // reloadTabBarImage within 0 to 4.
    return skin && skin->subItems().size() == 5 ? skin : nullptr;
}

} // namespace

OVTabController::OVTabController() = default;
OVTabController::~OVTabController() = default;

std::shared_ptr<ui::ImageCache> OVTabController::iconCache()
{
    return ui::ImageCache::inCaches("noDelete");
}

void OVTabController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    const double w = shorterSide();
    view()->setExclusiveTouch(true);
    view()->setBackgroundColor(ui::Color::white());
    auto bar = tabBar();
    // A full-size image view is added to the bar with no image set here.
    auto backdrop = std::make_shared<ui::ImageView>(view()->bounds());
    bar->addSubview(backdrop);
    bar->setBackgroundColor(ui::Color::clear());
    bar->setBarTintColor(ui::Color::clear());

    // The band draws the tabs; taps go through it to the tab bar's own items.
    auto container = std::make_shared<ui::View>(ui::Rect(0, 0, w, kBandHeight));
    container->setExclusiveTouch(true);
    container->setBackgroundColor(ui::Color::clear());
    container->setUserInteractionEnabled(false);
    bar->addSubview(container);
    bottomView = std::make_shared<ui::View>(ui::Rect(0, 0, w, kBandHeight));
    bottomView->setBackgroundColor(ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1));
    bottomView->setExclusiveTouch(true);
    container->addSubview(bottomView);

    tabBarImageArray = {"tab_home", "tab_news", "tab_live", "tab_sub", "tab_mine"};
    lineView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 0.5));
    lineView->setBackgroundColor(ui::Color(0.8, 0.8, 0.8, 1));
    bar->addSubview(lineView);
    // Clipping keeps the full-size image view from drawing outside the bar.
    bar->setClipsToBounds(true);

    // This order is required, because changeTabBar creates the tagged icons that reloadTabBarImage
    // looks for.
    changeTabBar(0);
    reloadTabBarImage(0);
    // This registers this controller as the default one for top messages.
    ui::TopMessage::setDefaultViewController(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void OVTabController::changeTabBar(long index)
{
    if (!bottomView)
        return;
    const double w = shorterSide();
    // Cell widths use floor(w)/5, while their x positions use the unfloored w/5. With w = 414, c =
    // 82.8, and each icon sits (82.8 − 64)/2 = 9.4 to the right of its cell.
    const double c = std::floor(w) / 5;
    for (long i = 0; i < 5; ++i) {
        // The views are created only when they are missing, so repeated calls reuse them.
        if (!bottomView->viewWithTag(100 + i)) {
            auto cell = std::make_shared<ui::Button>(ui::Rect(i * w / 5, 0, c, kBandHeight));
            cell->setBackgroundColor(ui::Color::clear());
            cell->setAdjustsImageWhenHighlighted(false);
            cell->setExclusiveTouch(true);
            cell->setTag(100 + i);
            // The icon is a sibling of its cell in bottomView, so its x is offset by the cell's x.
            auto icon = std::make_shared<ui::ImageView>(ui::Rect(cell->frame().x() + (c - 64) / 2, 2.5, 64, 44));
            icon->setBackgroundColor(ui::Color::clear());
            icon->setContentMode(ui::ContentMode::ScaleAspectFit);
            icon->setTag(200 + i);
            bottomView->addSubview(cell);
            bottomView->addSubview(icon);
        }
        auto icon = std::dynamic_pointer_cast<ui::ImageView>(bottomView->viewWithTag(200 + i));
        if (icon && static_cast<size_t>(i) < tabBarImageArray.size())
            icon->setImage(ui::Image::named(tabBarImageArray[i] + (i == index ? "_selected" : "")));
    }
}

void OVTabController::reloadTabBarImage(long index)
{
    auto skin = skinInForce();
    if (!skin || !bottomView)
        return;
    // Empty colour strings leave the current colours unchanged.
    if (!skin->backgroundColor().empty())
        bottomView->setBackgroundColor(GeneralUtils::toUIColorByStr(skin->backgroundColor()));
    if (!skin->lineColor().empty() && lineView)
        lineView->setBackgroundColor(GeneralUtils::toUIColorByStr(skin->lineColor()));
    const auto items = skin->subItems();
    for (const auto& subview : bottomView->subviews()) {
        // Only tags 200 to 204 are used. The buttons' tags 100 to 104 and untagged views give a
        // negative k and are skipped.
        const long k = subview->tag() - 200;
        if (k < 0 || k > 4)
            continue;
        auto icon = std::dynamic_pointer_cast<ui::ImageView>(subview);
        if (!icon)
            continue;
        const auto& item = items[static_cast<size_t>(k)];
        // The selected tab loads its selected address; every other tab loads its normal address.
        getNetworkTabbarImage(icon, k == index ? item->selectedAddress() : item->normalAddress());
    }
}

void OVTabController::getNetworkTabbarImage(const std::shared_ptr<ui::ImageView>& view, const std::string& key)
{
    if (!view || key.empty())
        return;
    auto cache = iconCache();
    if (cache) {
        // A disk hit sets the image at once and skips the network entirely.
        if (auto image = cache->imageFromDisk(key)) {
            view->setImage(image);
            return;
        }
    }
    // The current image stays as the placeholder until the download arrives, and a loaded image is
    // stored under the same key so the next call finds it on disk.
    ui::ImageLoader::setImage(*view, key, view->image(),
                              [cache, key](std::shared_ptr<ui::Image> image, const auto&, bool) {
                                  if (image && cache)
                                      cache->store(key, image);
                              });
}

bool OVTabController::shouldAutorotate() const
{
    // Rotation and orientations follow the selected tab, and fall back to the base class when no
    // tab is selected.
    auto selected = selectedViewController();
    return selected ? selected->shouldAutorotate() : ui::TabBarController::shouldAutorotate();
}

unsigned OVTabController::supportedInterfaceOrientations() const
{
    auto selected = selectedViewController();
    return selected ? selected->supportedInterfaceOrientations()
                    : ui::TabBarController::supportedInterfaceOrientations();
}
