/*
 * Replaces the platform's edge swipe with a pan anywhere on the view that drags the top screen off
 * over a picture of the screen below. mScreenShots runs alongside the controller stack: each push
 * onto a non-empty stack captures the window first, and trimScreenShots caps the list at one
 * picture per level below the top. The pan and an animated pop follow the same path. initViews
 * lays a black backdrop and the last picture under this view. doMoveViewWithX translates the view
 * and moves the picture at a parallax rate. completionPanBackAnimation drops the picture, tells
 * the top screen, pops without animation and resets the transform.
 */
#include "app/shell/OVNavController.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

namespace {

ui::Size screenSize()
{
    // The travel distance is the screen's width in points, not this view's width.
    return ui::Screen::main().bounds().size;
}

} // namespace

OVNavController::OVNavController(const std::shared_ptr<ui::ViewController>& root)
    : ui::NavigationController(root)
{
}

OVNavController::~OVNavController() = default;

namespace {

std::optional<OVNavController::BarAppearance>& appearance()
{
    // One value is shared by every instance; it is read in viewDidLoad, so it must be set before a
    // controller's view loads.
    static std::optional<OVNavController::BarAppearance> look;
    return look;
}

} // namespace

void OVNavController::setBarAppearance(std::optional<BarAppearance> look)
{
    appearance() = std::move(look);
}

std::optional<OVNavController::BarAppearance> OVNavController::barAppearance()
{
    return appearance();
}

void OVNavController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    // This bar tint is always applied; the optional appearance changes only the item tint, the
    // translucency and the title colour.
    navigationBar()->setBarTintColor(ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1));
    if (auto look = barAppearance()) {
        navigationBar()->setTintColor(look->tint);
        navigationBar()->setTranslucent(look->translucent);
        // The existing attributes are copied so that only the colour changes and the font and the
        // other attributes stay.
        ui::TextAttributes title = navigationBar()->titleTextAttributes();
        title.color = look->titleColor;
        navigationBar()->setTitleTextAttributes(title);
    }
    // This controller's own swipe replaces the platform's edge swipe.
    interactivePopGestureRecognizer()->setEnabled(false);
    recognizer = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The target captures this weakly because the recognizer is held both by this controller and
    // by its view.
    recognizer->addTarget([weak](ui::GestureRecognizer& g) {
        if (auto self = std::dynamic_pointer_cast<OVNavController>(weak.lock()))
            self->didHandlePanGesture(g.state(), g.locationInView(nullptr));
    });
    auto self = std::static_pointer_cast<OVNavController>(shared_from_this());
    // The aliasing constructor makes the delegate pointer share self's ownership while it points
    // at the GestureRecognizerDelegate base, so no second control block owns the object.
    recognizer->setDelegate(std::shared_ptr<ui::GestureRecognizerDelegate>(self, self.get()));
    view()->addGestureRecognizer(recognizer);
}

void OVNavController::pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated)
{
    // A push onto an empty stack takes no picture. The capture happens before the push, so it
    // shows the screen that is about to be covered.
    if (controller && !viewControllers().empty()) {
        mScreenShots.push_back(captureImage());
        controller->setHidesBottomBarWhenPushed(true);
    }
    // Trimming after the base push caps the pictures at the stack's depth minus one, whatever the
    // base did with the controller.
    ui::NavigationController::pushViewController(controller, animated);
    trimScreenShots();
}

std::shared_ptr<ui::ViewController> OVNavController::popViewControllerAnimated(bool animated)
{
    if (!animated) {
        auto popped = ui::NavigationController::popViewControllerAnimated(false);
        trimScreenShots();
        return popped;
    }
    // With only the root left there is nothing to pop. Even a successful animated pop returns
    // null, because the controller leaves the stack only in the completion.
    if (viewControllers().size() < 2)
        return nullptr;
    initViews();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The view slides to the full width, and then completionPanBackAnimation(true) does the real
    // pop without animation.
    ui::View::animate(
        kPopDuration, [this] { doMoveViewWithX(screenSize().width); },
        [weak](bool) {
            if (auto self = std::dynamic_pointer_cast<OVNavController>(weak.lock()))
                self->completionPanBackAnimation(true);
        });
    return nullptr;
}

