// The bottom sheet, the device table and the about screen with its welcome replay.
#include "tests/mine/MineTest.h"

#include "app/foundation/AppBundle.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVAboutView.h"
#include "app/mine/OVAboutViewController.h"
#include "app/mine/OVDeviceInfoTableView.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVSheetAlertView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/shell/WelcomeViewController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

using namespace minetest;
using MineStyle::metric;

namespace {

class SheetRecorder : public OVSheetAlertViewDelegate {
public:
    void sheetAlertView(OVSheetAlertView& sheet, ui::Button& button) override
    {
        // Records, for each delegate call, whether the sheet was still visible or still had a
        // superview, together with the tag of the tapped button.
        visibleWhenTold.push_back(sheet.isVisible() || sheet.superview());
        tags.push_back(button.tag());
    }
    std::vector<bool> visibleWhenTold;
    std::vector<long> tags;
};

class MineSheetTest : public MineTest {
protected:
    // Distances above the cancel button's top, as the sheet lays them out.
    double above(const ui::View& view, bool bottomEdge)
    {
        // Measures upward from the cancel button's top edge to the view's bottom or top edge, so a
        // larger value means higher on the screen.
        const double c = sheet->cancleButton->frame().minY();
        return c - (bottomEdge ? view.frame().maxY() : view.frame().minY());
    }

    std::shared_ptr<OVSheetAlertView> make(const std::optional<std::string>& title, const base::Value& lines,
                                           const std::optional<std::string>& action)
    {
        // Every sheet here gets "取消" as its cancel title and the recorder as its delegate. The 0.6
        // s advance lets the show animation finish before frames are read.
        sheet = OVSheetAlertView::initSheetAlertWithTitle(title, lines, action, "取消", recorder);
        sheet->show();
        host->advance(0.6);
        return sheet;
    }

    std::shared_ptr<SheetRecorder> recorder = std::make_shared<SheetRecorder>();
    std::shared_ptr<OVSheetAlertView> sheet;
};

} // namespace

// The settings screen's sheet: no title, two lines, an action.
TEST_F(MineSheetTest, LinesAndPanel)
{
    make(std::nullopt, base::Value{"当前缓存1.3MB", "确定清除缓存?"}, std::string("清除"));
    ASSERT_EQ(sheet->subLabels.size(), 2u);
    EXPECT_EQ(sheet->subLabels[0]->text(), "当前缓存1.3MB");
    // subLabels[1] sits 24 points above subLabels[0] (106 against 82), so later lines are placed
    // higher. The panel spans from 142 down to 8 above the cancel button, and the action button's
    // bottom meets the panel's bottom.
    EXPECT_DOUBLE_EQ(above(*sheet->subLabels[0], true), 82);
    EXPECT_DOUBLE_EQ(above(*sheet->subLabels[1], true), 106);
    EXPECT_DOUBLE_EQ(above(*sheet->upBgView, false), 142);
    EXPECT_DOUBLE_EQ(above(*sheet->upBgView, true), 8);
    EXPECT_DOUBLE_EQ(above(*sheet->actionButton, true), 8);
    // The 54-point cancel button rests on the screen's bottom edge, and the separator shares the
    // action button's top edge.
    EXPECT_DOUBLE_EQ(sheet->cancleButton->frame().maxY(), MineStyle::screenHeight());
    EXPECT_DOUBLE_EQ(sheet->cancleButton->frame().height(), 54);
    EXPECT_EQ(sheet->actionButton->titleForState(ui::ControlStateNormal), "清除");
    EXPECT_EQ(sheet->actionButton->titleColorForState(ui::ControlStateNormal), MineStyle::accentRed());
    EXPECT_EQ(sheet->cancleButton->titleForState(ui::ControlStateNormal), "取消");
    EXPECT_FALSE(sheet->lineView->isHidden());
    EXPECT_DOUBLE_EQ(sheet->lineView->frame().minY(), sheet->actionButton->frame().minY());
    EXPECT_FALSE(sheet->titleLabel);
    EXPECT_DOUBLE_EQ(sheet->bgView->alpha(), 1);
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight()));
}

