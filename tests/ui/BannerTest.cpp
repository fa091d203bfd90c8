/*
 * Covers the top banner and the progress overlay inside a tab controller that holds one navigation
 * controller. The banner is placed under a visible navigation bar, or else on the window, shows
 * one message at a time with later ones queued, and goes away at a tap. The overlay is checked for
 * showing, hiding with and without animation, taking touches across its whole frame, and whether
 * it stays in its superview afterwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TabBarController.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

class BannerTest : public uitest::ScreenTest {
public:
    std::shared_ptr<ViewController> home = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(home);
    std::shared_ptr<TabBarController> tab = std::make_shared<TabBarController>();
    void SetUp() override
    {
        ScreenTest::SetUp();
        tab->setViewControllers({nav});
        setRoot(tab);
    }
};

TEST_F(BannerTest, SitsBelowAVisibleNavigationBarElseOnTheWindow)
{
    TopMessage::show("您正在使用运营商网络");
    auto m = TopMessage::current();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isBelowNavigationBar());
    EXPECT_EQ(m->superview(), nav->view());
    // Sits 64 points down, under the bar, spanning the 375-point width at the banner's fixed
    // height.
    EXPECT_EQ(m->frame(), Rect(0, 64, 375, TopMessage::kHeight));
    auto& subs = nav->view()->subviews();
    EXPECT_EQ(subs.back(), nav->navigationBar()) << "the bar stays over the banner";
    TopMessage::dismissCurrent(false);

    nav->setNavigationBarHidden(true);
    TopMessage::show("网络未连接，请检查网络设置", TopMessageType::Error);
    m = TopMessage::current();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->isBelowNavigationBar());
    EXPECT_EQ(m->superview(), window());
    // On the window the banner starts at y 0 and is 20 points taller, so it also covers the strip
    // above its text.
    EXPECT_EQ(m->frame(), Rect(0, 0, 375, 20 + TopMessage::kHeight));
    EXPECT_EQ(m->backgroundColor(), TopMessage::style(TopMessageType::Error).background);
}

TEST_F(BannerTest, FollowsWhatIsPresentedAndTheDefaultHost)
{
    auto player = std::make_shared<ViewController>();
    home->presentViewController(player, false);
    // The default host is the tab controller, but the presented screen covers it, so the banner
    // goes onto the window, frontmost.
    TopMessage::setDefaultViewController(tab);
    TopMessage::show("开启眼镜模式时不能关闭陀螺仪");
    auto m = TopMessage::current();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->superview(), window()) << "over the presented screen, which has no bar";
    EXPECT_TRUE(m->window());
    EXPECT_EQ(window()->subviews().back(), m);
}

TEST_F(BannerTest, OneAtATimeEachForItsDuration)
{
    TopMessage::show("登录成功");
    TopMessage::show("登录成功"); // the same notice again is not repeated
    TopMessage::show("分享成功");
    EXPECT_EQ(TopMessage::current()->text(), "登录成功");
    // Only "分享成功" waits; the repeated text was not queued.
    EXPECT_EQ(TopMessage::queuedCount(), 1u);
    // Show animation, display time and hide animation of the first banner plus 0.1 s of margin, by
    // which point the second is showing.
    wait(TopMessage::kAnimationDuration + TopMessage::kDisplayDuration + TopMessage::kAnimationDuration + 0.1);
    ASSERT_TRUE(TopMessage::current());
    EXPECT_EQ(TopMessage::current()->text(), "分享成功");
    // a tap takes it away at once
    host->tap({187, 90});
    wait(TopMessage::kAnimationDuration);
    EXPECT_FALSE(TopMessage::current());
    EXPECT_EQ(TopMessage::queuedCount(), 0u);
}

TEST_F(BannerTest, ProgressOverlayShowsHidesAndTakesTouches)
{
    auto root = home->view();
    auto hud = std::make_shared<ProgressHud>(Rect(0, 0, 375, 667 - 64));
    hud->setBackgroundColor(Color::black().withAlpha(0.3));
    hud->setMode(ProgressHudMode::Indeterminate);
    hud->setLabelText("正在提交,请稍候...");
    root->addSubview(hud);
    hud->show(true);
    host->settle();
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
    Rect box = hud->boxRect();
    EXPECT_NEAR(box.midX(), 187.5, 0.5);
    // (10, 300) lies outside the box, but the overlay takes touches across its whole frame.
    EXPECT_EQ(window()->hitTest({10, 300}, nullptr), hud);
    hud->hide(true);
    // isShowing turns false at once, while hidden waits for the fade to end.
    EXPECT_FALSE(hud->isShowing());
    wait(ProgressHud::kAnimationDuration);
    EXPECT_TRUE(hud->isHidden());
    EXPECT_EQ(hud->superview(), root) << "kept for the next submission";

    // showAddedTo makes the overlay and adds it to root, where hudFor finds it.
    auto added = ProgressHud::showAddedTo(*root, false);
    EXPECT_EQ(ProgressHud::hudFor(*root), added);
    // A hide with a 1.0 s delay: the overlay is still showing at 0.5 s, and unlike the kept one
    // above it has left its superview at 1.0 s.
    added->hide(false, 1.0);
    wait(0.5);
    EXPECT_TRUE(added->isShowing());
    wait(0.5);
    EXPECT_EQ(added->superview(), nullptr);
}

} // namespace
