// The user centre's pieces: menu rows and section gaps, the head with its counters, the
// subscriptions strip and the user-centre table that puts them together.
#include "tests/mine/MineTest.h"

#include "app/accounts/OVImgTextView.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineNormalCell.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVMineSectionView.h"
#include "app/mine/OVMineSubscribeCell.h"
#include "app/mine/OVMineTableView.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"
#include "tests/support/Pictures.h"

using namespace minetest;
using MineStyle::metric;

namespace {

// The helpers store accounts and a user the same way the app's store does, then build an
// OVMineTableView in the window from given sections.
class MineViewsTest : public MineTest {
protected:
    // Stored subscriptions, one per name ("w1", "w2", ... as ids).
    static OVWeMediaInfoList accounts(const std::vector<std::string>& names, const std::string& picture = "")
    {
        base::Value list = base::Value::array();
        for (size_t i = 0; i < names.size(); ++i)
            list.push_back(base::Value{
                {"weMediaID", "w" + std::to_string(i + 1)}, {"name", names[i]}, {"headPic", picture}, {"followed", 1}});
        return OVWeMediaInfo::saveMyWeMediaInfo(list, OVWeMediaInfo::kMineSubscribe, std::nullopt);
    }

    static std::shared_ptr<OVLoginUserInfo> signIn(const std::string& nickname, const std::string& avatar)
    {
        // Saves the user, then reads it back from the store. HeadLooksAndStretch depends on the
        // store returning that same object later.
        OVLoginUserInfo::saveCurrentLgoinUserInfo(
            base::Value{{"token", "t"}, {"uname", "u"}, {"nickname", nickname}, {"userId", "42"}, {"avatar", avatar}});
        return OVLoginUserInfo::getCurrentLoginUserInfo();
    }

    // The tab's menu: the subscriptions row, then a section of three rows, then one.
    static std::vector<OVMineTableView::Section> menu()
    {
        // "活动" reuses the feedback icon and "游戏" has no icon, so the second section mixes rows
        // with and without a packaged picture.
        return {
            {menuRow("我的订阅", "mine_subscribe", 5)},
            {menuRow("吐槽提意见", "mine_feedback", 6), menuRow("活动", "mine_feedback", 8), menuRow("游戏", "", 8)},
            {menuRow("设置", "mine_setting", 9)}};
    }

    std::shared_ptr<OVMineTableView> table(const std::vector<OVMineTableView::Section>& sections, bool login,
                                           std::optional<OVWeMediaInfoList> subscribes)
    {
        // All three fields are set before reloadData, so the first reload builds the rows from
        // them. inWindow lays the table out so that frames are real.
        auto t = OVMineTableView::initMineTableView();
        t->sectionData = sections;
        t->isLogin = login;
        t->mySubscibes = std::move(subscribes);
        t->reloadData();
        inWindow(t);
        return t;
    }
};

// One recorder serves both delegates. For each action it also saves the stored record count and
// the counter strip's selectIndex at that moment, so tests can tell what happened before the
// delegate was called.
class Recorder : public OVMineTableViewDelegate, public OVMineSubscribeCellDelegate {
public:
    void mineTableView(OVMineTableView& table, unsigned long action) override
    {
        actions.push_back(action);
        // Comparing this snapshot with the count after the tap shows whether the event record was
        // stored before or after the action was reported.
        eventsSeenAtAction.push_back(storedRecordCount());
        selectIndexAtAction.push_back(table.mineHeadView()->classifyView->selectIndex);
    }
    void mineTableView(OVMineTableView&, const std::shared_ptr<OVMineRowObject>& rowObject) override
    {
        rows.push_back(rowObject);
    }
    void mineTableView(OVMineTableView&, const std::shared_ptr<OVWeMediaInfo>& account) override
    {
        // Accounts from the table delegate and from the subscribe cell go into this one list.
        accounts.push_back(account);
    }
    void subscribeCell(OVMineSubscribeCell&, const std::shared_ptr<OVWeMediaInfo>& account) override
    {
        accounts.push_back(account);
    }
    std::vector<unsigned long> actions;
    std::vector<size_t> eventsSeenAtAction;
    std::vector<long> selectIndexAtAction;
    std::vector<std::shared_ptr<OVMineRowObject>> rows;
    std::vector<std::shared_ptr<OVWeMediaInfo>> accounts;
};

} // namespace