// Without an action, with a title, with a line that is not a text.
TEST_F(MineSheetTest, Variants)
{
    // Without an action there is no button and the separator is hidden. The single line drops to
    // 28 above the cancel button, 54 lower than the 82 a first line gets when there is an action.
    make(std::nullopt, base::Value{"只有一行"}, std::nullopt);
    EXPECT_FALSE(sheet->actionButton);
    EXPECT_TRUE(sheet->lineView->isHidden());
    EXPECT_DOUBLE_EQ(above(*sheet->subLabels[0], true), 28);
    EXPECT_DOUBLE_EQ(above(*sheet->upBgView, true), 8);
    sheet->hidden();

    // The number 7 produces no label. So three entries give two labels, and "二" lands in the
    // second slot at the same 106 as in the two-line case.
    make(std::string("标题"), base::Value{"一", 7, "二"}, std::string("完成"));
    ASSERT_EQ(sheet->subLabels.size(), 2u);
    EXPECT_EQ(sheet->subLabels[1]->text(), "二");
    EXPECT_DOUBLE_EQ(above(*sheet->subLabels[1], true), 106);
    ASSERT_TRUE(sheet->titleLabel);
    EXPECT_EQ(sheet->titleLabel->text(), "标题");
    // The title's bottom 20 above the highest line's top; the panel 20 above the title.
    EXPECT_DOUBLE_EQ(sheet->subLabels[1]->frame().minY() - sheet->titleLabel->frame().maxY(), 20);
    EXPECT_DOUBLE_EQ(sheet->titleLabel->frame().minY() - sheet->upBgView->frame().minY(), 20);
}

// Showing twice changes nothing; the action closes before the delegate hears of it; cancel
// and a touch elsewhere only close; the same sheet shows again.
TEST_F(MineSheetTest, ShowAndClose)
{
    make(std::nullopt, base::Value{"a", "b"}, std::string("清除"));
    auto window = host->window();
    // Counts how often the sheet appears among the window's direct subviews, so a second show()
    // can be seen not to add it again.
    auto countInWindow = [&] { return std::count(window->subviews().begin(), window->subviews().end(), sheet); };
    EXPECT_EQ(countInWindow(), 1);
    sheet->show();
    host->advance(0.6);
    EXPECT_EQ(countInWindow(), 1);
    EXPECT_DOUBLE_EQ(sheet->frame().minY(), 0);

    // The action reports tag 2 once, and the recorder saw the sheet already hidden and detached.
    // So the sheet closes before the delegate call.
    host->tap(centerOf(*sheet->actionButton));
    EXPECT_EQ(recorder->tags, std::vector<long>{2});
    EXPECT_EQ(recorder->visibleWhenTold, std::vector<bool>{false});
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(countInWindow(), 0);

    // A sheet shown again starts with its dim at alpha 0 and is visible again after the 0.6 s
    // animation.
    sheet->show();
    // Slides up from below the screen, then the dim fades in.
    EXPECT_DOUBLE_EQ(sheet->bgView->alpha(), 0);
    host->advance(0.6);
    EXPECT_TRUE(sheet->isVisible());
    host->tap(centerOf(*sheet->cancleButton));
    EXPECT_FALSE(sheet->isVisible());
    sheet->show();
    host->advance(0.6);
    // A tap at (20, 20), outside the panel, closes the sheet. The later tap where a label used to
    // be reaches nothing, so only the first action tap was ever reported.
    host->tap(ui::Point{20, 20});
    EXPECT_FALSE(sheet->isVisible());
    host->tap(centerOf(*sheet->subLabels[0]));
    EXPECT_EQ(recorder->tags.size(), 1u);

    // A delegate gone: the sheet still closes.
    sheet->sheetDelegate.reset();
    sheet->show();
    host->advance(0.6);
    host->tap(centerOf(*sheet->actionButton));
    EXPECT_FALSE(sheet->isVisible());
}

