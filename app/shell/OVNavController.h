#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

namespace ui {
class Image;
class ImageView;
class PanGestureRecognizer;
class View;
} // namespace ui

// A screen told when the navigation controller takes it off the stack: true at the end
// of an animated pop, false after a completed swipe-back.
class SwipeBackReceiver {
public:
    virtual ~SwipeBackReceiver() = default;
    virtual void swipeBackAction(bool popped) = 0;
};

// The navigation controller of every tab and of the presented player screens. Every
// push onto a non-empty stack keeps a picture of the window and hides the tab bar; a
// swipe from anywhere on the screen drags the top screen off over that picture (which
// follows at 0.65 of the finger's speed), and an animated pop slides the same way.
class OVNavController : public ui::NavigationController, public ui::GestureRecognizerDelegate {
public:
    explicit OVNavController(const std::shared_ptr<ui::ViewController>& root);
    ~OVNavController() override;

    // The look start-up gives the bars of navigation controllers made after it: item and
    // title colour, and an opaque bar.
    struct BarAppearance {
        ui::Color tint;
        bool translucent = false;
        ui::Color titleColor;
    };
    static void setBarAppearance(std::optional<BarAppearance> appearance);
    static std::optional<BarAppearance> barAppearance();

    // Swipe-back allowed (true from creation; screens turn it off and on).
    bool ov_canDragBack = true;
    std::shared_ptr<ui::PanGestureRecognizer> recognizer;
    // One picture of the window per level below the top screen.
    std::vector<std::shared_ptr<ui::Image>> mScreenShots;
    // The black backdrop behind the moving screen, and the picture of the screen below.
    std::shared_ptr<ui::View> mBgView;
    std::shared_ptr<ui::ImageView> mLastScreenShotView;
    ui::Point mStartPoint;
    bool mIsMoving = false;

    void viewDidLoad() override;
    void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
    // Animated: slides the top screen off over 0.4 s and pops it at the end (returns null).
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override;
    ControllerList popToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;

    // A picture of the window's root view as it is now.
    std::shared_ptr<ui::Image> captureImage();
    // Lays the backdrop and the last picture behind this controller's view.
    void initViews();
    // Moves this controller's view to x (kept within 0 and the screen's width) and the
    // picture below with it, at 0.65 of its speed.
    void doMoveViewWithX(double x);
    void completionPanBackAnimation(bool animated);
    // The swipe-back at a touch in window points.
    void didHandlePanGesture(ui::GestureRecognizerState state, ui::Point touch);

    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // A swipe longer than this pops the screen.
    static constexpr double kSwipeThreshold = 100;
    static constexpr double kParallax = 0.65;
    static constexpr double kSwipeDuration = 0.3;
    static constexpr double kPopDuration = 0.4;

private:
    void trimScreenShots();
};
