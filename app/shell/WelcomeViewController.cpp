/*
 * Builds the first-run welcome screen: a paging scroll view filled with full-screen pictures, one
 * per page, and a clear button over the last page. initWithFrame must run its steps in order.
 * layoutScrollView creates the slot vector and the scroll view, which loadScrollViewWithPage then
 * indexes and measures. The button is added last, so it sits above the picture views.
 */
#include "app/shell/WelcomeViewController.h"

#include <algorithm>

#include "app/shell/AppDelegate.h"
#include "app/shell/ScreenSides.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

void hideStatusBar()
{
    // The window can be null, and then nothing is hidden.
    if (auto window = AppDelegate::shared()->window)
        window->setStatusBarHidden(true);
}

} // namespace

std::shared_ptr<WelcomeViewController> WelcomeViewController::initWithFrame(const ui::Rect& frame, bool)
{
    std::shared_ptr<WelcomeViewController> welcome(new WelcomeViewController());
    welcome->view()->setFrame(frame);
    // The status bar is hidden here at creation and again in viewWillAppear, each time the view is
    // about to show.
    hideStatusBar();
    welcome->layoutScrollView();
    for (int page = 0; page < kPageCount; ++page)
        welcome->loadScrollViewWithPage(page);
    const ScreenSides sides = ScreenSides::main();
    // The button starts at the fifth page's origin and is full screen height. With a 375-point
    // shorter side it spans x 1500 to 1875.
    auto start = std::make_shared<ui::Button>(ui::Rect(4 * sides.shorter, 0, sides.shorter, sides.longer));
    start->setBackgroundColor(ui::Color::clear());
    start->setImage(nullptr, ui::ControlStateNormal);
    start->setImage(nullptr, ui::ControlStateHighlighted);
    // With both images set to null, this keeps the button from showing anything when pressed.
    start->setAdjustsImageWhenHighlighted(false);
    welcome->m_startButton = start;
    welcome->m_scrollview->addSubview(start);
    return welcome;
}

WelcomeViewController::~WelcomeViewController()
{
    // The header makes the owner this scroll view's delegate, and the view hierarchy can keep the
    // scroll view alive after this controller goes, so the delegate is cleared here.
    if (m_scrollview)
        m_scrollview->setDelegate({});
}

void WelcomeViewController::layoutScrollView()
{
    // Resets the vector to kPageCount null slots. This keeps the page loader's index in range and
    // lets it build each picture view on first load.
    m_viewArray.assign(kPageCount, nullptr);
    const ScreenSides sides = ScreenSides::main();
    ui::Rect frame(0, 0, sides.shorter, sides.longer);
    // On screens 480 points tall or shorter, the frame grows by 44 points at each end. A 320 by
    // 480 screen gets y -44 and height 568.
    if (sides.longer <= 480)
        frame = ui::Rect(0, -44, sides.shorter, sides.longer + 88);
    auto scroll = std::make_shared<ui::ScrollView>(frame);
    scroll->setBackgroundColor(ui::Color::clear());
    scroll->setPagingEnabled(true);
    scroll->setScrollEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setBounces(false);
    scroll->setScrollsToTop(false);
    // One point more than five pages: a drag past the last page can still move the content.
    scroll->setContentSize(ui::Size{kPageCount * sides.shorter + 1, sides.longer});
    m_scrollview = scroll;
    view()->addSubview(scroll);
}

std::string WelcomeViewController::pictureName(int page)
{
    const std::string prefix = isLargeScreenMode() ? "welcome_p_" : "welcome_";
    return prefix + std::to_string(page + 1);
}

void WelcomeViewController::loadScrollViewWithPage(int page)
{
    if (page < 0 || page >= kPageCount)
        return;
    auto& slot = m_viewArray[static_cast<size_t>(page)];
    if (!slot)
        slot = std::make_shared<ui::ImageView>(ui::Image::named(pictureName(page)));
    // A view that already has a superview is left where it is, so loading a page twice adds
    // nothing.
    if (!slot->superview()) {
        const ui::Rect bounds = m_scrollview->frame();
        // Pages follow the scroll view's frame, not the screen. Page 2 at width 320 starts at x
        // 640, and on a short screen each picture is 568 points tall while the button stays 480.
        slot->setFrame(ui::Rect(page * bounds.width(), 0, bounds.width(), bounds.height()));
        m_scrollview->addSubview(slot);
    }
}

unsigned WelcomeViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void WelcomeViewController::viewWillAppear(bool)
{
    hideStatusBar();
}