// A packaged picture shows without the mask; an address or nothing shows the placeholder
// under the mask. The same row object is not shown again; another one is.
TEST_F(MineViewsTest, MenuRowPictures)
{
    struct Case {
        std::string picture;
        std::string shown;
        bool mask;
    };
    const std::vector<Case> cases = {
        {"mine_subscribe", "mine_subscribe", false},
        {"http://127.0.0.1:9/icon.png", "home_pgc_default", true},
        {"", "home_pgc_default", true},
    };
    // A packaged picture name is shown as is, with the mask hidden. An address or "" shows
    // home_pgc_default with the mask visible. The mask's image is always mine_gamemask.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto cell = std::make_shared<OVMineNormalCell>(ui::TableViewCellStyle::Default, "mine_cell");
        EXPECT_TRUE(cell->maskImgView->isHidden());
        auto r = menuRow("设置", c.picture);
        cell->setCellObject(r);
        EXPECT_EQ(cell->titleLabel->text(), "设置");
        EXPECT_EQ(cell->iconImgView->image(), ui::Image::named(c.shown));
        EXPECT_EQ(cell->maskImgView->isHidden(), !c.mask);
        EXPECT_EQ(cell->maskImgView->image(), ui::Image::named("mine_gamemask"));
        EXPECT_EQ(cell->accessoryImgView->image(), ui::Image::named("mine_accessory"));

        // The same object again: what was put in the row stays.
        cell->titleLabel->setText("x");
        cell->setCellObject(r);
        EXPECT_EQ(cell->titleLabel->text(), "x");
        cell->setCellObject(menuRow("关于", "mine_setting"));
        EXPECT_EQ(cell->titleLabel->text(), "关于");
        EXPECT_EQ(cell->iconImgView->image(), ui::Image::named("mine_setting"));
        EXPECT_TRUE(cell->maskImgView->isHidden());
    }
}

// The top hairline spans the screen on a section's first row and is shorter by the left
// space on the others, right-aligned; the bottom one follows isShowBtLine at once.
TEST_F(MineViewsTest, MenuRowHairlines)
{
    for (const auto& phone : phones()) {
        SCOPED_TRACE(phone);
        useProfile(phone);
        const double w = MineStyle::screenWidth();
        // The hairline is 0.3 points on 1242x2208 and 0.5 on the other profiles, for the top line,
        // the bottom line and the section gap line alike.
        const double hairline = phone == "1242x2208" ? 0.3 : 0.5;
        for (bool part : {false, true}) {
            auto cell = std::make_shared<OVMineNormalCell>(ui::TableViewCellStyle::Default, "mine_cell");
            cell->setFrame(ui::Rect(0, 0, w, metric("Mine_normal_cell_height")));
            cell->setIsPart(part);
            cell->setCellObject(menuRow("设置", "mine_setting"));
            inWindow(cell);
            const ui::Rect top = cell->lineView->frame();
            // Rows after a section's first (part true) get a top line shortened by
            // Mine_normal_left_space, while maxX stays at the screen edge.
            EXPECT_DOUBLE_EQ(top.width(), part ? w - metric("Mine_normal_left_space") : w);
            EXPECT_DOUBLE_EQ(top.maxX(), w);
            EXPECT_DOUBLE_EQ(top.minY(), 0);
            EXPECT_DOUBLE_EQ(top.height(), hairline);
            const ui::Rect bottom = cell->btLineView->frame();
            EXPECT_DOUBLE_EQ(bottom.maxY(), metric("Mine_normal_cell_height"));
            EXPECT_DOUBLE_EQ(bottom.width(), w);
            EXPECT_DOUBLE_EQ(bottom.height(), hairline);
            cell->setIsShowBtLine(false);
            EXPECT_TRUE(cell->btLineView->isHidden());
            cell->setIsShowBtLine(true);
            EXPECT_FALSE(cell->btLineView->isHidden());
            // Icon, title and arrow where the layout table puts them.
            const ui::Rect icon = cell->iconImgView->frame();
            EXPECT_DOUBLE_EQ(icon.minX(), metric("Mine_normal_lt_space"));
            EXPECT_DOUBLE_EQ(icon.width(), metric("Mine_normal_icon_height"));
            EXPECT_DOUBLE_EQ(cell->titleLabel->frame().minX(), icon.maxX() + metric("Mine_normal_title_space"));
            EXPECT_DOUBLE_EQ(cell->accessoryImgView->frame().maxX(), w - metric("Mine_normal_lt_space"));
            // The arrow is a fixed 8 points wide, right-aligned with the same inset as the icon's
            // left.
            EXPECT_DOUBLE_EQ(cell->accessoryImgView->frame().width(), 8);
            cell->removeFromSuperview();
        }
        // A section gap's line starts hidden. setIsHiddenLine(false) shows it at full screen
        // width.
        auto gap = std::make_shared<OVMineSectionView>(ui::Rect(0, 0, w, 12));
        EXPECT_TRUE(gap->lineView->isHidden());
        gap->setIsHiddenLine(false);
        inWindow(gap);
        EXPECT_FALSE(gap->lineView->isHidden());
        EXPECT_DOUBLE_EQ(gap->lineView->frame().width(), w);
        EXPECT_DOUBLE_EQ(gap->lineView->frame().height(), hairline);
        gap->removeFromSuperview();
    }
}

