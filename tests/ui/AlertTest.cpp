/*
 * Drives alert views, action sheets and alert controllers on a headless screen by tapping their
 * buttons. The shared Delegate writes every callback as "event tag:index", so a test can compare
 * both the order and the indices with a single log. A click and willDismiss arrive at the tap
 * itself, while didDismiss and controller handlers arrive only after the dismiss animation, which
 * the tests let run with wait. Each test starts with a plain root controller on the window.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// Implements both delegate interfaces so that alert and sheet callbacks land in one ordered log,
// e.g. "clicked 2014:1".
struct Delegate : AlertViewDelegate, ActionSheetDelegate {
    Log calls;
    void alertViewClickedButtonAtIndex(AlertView& a, long i) override { note("clicked", a.tag(), i); }
    void alertViewWillDismiss(AlertView& a, long i) override { note("willDismiss", a.tag(), i); }
    void alertViewDidDismiss(AlertView& a, long i) override { note("didDismiss", a.tag(), i); }
    void actionSheetClickedButtonAtIndex(ActionSheet& s, long i) override { note("sheet clicked", s.tag(), i); }
    void note(const char* what, long tag, long i)
    {
        calls.push_back(std::string(what) + " " + std::to_string(tag) + ":" + std::to_string(i));
    }
};

class AlertTest : public uitest::ScreenTest {
public:
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto root = std::make_shared<ViewController>();
        // A root controller gives the window content to sit under the alerts, which later checks
        // of touches and appearance rely on.
        setRoot(root);
    }
};

TEST_F(AlertTest, TappedButtonReportsItsIndex)
{
    // index is what the delegate must report for the tapped title: when there is a cancel button
    // it is 0 and the others follow it; without one, the others start at 0.
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        const char* tapped;
        long index;
    } cases[] = {
        {"cancel", "取消", {"继续"}, "取消", 0},
        {"other after cancel", "取消", {"继续"}, "继续", 1},
        {"third of three", "关闭", {"收看", "查看"}, "查看", 2},
        {"no cancel button", std::nullopt, {"取消", "清空"}, "清空", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by all the cases, so its log is cleared each time.
        delegate->calls.clear();
        auto alert = AlertView::make("", "确定要清空吗？", delegate, c.cancel, c.others);
        alert->setTag(2014);
        long handled = -1;
        alert->setClickHandler([&](AlertView&, long i) { handled = i; });
        alert->show();
        host->settle();
        EXPECT_TRUE(alert->isVisible());
        long target = -1;
        // The button is found by its title instead of by an assumed index, so the index mapping is
        // checked rather than restated.
        for (long i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == c.tapped)
                target = i;
        }
        ASSERT_GE(target, 0);
        host->tap(centerOf(*alert->buttonAtIndex(target)));
        std::string i = std::to_string(c.index);
        // Only click and willDismiss have arrived at the tap; didDismiss comes after the dismiss
        // duration.
        EXPECT_EQ(delegate->calls, (Log{"clicked 2014:" + i, "willDismiss 2014:" + i}));
        EXPECT_EQ(handled, c.index);
        wait(AlertView::kDismissDuration);
        EXPECT_EQ(delegate->calls.back(), "didDismiss 2014:" + i);
        EXPECT_FALSE(alert->isVisible());
        // No alert may be left visible, or the next case would show over it.
        EXPECT_TRUE(AlertView::visibleAlerts().empty());
    }
}

TEST_F(AlertTest, DismissFromCodeCallsNoClick)
{
    auto alert = AlertView::make("提示", "", delegate, "知道了");
    alert->setTag(9);
    bool clicked = false;
    alert->setClickHandler([&](AlertView&, long) { clicked = true; });
    alert->show();
    // Dismissing from code without animation sends willDismiss and didDismiss at once and no
    // click, even to the click handler.
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(delegate->calls, (Log{"willDismiss 9:0", "didDismiss 9:0"}));
    // taps reach the screen again once the alert is gone
    EXPECT_EQ(Screen::main().windowAt({100, 300}), window());
}

TEST_F(AlertTest, NewerAlertCoversOlderAndTakesTheTouches)
{
    auto first = AlertView::make("一", "", delegate, "好");
    first->setTag(1);
    auto second = AlertView::make("二", "", delegate, "好");
    second->setTag(2);
    first->show();
    second->show();
    host->settle();
    // Visible alerts are listed in the order they were shown, newest last.
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{first, second}));
    // (10, 10) lies outside both alert boxes, yet the overlay window is the one that answers it.
    EXPECT_EQ(Screen::main().windowAt({10, 10}), alertwindow::window()) << "nothing under an alert takes touches";
    // The newer alert is tapped first, and wait(1) lets it finish leaving so the older one can
    // take the next tap.
    host->tap(centerOf(*second->buttonAtIndex(0)));
    wait(1);
    host->tap(centerOf(*first->buttonAtIndex(0)));
    wait(1);
    EXPECT_EQ(
        delegate->calls,
        (Log{"clicked 2:0", "willDismiss 2:0", "didDismiss 2:0", "clicked 1:0", "willDismiss 1:0", "didDismiss 1:0"}));
}

TEST_F(AlertTest, ActionSheetPutsCancelLast)
{
    auto sheet = ActionSheet::make("分享到", delegate, "取消", "删除", {"微信", "QQ"});
    sheet->setTag(5);
    // Cancel was passed before the destructive title but gets the last index: destructive 0, the
    // others 1 and 2, cancel 3.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(*window());
    host->settle();
    auto cancel = sheet->buttonAtIndex(3);
    auto qq = sheet->buttonAtIndex(2);
    // Converting to window coordinates (nullptr) puts both buttons in one space; cancel's top must
    // lie below the last other button's bottom.
    EXPECT_GT(cancel->convertRectTo(cancel->bounds(), nullptr).minY(), qq->convertRectTo(qq->bounds(), nullptr).maxY());
    host->tap(centerOf(*qq));
    EXPECT_EQ(delegate->calls, Log{"sheet clicked 5:2"});
    wait(1);
    EXPECT_FALSE(sheet->isVisible());
}

// Laying a box out again moves its separator lines instead of adding new ones: a layout
// that added views would ask for another layout and never settle.
TEST_F(AlertTest, BoxesSettleAndKeepTheirViewsWhenLaidOutAgain)
{
    // Counts the view itself plus all its descendants.
    std::function<size_t(View&)> count = [&](View& v) {
        size_t n = 1;
        for (auto& c : v.subviews())
            n += count(*c);
        return n;
    };
    // Marks every view in the tree dirty so layoutIfNeeded lays the whole tree out again.
    std::function<void(View&)> invalidate = [&](View& v) {
        v.setNeedsLayout();
        for (auto& c : v.subviews())
            invalidate(*c);
    };
    struct Case {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"two buttons side by side",
         [&] { AlertView::make("", "确定要清空全部缓存吗？", delegate, "取消", {"清空"})->show(); }},
        {"three stacked buttons",
         [&] {
             AlertView::make("提示", "有新版本", delegate, "关闭", {"收看", "查看"})->show();
         }},
        {"action sheet",
         [&] {
             ActionSheet::make("分享到", delegate, "取消", "删除", {"微信", "QQ"})->showInView(*window());
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures the log for this case alone, where a layout that never settles would report
        // "did not settle".
        testsupport::LogCapture log;
        c.show();
        host->settle();
        auto overlayWindow = alertwindow::window();
        size_t views = count(*overlayWindow);
        // Three forced passes must each leave the same number of views as the first settled
        // layout.
        for (int pass = 0; pass < 3; ++pass) {
            invalidate(*overlayWindow);
            overlayWindow->layoutIfNeeded();
            EXPECT_EQ(count(*overlayWindow), views);
        }
        for (auto& line : log.lines())
            EXPECT_EQ(line.find("did not settle"), std::string::npos) << line;
        // Clears the overlay window so the next case counts only its own views.
        alertwindow::reset();
    }
}

TEST_F(AlertTest, AlertControllerRunsTheHandlerAfterItHasGone)
{
    auto root = window()->rootViewController();
    auto alert = AlertController::make("提醒", "页面的提示", AlertControllerStyle::Alert);
    Log events;
    // The handler records whether the root still presents the alert when it runs.
    auto ok = AlertAction::make("知道了", AlertActionStyle::Cancel, [&](AlertAction& a) {
        events.push_back("handler " + a.title());
        events.push_back(root->presentedViewController() ? "still presented" : "dismissed");
    });
    alert->addAction(ok);
    alert->addAction(AlertAction::make("又一个取消", AlertActionStyle::Cancel));
    // A second cancel action is dropped, leaving only the first.
    EXPECT_EQ(alert->actions().size(), 1u) << "one cancel action only";
    root->presentViewController(alert, true);
    wait(1);
    EXPECT_EQ(root->appearanceState(), AppearanceState::Appeared) << "the screen under an alert stays shown";
    auto button = alert->buttonForAction(ok.get());
    ASSERT_TRUE(button);
    host->tap(centerOf(*button));
    // Nothing has run at the tap; the handler waits until the alert has gone.
    EXPECT_TRUE(events.empty());
    wait(1);
    EXPECT_EQ(events, (Log{"handler 知道了", "dismissed"}));
    // a second tap on the gone alert does nothing
    alert->pressAction(ok);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AlertTest, AlertControllerSheetStyle)
{
    auto root = window()->rootViewController();
    auto sheet = AlertController::make("", "", AlertControllerStyle::ActionSheet);
    int chosen = -1;
    // Each handler captures i by value, so chosen ends up as the index of the tapped action.
    for (int i = 0; i < 3; ++i)
        sheet->addAction(AlertAction::make("选项" + std::to_string(i), AlertActionStyle::Default,
                                           [&chosen, i](AlertAction&) { chosen = i; }));
    sheet->addAction(AlertAction::make("取消", AlertActionStyle::Cancel));
    root->presentViewController(sheet, false);
    host->settle();
    auto b = sheet->buttonForAction(sheet->actions()[1].get());
    ASSERT_TRUE(b);
    // Half of the 667-point screen height: a button of a sheet lies in the lower half.
    EXPECT_GT(b->convertRectTo(b->bounds(), nullptr).minY(), 667 / 2.0) << "a sheet sits at the bottom";
    host->tap(centerOf(*b));
    wait(1);
    EXPECT_EQ(chosen, 1);
}

} // namespace