// Rows as tall as their wrapped text plus 20, in 14 points on the 1242×2208 mode and 12
// elsewhere; a long token wraps inside the 20-point sides.
TEST_F(MineTest, DeviceTable)
{
    // The token body is 64 characters, with the 20 characters from index 10 replaced by digits and
    // letters. With its 13-character prefix the text wraps on every profile, which the row-height
    // comparison checks.
    const std::string token = "DeviceToken: " + std::string(64, 'a').replace(10, 20, "0123456789abcdef0123");
    for (const auto& phone : phones()) {
        SCOPED_TRACE(phone);
        useProfile(phone);
        const double size = phone == "1242x2208" ? 14 : 12;
        const double w = MineStyle::screenWidth();
        auto t = OVDeviceInfoTableView::initWithFrame(ui::Rect(0, 0, w, 400), ui::TableViewStyle::Plain);
        inWindow(t);
        EXPECT_EQ(t->numberOfRowsInSection(0), 0);
        t->infosArray = {std::make_shared<OVMineRowObject>(token, "", 0),
                         std::make_shared<OVMineRowObject>("Model: Linux", "", 0)};
        t->reloadData();
        host->settle();
        auto cell = std::dynamic_pointer_cast<OVDeviceInfoCell>(t->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->infoLabel->font().pointSize(), size);
        const ui::Rect label = cell->infoLabel->frame();
        // The short "Model: Linux" row gives the one-line height to compare with the wrapped token
        // row.
        const double oneLine = t->rectForRowAtIndexPath(ui::IndexPath(0, 1)).height();
        const double tall = t->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height();
        EXPECT_GT(tall, oneLine);
        // The label keeps 20 points on each side and 10 above. The row is the label height plus
        // 20, which matches the static rowHeight for the same text.
        EXPECT_DOUBLE_EQ(label.minX(), 20);
        EXPECT_DOUBLE_EQ(label.width(), w - 40);
        EXPECT_DOUBLE_EQ(label.minY(), 10);
        EXPECT_DOUBLE_EQ(label.height(), tall - 20);
        EXPECT_DOUBLE_EQ(tall, OVDeviceInfoTableView::rowHeight(token));
        t->removeFromSuperview();
    }
}

namespace {

// The about screen pushed on the user-centre tab of the tab root.
class AboutScreenTest : public MineTest {
protected:
    void SetUp() override
    {
        MineTest::SetUp();
        // Builds the tab root, selects the Mine tab and uses that tab's navigation controller, so
        // the replay's view can be checked against the tab controller's view. The about screen is
        // pushed without animation and given one second.
        app->setRootViewController();
        tabs = app->tabViewController->tabBarController();
        tabs->setSelectedIndex(OVTabBarViewController::Mine);
        host->settle();
        nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        ASSERT_TRUE(nav);
        about = OrvelBaseViewController::initWithBackItem<OVAboutViewController>();
        nav->pushViewController(about, false);
        host->advance(1);
    }

    void replay()
    {
        host->tap(centerOf(*about->aboutViewView->welcomeButton));
        host->settle();
        ASSERT_TRUE(about->welcomeVC);
    }

    // True only while pages exist and their view still has a superview. It is false once the
    // replay has ended and welcomeVC is cleared.
    bool replayShows() const { return about->welcomeVC && about->welcomeVC->view()->superview(); }

    std::shared_ptr<OVTabController> tabs;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<OVAboutViewController> about;
};

} // namespace

TEST_F(AboutScreenTest, Content)
{
    auto view = about->aboutViewView;
    EXPECT_EQ(view->pCurrentVersion->text(), "V" + AppBundle::shortVersion());
    EXPECT_EQ(about->titleLabel()->text(), "关于");
    EXPECT_EQ(view->welcomeButton->titleForState(ui::ControlStateNormal), "欢迎页");
    EXPECT_EQ(view->copyrightLabel->numberOfLines(), 2);
    EXPECT_NE(view->copyrightLabel->text().find('\n'), std::string::npos);
    EXPECT_FALSE(view->versionLabel->text().empty());
    host->settle();
    // The about view starts 64 points down. The welcome button spans the screen minus two side
    // margins, and its corners are rounded to half its height.
    EXPECT_DOUBLE_EQ(view->frame().minY(), 64);
    EXPECT_DOUBLE_EQ(view->iConImageView->frame().minY(), metric("Mine_adout_icontop"));
    EXPECT_DOUBLE_EQ(view->welcomeButton->frame().width(), MineStyle::screenWidth() - 2 * metric("Mine_adout_wellf"));
    EXPECT_DOUBLE_EQ(view->welcomeButton->cornerRadius(), metric("Mine_adout_welHg") / 2);
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "my_setup_about");
}

