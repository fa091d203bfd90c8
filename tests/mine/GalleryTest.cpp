// Pictures of the user-centre views on both phones, for a look by eye.
#include "tests/mine/MineTest.h"

#include "app/mine/MineStyle.h"
#include "app/mine/OVAboutViewController.h"
#include "app/mine/OVDeviceInfoTableView.h"
#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVMineTableView.h"
#include "app/mine/OVSheetAlertView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "platform/ui/NavigationController.h"

using namespace minetest;

namespace {

// Builds filled-in user-centre tables to take pictures of. Unlike the table helper in
// MenuAndHeadTest, this one also sets the head's user and its three counters.
class MineGalleryTest : public MineTest {
protected:
    // Signed in, it stores accountCount accounts and a user before building the table. Signed out,
    // subscribes stays nullopt and the head gets nullptr.
    std::shared_ptr<OVMineTableView> table(bool login, size_t accountCount)
    {
        std::optional<OVWeMediaInfoList> subscribes;
        if (login) {
            base::Value list = base::Value::array();
            const char* names[] = {"澜屿新闻眼", "城市微纪录片", "一分钟看懂财经"};
            // i % 3 cycles the three names, so more than three accounts repeat them with distinct
            // ids.
            for (size_t i = 0; i < accountCount; ++i)
                list.push_back(base::Value{
                    {"weMediaID", "w" + std::to_string(i)}, {"name", names[i % 3]}, {"headPic", ""}, {"followed", 1}});
            subscribes = OVWeMediaInfo::saveMyWeMediaInfo(list, OVWeMediaInfo::kMineSubscribe, std::nullopt);
            OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{
                {"token", "t"}, {"uname", "u"}, {"nickname", "澜屿观众"}, {"userId", "42"}, {"avatar", ""}});
        }
        auto t = OVMineTableView::initMineTableView();
        t->sectionData = {{menuRow("我的订阅", "mine_subscribe", 5)},
                          {menuRow("吐槽提意见", "mine_feedback", 6), menuRow("精彩活动", "", 8)},
                          {menuRow("设置", "mine_setting", 9)}};
        t->isLogin = login;
        t->mySubscibes = subscribes;
        auto head = t->mineHeadView();
        head->setLoginUseInfo(login ? OVLoginUserInfo::getCurrentLoginUserInfo() : nullptr);
        head->classifyView->setClassifyNames({"记录", "缓存", "收藏"});
        // 记录 and 缓存 get 12 and 3 when signed in and 0 when signed out. 收藏 is always 0.
        head->classifyView->setClassifycount(login ? 12 : 0, "记录");
        head->classifyView->setClassifycount(login ? 3 : 0, "缓存");
        head->classifyView->setClassifycount(0, "收藏");
        t->reloadData();
        return inWindow(t);
    }
};

} // namespace

// Three shots per phone: signed out, signed in with one account, and signed in with three
// accounts. Going by MenuAndHeadTest, one account gives the plain row and three give the strip.
// Each table is removed before the next is added to the window, and the stored user is deleted so
// the next call signs in from scratch.
TEST_F(MineGalleryTest, UserCentre)
{
    for (const auto& phone : phones()) {
        useProfile(phone);
        auto out = table(false, 0);
        shoot(*host->window(), "mine_signed_out_" + phone);
        out->removeFromSuperview();
        auto plain = table(true, 1);
        shoot(*host->window(), "mine_signed_in_plain_row_" + phone);
        plain->removeFromSuperview();
        OVLoginUserInfo::deleteLoginUserInfo();
        auto strip = table(true, 3);
        shoot(*host->window(), "mine_signed_in_strip_" + phone);
        strip->removeFromSuperview();
        OVLoginUserInfo::deleteLoginUserInfo();
    }
}

// A white full-screen page goes under the sheet. The clock moves on by 0.6 between show() and the
// shot. The device table then fills the screen below a top of 64 points with fixed rows, and each
// view is removed before the next profile.
TEST_F(MineGalleryTest, SheetAndDeviceTable)
{
    for (const auto& phone : phones()) {
        useProfile(phone);
        auto page = std::make_shared<ui::View>(ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight()));
        page->setBackgroundColor(ui::Color::white());
        inWindow(page);
        auto sheet = OVSheetAlertView::initSheetAlertWithTitle(
            std::nullopt, base::Value{"当前缓存1.3MB", "确定清除缓存?"}, std::string("清除"), "取消", {});
        sheet->show();
        host->advance(0.6);
        shoot(*host->window(), "mine_sheet_" + phone);
        sheet->hidden();

        auto devices = OVDeviceInfoTableView::initWithFrame(
            ui::Rect(0, 64, MineStyle::screenWidth(), MineStyle::screenHeight() - 64), ui::TableViewStyle::Plain);
        devices->infosArray = {
            std::make_shared<OVMineRowObject>(
                "DeviceToken: 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "", 0),
            std::make_shared<OVMineRowObject>("DeviceModel: Linux x86_64", "", 0),
            std::make_shared<OVMineRowObject>("SystemVersion: 13.0", "", 0),
            std::make_shared<OVMineRowObject>("AppVersion: 5.2.0", "", 0),
            std::make_shared<OVMineRowObject>("DeviceID: 6D1F0A3B-2C4E-4F59-9A7B-1E2D3C4B5A69", "", 0),
            std::make_shared<OVMineRowObject>("NetWork: wifi", "", 0)};
        devices->reloadData();
        inWindow(devices);
        shoot(*host->window(), "mine_device_table_" + phone);
        devices->removeFromSuperview();
        page->removeFromSuperview();
    }
}

TEST_F(MineGalleryTest, AboutScreen)
{
    for (const auto& phone : phones()) {
        useProfile(phone);
        // The About screen is reached through the real tab shell: the root controller is
        // installed, the Mine tab is selected, and that tab's navigation controller pushes About.
        app->setRootViewController();
        auto tabs = app->tabViewController->tabBarController();
        tabs->setSelectedIndex(OVTabBarViewController::Mine);
        host->settle();
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        // Stops the test if the selected tab is not a NavigationController, since the push below
        // needs one.
        ASSERT_TRUE(nav);
        nav->pushViewController(OrvelBaseViewController::initWithBackItem<OVAboutViewController>(), false);
        host->advance(1);
        shoot(*host->window(), "mine_about_" + phone);
    }
}