// The head at rest, signed in and out, and its stretch.
TEST_F(MineViewsTest, HeadLooksAndStretch)
{
    auto t = table(menu(), false, std::nullopt);
    auto head = t->mineHeadView();
    const double w = MineStyle::screenWidth();
    // The red block shows from the first drawing, before any scroll report.
    const ui::Rect block = head->bgImgView->frame();
    EXPECT_DOUBLE_EQ(block.width(), w);
    EXPECT_DOUBLE_EQ(block.height(), head->bgImgHeight);
    EXPECT_DOUBLE_EQ(block.maxY(), head->bounds().height() - head->bmViewHeight);
    EXPECT_EQ(head->bgImgView->backgroundColor(), MineStyle::accentRed());
    const ui::Rect avatar = head->userImgbutton->frame();
    EXPECT_DOUBLE_EQ(avatar.midY(), block.midY());
    EXPECT_DOUBLE_EQ(avatar.width(), metric("Mine_user_size"));
    EXPECT_DOUBLE_EQ(head->userImgbutton->cornerRadius(), metric("Mine_user_size") / 2);

    // Signed out.
    head->setLoginUseInfo(nullptr);
    // Signed out: the unlogin picture, the title "登录" and the prompt label. The button title is
    // read without value_or because a title is expected.
    EXPECT_EQ(head->userImgbutton->backgroundImageForState(ui::ControlStateNormal), ui::Image::named("mine_unlogin"));
    EXPECT_EQ(head->userNamebutton->titleForState(ui::ControlStateNormal), "登录");
    EXPECT_FALSE(head->loginAlertLabel->isHidden());
    EXPECT_EQ(head->loginAlertLabel->text(), "登录后更加精彩");

    // A user without picture or nickname: the placeholder and an empty name.
    auto user = signIn("", "");
    head->setLoginUseInfo(user);
    // A user with empty avatar and nickname gets mine_userdefault, and the prompt label hides.
    EXPECT_EQ(head->userImgbutton->backgroundImageForState(ui::ControlStateNormal),
              ui::Image::named("mine_userdefault"));
    EXPECT_EQ(head->userNamebutton->titleForState(ui::ControlStateNormal).value_or(""), "");
    EXPECT_TRUE(head->loginAlertLabel->isHidden());

    // The store hands back the same object when the user renamed: it shows the new name.
    user->setNickname("阿澜");
    // setLoginUseInfo must read the name again even when handed the object it already shows.
    // Otherwise "阿澜" would not appear.
    head->setLoginUseInfo(OVLoginUserInfo::getCurrentLoginUserInfo());
    EXPECT_EQ(head->userNamebutton->titleForState(ui::ControlStateNormal), "阿澜");

    // Signed out after a user.
    head->setLoginUseInfo(nullptr);
    EXPECT_EQ(head->userImgbutton->backgroundImageForState(ui::ControlStateNormal), ui::Image::named("mine_unlogin"));
    EXPECT_EQ(head->userNamebutton->titleForState(ui::ControlStateNormal), "登录");
    EXPECT_FALSE(head->loginAlertLabel->isHidden());

    // Pulled down by 40: 40 higher, 40 × W / bgImgHeight wider, centred, bottom kept,
    // the avatar on its centre. Scrolling up puts it back.
    t->setContentOffset(ui::Point{0, -40});
    host->settle();
    const ui::Rect pulled = head->bgImgView->frame();
    // The stretch keeps the block's aspect ratio. For example, if W were 375 and bgImgHeight 150,
    // a pull of 40 would add 40 in height and 100 in width.
    EXPECT_DOUBLE_EQ(head->imgWH(), head->bgImgHeight + 40);
    EXPECT_NEAR(pulled.height(), block.height() + 40, 1e-9);
    EXPECT_NEAR(pulled.width(), w + 40 * w / head->bgImgHeight, 1e-9);
    EXPECT_NEAR(pulled.midX(), block.midX(), 1e-9);
    EXPECT_NEAR(pulled.maxY(), block.maxY(), 1e-9);
    EXPECT_NEAR(head->userImgbutton->frame().midY(), pulled.midY(), 1e-9);
    // A positive offset of 30 gives imgWH equal to bgImgHeight again, so only a pull past the top
    // stretches the block.
    t->setContentOffset(ui::Point{0, 30});
    host->settle();
    EXPECT_DOUBLE_EQ(head->imgWH(), head->bgImgHeight);
}