ui::NavigationController::ControllerList OVNavController::popToViewController(
    const std::shared_ptr<ui::ViewController>& controller, bool animated)
{
    const auto& stack = viewControllers();
    // A target that is not on the stack leaves both the stack and the pictures unchanged.
    if (std::find(stack.begin(), stack.end(), controller) == stack.end())
        return {};
    // One picture goes with every level above the target.
    for (size_t i = stack.size() - 1; i >= 1 && stack[i] != controller; --i)
        if (!mScreenShots.empty())
            mScreenShots.pop_back();
    initViews();
    auto popped = ui::NavigationController::popToViewController(controller, animated);
    trimScreenShots();
    return popped;
}

std::shared_ptr<ui::Image> OVNavController::captureImage()
{
    auto own = view();
    // A view outside any window renders itself. Inside a window, the root controller's view is
    // used, or the window itself when there is no root controller.
    std::shared_ptr<ui::View> root = own;
    if (ui::Window* window = own->window()) {
        auto rootController = window->rootViewController();
        root = rootController ? rootController->view() : window->shared_from_this()->self<ui::View>();
    }
    return ui::Renderer::renderToImage(*root);
}

void OVNavController::initViews()
{
    auto own = view();
    const ui::Size screen = screenSize();
    // The backdrop is made once, at the view's bounds at that moment, and reused on every swipe.
    if (!mBgView) {
        mBgView = std::make_shared<ui::View>(own->bounds());
        mBgView->setBackgroundColor(ui::Color::black());
    }
    // The backdrop is taken out and reinserted so that it sits directly below this view in its
    // current superview; without a superview it stays detached.
    mBgView->removeFromSuperview();
    if (auto superview = own->superview())
        superview->insertSubviewBelow(mBgView, own);
    mBgView->setHidden(false);
    if (mLastScreenShotView)
        mLastScreenShotView->removeFromSuperview();
    // The picture view is replaced on each call. With no pictures it is given a null image, so
    // only the black backdrop shows.
    mLastScreenShotView = std::make_shared<ui::ImageView>(mScreenShots.empty() ? nullptr : mScreenShots.back());
    // The picture starts 0.65 of the width to the left: with a width of 375, x = -243.75.
    mLastScreenShotView->setFrame(ui::Rect(-kParallax * screen.width, 0, screen.width, screen.height));
    mBgView->addSubview(mLastScreenShotView);
}

void OVNavController::doMoveViewWithX(double x)
{
    const ui::Size screen = screenSize();
    // Clamping means a drag to the left of the start point holds the view at 0.
    x = std::clamp(x, 0.0, screen.width);
    // Moved by a translation, so the container's layout passes keep the view where the
    // finger has it.
    view()->setTransform(ui::AffineTransform::translation(x, 0));
    // The picture's x is 0.65·x − 0.65·W. With W = 375 and x = 200 it is -113.75, and at x = W it
    // is 0, which is fully in place.
    if (mLastScreenShotView)
        mLastScreenShotView->setFrame(
            ui::Rect(kParallax * x - kParallax * screen.width, 0, screen.width, screen.height));
}

void OVNavController::completionPanBackAnimation(bool animated)
{
    // The picture being dropped is the one of the screen that becomes the top, so the count again
    // matches the levels below.
    if (!mScreenShots.empty())
        mScreenShots.pop_back();
    // The receiver is told while it is still the top screen, before the pop.
    if (auto receiver = std::dynamic_pointer_cast<SwipeBackReceiver>(topViewController()))
        receiver->swipeBackAction(animated);
    ui::NavigationController::popViewControllerAnimated(false);
    trimScreenShots();
    // The transform is reset only after the pop, so the revealed screen appears in place with no
    // jump.
    view()->setTransform(ui::AffineTransform::identity());
    if (mBgView)
        mBgView->setHidden(true);
}

