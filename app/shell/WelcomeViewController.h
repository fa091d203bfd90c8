#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
} // namespace ui

// The first-run welcome pages: five full-screen pictures side by side in a paging scroll
// view, the fifth covered by a clear start button. The owner lays the view over its own,
// becomes the scroll view's delegate and the start button's target, and decides when the
// pages are done (a drag past the fifth page moves the content beyond 4 screen widths).
class WelcomeViewController : public ui::ViewController {
public:
    static constexpr int kPageCount = 5;

    // showState tells the launch-ad screen (true) from the about screen (false); both get
    // the same pages.
    static std::shared_ptr<WelcomeViewController> initWithFrame(const ui::Rect& frame, bool showState);
    ~WelcomeViewController() override;

    // Five empty slots, then the scroll view (reaching 44 points above and below a
    // screen of 480 points or less).
    void layoutScrollView();
    // Makes page p's picture view once and puts it in place; p outside 0...4 is ignored.
    void loadScrollViewWithPage(int page);
    // "welcome_p_<n>" on a 1242×2208 screen, "welcome_<n>" elsewhere (n = page + 1).
    static std::string pictureName(int page);

    std::shared_ptr<ui::ScrollView> scrollview() const { return m_scrollview; }
    std::shared_ptr<ui::Button> startButton() const { return m_startButton; }
    const std::vector<std::shared_ptr<ui::ImageView>>& viewArray() const { return m_viewArray; }

    bool prefersStatusBarHidden() const override { return true; }
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;
    void viewWillAppear(bool animated) override;

private:
    WelcomeViewController() = default;

    std::shared_ptr<ui::ScrollView> m_scrollview;
    std::shared_ptr<ui::Button> m_startButton;
    std::vector<std::shared_ptr<ui::ImageView>> m_viewArray;
};