// The counters: names once, counts as numbers, unknown names ignored; a tap sets the
// index before the table hears of it, which sends the event first and then the action.
TEST_F(MineViewsTest, Counters)
{
    auto t = table(menu(), false, std::nullopt);
    auto recorder = std::make_shared<Recorder>();
    t->mineDelegate = recorder;
    auto strip = t->mineHeadView()->classifyView;
    // Three names split the width into thirds, so item i starts at i × W / 3. The count labels
    // stay "" until a count is set.
    strip->setClassifyNames({"记录", "缓存", "收藏"});
    host->settle();
    ASSERT_EQ(strip->itemsArray.size(), 3u);
    const double w = MineStyle::screenWidth();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(strip->itemsArray[i]->frame().minX(), static_cast<double>(i) * w / 3);
        EXPECT_EQ(strip->itemsArray[i]->countLabel->text(), "");
    }
    strip->setClassifycount(0, "记录");
    strip->setClassifycount(12, "收藏");
    // 下载 matches no name, so this call changes nothing. Count 0 shows as "0", while an unset
    // counter stays "".
    strip->setClassifycount(7, "下载");
    EXPECT_EQ(strip->itemsArray[0]->countLabel->text(), "0");
    EXPECT_EQ(strip->itemsArray[1]->countLabel->text(), "");
    EXPECT_EQ(strip->itemsArray[2]->countLabel->text(), "12");

    struct Tap {
        size_t counter;
        unsigned long action;
        std::string event;
    };
    // Counter 1 reports action 3 with my_cache, counter 0 reports 2 with my_history, and counter 2
    // reports 4 with my_favorite. They are tapped out of order, so the action cannot simply follow
    // the tap count.
    for (const Tap& tap : {Tap{1, 3, "my_cache"}, Tap{0, 2, "my_history"}, Tap{2, 4, "my_favorite"}}) {
        SCOPED_TRACE(tap.event);
        const size_t before = records("#action#id=" + tap.event + "$").size();
        host->tap(centerOf(*strip->itemsArray[tap.counter]));
        ASSERT_FALSE(recorder->actions.empty());
        EXPECT_EQ(recorder->actions.back(), tap.action);
        EXPECT_EQ(recorder->selectIndexAtAction.back(), static_cast<long>(tap.counter));
        // The event went first.
        EXPECT_EQ(recorder->eventsSeenAtAction.back(), storedRecordCount());
        EXPECT_EQ(records("#action#id=" + tap.event + "$").size(), before + 1);
    }
    EXPECT_EQ(recorder->actions.size(), 3u);
}