void OVNavController::didHandlePanGesture(ui::GestureRecognizerState state, ui::Point touch)
{
    // When swipe-back is off or only the root is on the stack, every state is ignored, including
    // Began, so no backdrop gets laid.
    if (!ov_canDragBack || viewControllers().size() <= 1)
        return;
    double offset = 0;
    // Began keeps an offset of 0. Later states measure from the start x, so a drag to the left
    // gives a negative offset.
    if (state == ui::GestureRecognizerState::Began) {
        initViews();
        mIsMoving = true;
        mStartPoint = touch;
    } else {
        offset = touch.x - mStartPoint.x;
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto springBack = [this, weak] {
        ui::View::animate(
            kSwipeDuration, [this] { doMoveViewWithX(0); },
            [weak](bool) {
                if (auto self = std::dynamic_pointer_cast<OVNavController>(weak.lock())) {
                    self->mIsMoving = false;
                    if (self->mBgView)
                        self->mBgView->setHidden(true);
                }
            });
    };
    if (state == ui::GestureRecognizerState::Ended) {
        // The test is strict: a start at 30 and an end at 140 give 110, which pops, while exactly
        // 100 springs back.
        if (offset > kSwipeThreshold) {
            ui::View::animate(
                kSwipeDuration, [this] { doMoveViewWithX(screenSize().width); },
                [weak](bool) {
                    if (auto self = std::dynamic_pointer_cast<OVNavController>(weak.lock())) {
                        self->completionPanBackAnimation(false);
                        self->mIsMoving = false;
                    }
                });
        } else {
            springBack();
        }
        // Clearing mIsMoving here skips the move below, so the animation alone carries the view to
        // its end.
        mIsMoving = false;
    } else if (state == ui::GestureRecognizerState::Cancelled) {
        springBack();
        mIsMoving = false;
    }
    // Began and Changed states follow the finger.
    if (mIsMoving)
        doMoveViewWithX(offset);
}

bool OVNavController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&,
                                                                     ui::GestureRecognizer& other)
{
    ui::View* view = other.view();
    // Table views, collection views and views without a view never share the touch with the swipe.
    if (!view || dynamic_cast<ui::TableView*>(view) || dynamic_cast<ui::CollectionView*>(view))
        return false;
    auto* scroll = dynamic_cast<ui::ScrollView*>(view);
    // A scroll view is allowed to share the touch only when it sits at its left edge (content
    // offset x of 0 or less).
    if (!scroll || scroll->contentOffset().x > 0)
        return false;
    // A web page's own scrolling keeps the swipe-back out.
    auto superview = scroll->superview();
    return !(superview && dynamic_cast<web::WebView*>(superview.get()));
}

ui::StatusBarStyle OVNavController::preferredStatusBarStyle() const
{
    // The status bar style, rotation and orientations all follow the top screen, and fall back to
    // the base class when the stack is empty.
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : ui::NavigationController::preferredStatusBarStyle();
}

bool OVNavController::shouldAutorotate() const
{
    auto top = topViewController();
    return top ? top->shouldAutorotate() : ui::NavigationController::shouldAutorotate();
}

unsigned OVNavController::supportedInterfaceOrientations() const
{
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ui::NavigationController::supportedInterfaceOrientations();
}

void OVNavController::trimScreenShots()
{
    // A pop without the slide (to the root, say) leaves no stale picture behind.
    const size_t levels = viewControllers().empty() ? 0 : viewControllers().size() - 1;
    // resize keeps the oldest pictures and drops the newest. For example, a stack of two with
    // three pictures keeps only the first.
    if (mScreenShots.size() > levels)
        mScreenShots.resize(levels);
}
