// The text message page: its layout, its status bar, its back button and giving way to a
// push message.
#include "tests/webpages/WebPagesTest.h"

#include "app/stats/OVLogsObject.h"
#include "app/webpages/TextInfoViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

using namespace webpagestest;

namespace {

class TextInfoTest : public WebPagesTest {
protected:
    std::shared_ptr<TextInfoViewController> openText(const std::string& text)
    {
        auto page = ui::ViewController::make<TextInfoViewController>();
        page->setMainText(text);
        push(page);
        letRun();
        return page;
    }
};

const std::string kLong = "澜屿快讯：今晚八点，澜屿视频将独家直播年度音乐盛典，届时多位歌手将同台献唱，"
                          "敬请锁定直播频道，精彩不容错过。";

} // namespace

// A long message wraps over several lines 15 points from each side; the grey line follows
// 15 points below it, right aligned; the title fits its bar.
TEST_F(TextInfoTest, Layout)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        auto page = openText(kLong);
        const double width = page->view()->bounds().width();
        const ui::Rect text = page->textLabel->frame();
        const ui::Rect sub = page->subLabel->frame();
        EXPECT_EQ(text.minX(), 15);
        EXPECT_EQ(text.minY(), 15);
        EXPECT_EQ(text.width(), width - 30);
        EXPECT_GT(text.height(), 2.5 * page->textLabel->font().lineHeight());
        EXPECT_EQ(sub.minX(), 15);
        EXPECT_EQ(sub.width(), width - 30);
        EXPECT_EQ(sub.minY(), text.maxY() + 15);
        EXPECT_EQ(page->subLabel->text(), "后续将提供更多独家报道");
        EXPECT_EQ(page->subLabel->textAlignment(), ui::TextAlignment::Right);
        EXPECT_EQ(page->subLabel->textColor(), ui::Color(0.6, 0.6, 0.6, 1));
        auto title = std::dynamic_pointer_cast<ui::Label>(page->navigationItem()->titleView());
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), "澜屿快讯");
        EXPECT_GE(title->frame().width(), title->sizeThatFits(ui::Size(1000, 50)).width);
        EXPECT_FALSE(nav->isNavigationBarHidden());
        EXPECT_EQ(OVLogsObject::shareObject()->currentPageId, "orvel_news");
    }
}

// The style the page found is back when it goes; the back button records "back".
TEST_F(TextInfoTest, StatusBarAndBack)
{
    caller = callerScreen();
    host->window()->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    auto page = openText("短消息");
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);
    page->backAction();
    letRun();
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::LightContent);
    ASSERT_TRUE(settleUntil([&] { return !records("#action#id=back").empty(); }));
}

// The page gives way to a push message while it shows, and records no "back" for it.
TEST_F(TextInfoTest, GivesWayToAPushMessage)
{
    std::shared_ptr<TextInfoViewController> page;
    expectGivesWayToAPushMessage(
        [&] {
            page = openText("短消息");
            return page;
        },
        [&](const base::Notification& n) { page->handleRemotePushNoti(n); });
    EXPECT_TRUE(answeredRecords("#action#id=back").empty());
}