// The replay hides both bars over the tab controller and comes back with them from the
// start button; the status bar stays hidden when the application comes to the front again.
TEST_F(AboutScreenTest, ReplayAndStartButton)
{
    const size_t before = records("#action#id=about_welcome$").size();
    replay();
    // Each replay adds one about_welcome record, and the welcome view goes onto the tab
    // controller's view. The current page becomes the welcome page, while recordPageId still names
    // the about page.
    EXPECT_EQ(records("#action#id=about_welcome$").size(), before + 1);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(host->window()->statusBarHidden());
    EXPECT_EQ(about->welcomeVC->view()->superview(), tabs->view());
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "my_setup_about_welcome");
    EXPECT_EQ(OVLogsObject::shareObject()->recordPageId, "my_setup_about");

    // While the replay shows, becoming active hides the status bar again even after it was turned
    // on.
    host->window()->setStatusBarHidden(false);
    base::NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(host->window()->statusBarHidden());

    auto pages = about->welcomeVC;
    const size_t pageRecords = records("#page#").size();
    // An offset of four screen widths is the fifth page, where the replay still shows and the
    // start button is tapped.
    pages->scrollview()->setContentOffset(ui::Point{4 * MineStyle::screenWidth(), 0});
    EXPECT_TRUE(replayShows());
    host->tap(centerOf(*pages->startButton()));
    EXPECT_FALSE(about->welcomeVC);
    EXPECT_FALSE(pages->view()->superview());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(host->window()->statusBarHidden());
    // No page record: the welcome page stays current until the next one begins.
    EXPECT_EQ(records("#page#").size(), pageRecords);
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "my_setup_about_welcome");
    base::NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(host->window()->statusBarHidden());

    // Each tap makes new pages.
    replay();
    // A second tap builds new pages rather than reusing the ones kept in pages, and it adds a
    // second record.
    EXPECT_NE(about->welcomeVC, pages);
    EXPECT_EQ(records("#action#id=about_welcome$").size(), before + 2);
}

// Dragging past the fifth page ends the replay with the welcome page's record and makes
// the about page current again.
TEST_F(AboutScreenTest, DragPastTheLastPage)
{
    replay();
    auto scroll = about->welcomeVC->scrollview();
    const double w = MineStyle::screenWidth();
    advance(3);
    const size_t pageRecords = records("my_setup_about_welcome").size();
    // An offset of exactly four widths keeps the replay. One point further ends it, writes one
    // more my_setup_about_welcome record and makes the about page current again, unlike the start
    // button, which writes no record.
    scroll->setContentOffset(ui::Point{4 * w, 0});
    EXPECT_TRUE(replayShows());
    scroll->setContentOffset(ui::Point{4 * w + 1, 0});
    EXPECT_FALSE(about->welcomeVC);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(records("my_setup_about_welcome").size(), pageRecords + 1);
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "my_setup_about");
}

// A push message during the replay ends it, then opens the pushed item.
TEST_F(AboutScreenTest, PushDuringReplay)
{
    replay();
    base::NotificationCenter::defaultCenter().post(ViewControllerBase::kPushNotification, nullptr,
                                                   base::Value{{"type", "video"}, {"id", "v1"}});
    host->advance(1);
    EXPECT_FALSE(about->welcomeVC);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(host->window()->statusBarHidden());
    auto opened = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind(), RouterScreens::Kind::VodPlayer);
}