// On a screen 320 points wide the counter names sit 2 points higher.
TEST_F(MineViewsTest, CounterNamesOnNarrowScreen)
{
    auto titleGap = [&](const std::string& phone) {
        useProfile(phone);
        auto item = std::make_shared<OVClassifyItemView>(ui::Rect(0, 0, 100, metric("Classify_item_height")));
        inWindow(item);
        // The gap from the bottom of the count to the top of the title, less
        // Mine_classifyTitle_top. It is -2 on 750x1334 and -4 on 640x1136, the profile 320 points
        // wide, so the title sits 2 points higher there.
        return item->titleLabel->frame().minY() - item->countLabel->frame().maxY() - metric("Mine_classifyTitle_top");
    };
    EXPECT_DOUBLE_EQ(titleGap("750x1334"), -2);
    EXPECT_DOUBLE_EQ(titleGap("640x1136"), -4);
}

// The strip row: the signed-out prompt, then tiles for a list.
TEST_F(MineViewsTest, SubscriptionsStrip)
{
    for (const auto& phone : phones()) {
        SCOPED_TRACE(phone);
        useProfile(phone);
        const bool plus = phone == "1242x2208";
        auto cell = std::make_shared<OVMineSubscribeCell>();
        cell->setFrame(ui::Rect(0, 0, MineStyle::screenWidth(), metric("Mine_subscirbe_cellHg")));
        cell->setCellObject(menuRow("我的订阅", "mine_subscribe"));
        inWindow(cell);
        EXPECT_FALSE(cell->topLabel->isHidden());
        EXPECT_FALSE(cell->bottomLabel->isHidden());
        ASSERT_TRUE(cell->topLabel->attributedText());
        EXPECT_EQ(cell->topLabel->attributedText()->text(), "点击登录");
        EXPECT_EQ(cell->bottomLabel->text(), "查看已订阅内容");
        // The prompt is 16 points high on 1242x2208 and 14 elsewhere. The separator is 0.3 and
        // 0.5.
        EXPECT_DOUBLE_EQ(cell->topLabel->frame().height(), plus ? 16 : 14);
        EXPECT_DOUBLE_EQ(cell->separterLineView->frame().height(), plus ? 0.3 : 0.5);
        // "登录" in red, "点击" in grey: where the ink falls.
        auto picture = ui::Renderer::renderToImage(*cell);
        const ui::Rect label = cell->topLabel->frame();
        // half samples a 20-point-wide column of the rendered label, just right of its middle or a
        // quarter of its width plus 20 left of it, and finds the strongest non-white ink. Red
        // beats green by more than 60 on the right, while the left has red and green within 20 of
        // each other, which is grey.
        auto half = [&](bool right) {
            ui::Rect r(label.midX() + (right ? 0 : -label.width() / 4 - 20), label.minY(), 20, label.height());
            return testsupport::inkIn(*picture, testsupport::pixelsOf(*picture, r), {255, 255, 255});
        };
        EXPECT_GT(half(true).strongest.r, half(true).strongest.g + 60);
        EXPECT_LT(std::abs(half(false).strongest.r - half(false).strongest.g), 20);
        // A null list leaves no tiles and keeps the signed-out prompt visible.
        cell->setSubscribeInfos(nullptr);
        EXPECT_TRUE(cell->subscribeViews.empty());
        EXPECT_FALSE(cell->topLabel->isHidden());
        cell->removeFromSuperview();

        // Three accounts: tiles at itlsp + i × (itwd + itbtsp), cut names, pictures.
        auto list = accounts({"七个字的账号名", "短名", "二十"});
        // The first account keeps an empty picture, the second gets a packaged name and the third
        // an address. At the checks below, the empty one and the address both show default_Logo.
        list[1]->setHeadPic("mine_subscribe");
        list[2]->setHeadPic("http://127.0.0.1:9/head.png");
        auto strip = std::make_shared<OVMineSubscribeCell>();
        strip->setFrame(ui::Rect(0, 0, MineStyle::screenWidth(), metric("Mine_subscirbe_cellHg")));
        strip->setSubscribeInfos(list);
        inWindow(strip);
        EXPECT_TRUE(strip->topLabel->isHidden());
        ASSERT_EQ(strip->subscribeViews.size(), 3u);
        const double step = metric("Mine_subscirbe_itwd") + metric("Mine_subscirbe_itbtsp");
        for (size_t i = 0; i < 3; ++i) {
            const ui::Rect tile = strip->subscribeViews[i]->frame();
            EXPECT_DOUBLE_EQ(tile.minX(), metric("Mine_subscirbe_itlsp") + static_cast<double>(i) * step);
            EXPECT_DOUBLE_EQ(tile.width(), metric("Mine_subscirbe_itwd"));
            EXPECT_EQ(strip->tileButtons[i]->frame(), tile);
            EXPECT_DOUBLE_EQ(strip->subscribeViews[i]->imgWh(), metric("Mine_subscirbe_imgwh"));
            EXPECT_DOUBLE_EQ(strip->subscribeViews[i]->fontSize(), plus ? 12 : 11);
        }
        // The seven-character name is cut to six. The two-character name is left as it is.
        EXPECT_EQ(strip->subscribeViews[0]->titleLabel()->text(), "七个字的账号");
        EXPECT_EQ(strip->subscribeViews[1]->titleLabel()->text(), "短名");
        EXPECT_EQ(strip->subscribeViews[0]->imgView->image(), ui::Image::named("default_Logo"));
        EXPECT_EQ(strip->subscribeViews[1]->imgView->image(), ui::Image::named("mine_subscribe"));
        EXPECT_EQ(strip->subscribeViews[2]->imgView->image(), ui::Image::named("default_Logo"));

        // Tile 1 reports the second account; without a delegate nothing happens.
        host->tap(centerOf(*strip->tileButtons[1]));
        auto recorder = std::make_shared<Recorder>();
        strip->subcriebeCellDelegate = recorder;
        host->tap(centerOf(*strip->tileButtons[1]));
        ASSERT_EQ(recorder->accounts.size(), 1u);
        EXPECT_EQ(recorder->accounts[0], list[1]);
        strip->removeFromSuperview();
    }
}

// Name cuts count UTF-16 units and never split a pair.
TEST_F(MineViewsTest, NameCuts)
{
    // Cuts keep at most 6 UTF-16 units. In "abcde😀x" the emoji would bring the length to 7, so the
    // cut comes after "abcde" and does not split the pair. In "ab😀cd😀", ab, the emoji and cd make
    // exactly 6, and the last emoji is dropped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"六个字的名字", "六个字的名字"},
        {"七个字的名字啊", "七个字的名字"},
        {"abcdefgh", "abcdef"},
        {"abcde😀x", "abcde"},
        {"ab😀cd😀", "ab😀cd"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(OVMineSubscribeCell::shortName(name), shown) << name;
}

// The tile alone: its picture from an address, a name or nothing; its side and radius.
TEST_F(MineViewsTest, PictureTile)
{
    // An 84×76 tile gives a 56-point picture with radius 28, half its side, and an 11-point font.
    auto tile = std::make_shared<OVImgTextView>(ui::Rect(0, 0, 84, 76));
    EXPECT_DOUBLE_EQ(tile->imgWh(), 56);
    EXPECT_DOUBLE_EQ(tile->imgView->cornerRadius(), 28);
    EXPECT_DOUBLE_EQ(tile->fontSize(), 11);
    tile->setImgUrl("");
    EXPECT_EQ(tile->imgView->image(), ui::Image::named("default_Logo"));
    tile->setImgUrl("mine_setting");
    EXPECT_EQ(tile->imgView->image(), ui::Image::named("mine_setting"));
    tile->setImgUrl("http://127.0.0.1:9/a.png");
    EXPECT_EQ(tile->imgView->image(), ui::Image::named("default_Logo"));
    tile->setImgWh(40);
    tile->setTitleString("标题");
    inWindow(tile);
    // With side 40 the picture is centred across the 84-point tile: (84 − 40) / 2 = 22. The title
    // is 20 points wider on each side (124) and sits at the bottom: 76 − 11 = 65.
    EXPECT_EQ(tile->imgView->frame(), ui::Rect(22, 0, 40, 40));
    EXPECT_DOUBLE_EQ(tile->imgView->cornerRadius(), 20);
    EXPECT_EQ(tile->titleLabel()->frame(), ui::Rect(-20, 65, 124, 11));
    tile->setFontSize(11);
    // Setting the font size to its current value asks for no constraint update. Size 13 does, and
    // after settling the title is 13 high at y 63.
    EXPECT_FALSE(tile->needsUpdateConstraints());
    tile->setFontSize(13);
    host->settle();
    EXPECT_EQ(tile->titleLabel()->frame(), ui::Rect(-20, 63, 124, 13));
}

// The first section is the strip signed out or with three accounts and more, a plain
// "我的订阅" row signed in with fewer; every other row is a plain one.
TEST_F(MineViewsTest, TableFirstSection)
{
    struct Case {
        bool login;
        size_t accountCount;
        bool strip;
        size_t tiles;
    };
    // The strip appears when signed out, or when signed in with 3 or more accounts. With 5
    // accounts it still shows only 3 tiles. Signed in with 0 to 2 accounts gives a plain row.
    const std::vector<Case> cases = {
        {false, 0, true, 0}, {true, 0, false, 0}, {true, 1, false, 0},
        {true, 2, false, 0}, {true, 3, true, 3},  {true, 5, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.login) + " " + std::to_string(c.accountCount));
        std::optional<OVWeMediaInfoList> subscribes;
        if (c.login) {
            std::vector<std::string> names;
            for (size_t i = 0; i < c.accountCount; ++i)
                names.push_back("号" + std::to_string(i));
            // Signed in with no accounts passes an empty list, not nullopt.
            subscribes = c.accountCount ? accounts(names) : OVWeMediaInfoList{};
        }
        auto t = table(menu(), c.login, subscribes);
        auto cell = t->cellForRowAtIndexPath(ui::IndexPath(0, 0));
        auto strip = std::dynamic_pointer_cast<OVMineSubscribeCell>(cell);
        EXPECT_EQ(strip != nullptr, c.strip);
        EXPECT_DOUBLE_EQ(t->rectForRowAtIndexPath(ui::IndexPath(0, 0)).height(),
                         metric(c.strip ? "Mine_subscirbe_cellHg" : "Mine_normal_cell_height"));
        auto plain = std::dynamic_pointer_cast<OVMineNormalCell>(cell);
        // This passes for strip cells too, so the subscribe cell is also an OVMineNormalCell and
        // carries the title and icon of its row.
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->titleLabel->text(), "我的订阅");
        EXPECT_EQ(plain->iconImgView->image(), ui::Image::named("mine_subscribe"));
        if (strip) {
            EXPECT_EQ(strip->subscribeViews.size(), c.tiles);
            EXPECT_EQ(strip->topLabel->isHidden(), c.tiles > 0);
            if (c.tiles) {
                EXPECT_EQ(strip->subscribeInfos().front(), subscribes->front());
            }
        }
        t->removeFromSuperview();
    }
}

// Hairlines by position in the section, gaps around every section (empty ones too), the
// odd gap halved as a whole number.
TEST_F(MineViewsTest, TableSectionsAndGaps)
{
    std::vector<OVMineTableView::Section> sections = menu();
    // An empty section goes in at index 2, so the settings row moves to section 3.
    sections.insert(sections.begin() + 2, OVMineTableView::Section{});
    auto t = table(sections, true, OVWeMediaInfoList{});
    const double full = MineStyle::screenWidth();
    const double shortLine = full - metric("Mine_normal_left_space");
    struct Row {
        int section, row;
        double top;
        bool bottom;
    };
    for (const Row& r :
         {Row{1, 0, full, false}, Row{1, 1, shortLine, false}, Row{1, 2, shortLine, true}, Row{3, 0, full, true}}) {
        SCOPED_TRACE(std::to_string(r.section) + "." + std::to_string(r.row));
        t->scrollToRowAtIndexPath(ui::IndexPath(r.section, r.row), ui::TableViewScrollPosition::Middle, false);
        host->settle();
        auto cell =
            std::dynamic_pointer_cast<OVMineNormalCell>(t->cellForRowAtIndexPath(ui::IndexPath(r.section, r.row)));
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->lineView->frame().width(), r.top);
        EXPECT_DOUBLE_EQ(cell->lineView->frame().maxX(), full);
        EXPECT_EQ(cell->btLineView->isHidden(), !r.bottom);
    }
    // Section 0's header is the whole gap. Every later header and every footer, the empty
    // section's included, is gap / 2 in integer division on the gap cast to long.
    const long gap = static_cast<long>(metric("Mine_table_section_height"));
    EXPECT_DOUBLE_EQ(t->rectForHeaderInSection(0).height(), gap);
    for (int s = 1; s < 4; ++s)
        EXPECT_DOUBLE_EQ(t->rectForHeaderInSection(s).height(), gap / 2);
    EXPECT_DOUBLE_EQ(t->rectForFooterInSection(2).height(), gap / 2);
    // An empty section's height is just its header half plus its footer half.
    EXPECT_DOUBLE_EQ(t->rectForSection(2).height(), 2 * (gap / 2));
    auto header = std::dynamic_pointer_cast<OVMineSectionView>(t->viewForHeaderInSection(*t, 1));
    auto footer = std::dynamic_pointer_cast<OVMineSectionView>(t->viewForFooterInSection(*t, 1));
    ASSERT_TRUE(header && footer);
    // Headers are clear and footers take the page background, and both hide their lines.
    EXPECT_EQ(header->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(footer->backgroundColor(), MineStyle::pageBackground());
    EXPECT_TRUE(header->lineView->isHidden() && footer->lineView->isHidden());

    // A gap of 15 points gives halves of 7.
    t->sectionHeight = 15;
    EXPECT_DOUBLE_EQ(t->heightForHeaderInSection(*t, 0), 15);
    EXPECT_DOUBLE_EQ(t->heightForHeaderInSection(*t, 1), 7);
    EXPECT_DOUBLE_EQ(t->heightForFooterInSection(*t, 0), 7);
}

// Row taps go to the delegate with their row object; the avatar and the name report
// action 1, then send 50 and 51.
TEST_F(MineViewsTest, TableTaps)
{
    auto sections = menu();
    auto t = table(sections, false, std::nullopt);
    auto recorder = std::make_shared<Recorder>();
    t->mineDelegate = recorder;
    t->didSelectRowAtIndexPath(*t, ui::IndexPath(1, 2));
    t->didSelectRowAtIndexPath(*t, ui::IndexPath(0, 0));
    ASSERT_EQ(recorder->rows.size(), 2u);
    // The delegate receives the very row objects from sectionData, compared by pointer, in tap
    // order.
    EXPECT_EQ(recorder->rows[0], sections[1][2]);
    EXPECT_EQ(recorder->rows[1], sections[0][0]);

    auto head = t->mineHeadView();
    for (const auto& [button, event] :
         {std::pair{head->userImgbutton, "my_avatar"}, std::pair{head->userNamebutton, "my_login_text"}}) {
        SCOPED_TRACE(event);
        const size_t actionsBefore = recorder->actions.size();
        const std::string id = std::string("#action#id=") + event + "$";
        const size_t before = records(id).size();
        host->tap(centerOf(*button));
        ASSERT_EQ(recorder->actions.size(), actionsBefore + 1);
        EXPECT_EQ(recorder->actions.back(), 1u);
        // The event was not yet recorded when the action was reported.
        EXPECT_EQ(recorder->eventsSeenAtAction.back(), Statistics::findAll().size() - 1);
        EXPECT_EQ(records(id).size(), before + 1);
    }
}
