// The share panel: the networks it offers, choosing one, the link actions of the browser
// form, closing, and how it looks.
#include "tests/share/ShareTest.h"

#include "app/share/ShareFooterView.h"
#include "app/share/ShareIconScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

using namespace sharetest;

namespace {

class PanelTest : public ShareTest {
protected:
    // Reduces items to their platformName in list order, so a comparison checks both which
    // networks are offered and in what order.
    std::vector<std::string> names(const std::vector<ShareItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(item.platformName);
        return out;
    }

    // Sets install flags on the shared sharing client; they hold until the client is reset, so
    // every panel built later in the same test sees them.
    static void install(bool wechat, bool qq, bool alipay)
    {
        auto& client = services::SharingClient::shared();
        client.setInstalled(sp::Wechat, wechat);
        client.setInstalled(sp::QQ, qq);
        client.setInstalled(sp::AlipayFriends, alipay);
    }

    // Taps the item's button of a browser-form row.
    void tapRowItem(ShareIconScrollView& row, size_t index)
    {
        // Only Button subviews are gathered, so index counts buttons and skips any other subview
        // the row holds.
        std::vector<std::shared_ptr<ui::Button>> buttons;
        for (const auto& view : row.subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
                buttons.push_back(button);
        // An ASSERT inside a void helper returns from the helper only; the calling test goes on.
        ASSERT_LT(index, buttons.size());
        host->tap(centerOf(*buttons[index]));
        // Settling after the tap lets the tap's handlers run before the caller checks their
        // effects.
        host->settle();
    }
};

} // namespace

TEST_F(PanelTest, InstalledAppsDecideWhatTheGridOffersInAFixedOrder)
{
    using Names = std::vector<std::string>;
    // Each case lists the flags and the expected names; Weibo appears whatever is installed, and
    // each of WeChat and QQ adds two entries. For example, WeChat plus Alipay gives four names, in
    // the same relative order as the full list.
    struct Case {
        bool wechat, qq, alipay;
        Names expected;
    } cases[] = {
        {false, false, false, {"新浪微博"}},
        {true, false, true, {"微信", "朋友圈", "新浪微博", "支付宝朋友"}},
        {false, true, true, {"新浪微博", "QQ", "QQ空间", "支付宝朋友"}},
        {true, true, true, {"微信", "朋友圈", "新浪微博", "QQ", "QQ空间", "支付宝朋友"}},
    };
    for (const auto& c : cases) {
        install(c.wechat, c.qq, c.alipay);
        // A fresh panel each round, so the list is built from the flags just set.
        makePanel(1, nullptr);
        show();
        EXPECT_EQ(names(panel->platformList), c.expected);
        // The grid's item count must match the list, not only the names.
        EXPECT_EQ(panel->platformView->numberOfItemsInSection(0), int(c.expected.size()));
        // Closes without the slide so the next round starts from a hidden panel.
        panel->hideAnimation(false);
    }
}

TEST_F(PanelTest, TheThirdIconOfAFullGridOpensTheWeiboEditor)
{
    auto owner = std::make_shared<Owner>();
    makePanel(1, owner);
    show();
    ASSERT_TRUE(panel->getShareWindowStutas());
    // Item 2 of section 0 is the third cell; with every app installed the full list puts Weibo
    // third.
    auto cell = panel->platformView->cellForItemAtIndexPath(ui::IndexPath(0, 2));
    ASSERT_TRUE(cell);
    host->tap(centerOf(*cell));
    settleFor(0.5);

    // Platform 0 with needJump false marks the in-app editor path rather than a hand-off to the
    // sharing client.
    EXPECT_EQ(panel->platform, 0u);
    EXPECT_FALSE(panel->needJump);
    EXPECT_EQ(owner->selected, std::vector<int>{0});
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareEditViewController>(top()));
    EXPECT_FALSE(panel->getShareWindowStutas());
    EXPECT_EQ(records("#action#id=share_sina$", 1).size(), 1u);

    // The first icon is WeChat friends, shared through the sharing client.
    panel->webShareAction(0);
    // The first icon sets platform 1 and needJump, and leaves one share entry in the client's
    // journal.
    EXPECT_EQ(panel->platform, 1u);
    EXPECT_TRUE(panel->needJump);
    EXPECT_EQ(services::SharingClient::shared().journalOf("share").size(), 1u);
    EXPECT_EQ(records("#action#id=share_wx$", 1).size(), 1u);
}

TEST_F(PanelTest, TheCancelButtonLogsTheCancelAndThePageAnOwnersCloseDoesNot)
{
    makePanel(1, nullptr);
    // A page is begun first so the switch to the panel's page id can be seen.
    OVLogsObject::beginShowPage("home_ch_1");
    show();
    // value_or("") makes an unset page id fail the comparison.
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "share_v");
    host->tap(centerOf(*panel->footerView->cancelButton));
    settleFor(0.3);
    EXPECT_FALSE(panel->getShareWindowStutas());
    EXPECT_EQ(records("#action#id=h5_cancel$", 1).size(), 1u);
    // A count of 2 waits until two records holding the page id have arrived.
    EXPECT_FALSE(records("share_v", 2).empty());

    show();
    panel->hideAnimation(true);
    // A second close while the slide-out runs is ignored.
    panel->hideAnimation(true);
    settleFor(0.3);
    EXPECT_FALSE(panel->getShareWindowStutas());
    // With no count the query waits for every report in flight, so a cancel record from the
    // owner's close would show as a second one.
    EXPECT_EQ(records("#action#id=h5_cancel$").size(), 1u);
    // Hidden: closing again does nothing.
    panel->hideAnimation(true);
    EXPECT_FALSE(panel->isAnimating);
}

TEST_F(PanelTest, TheBrowserFormHandsItsLinkActionsToTheBrowser)
{
    auto browser = std::make_shared<Browser>();
    // Style 0 is the browser form; makePanel gives it shareType 2.
    makePanel(0, browser);
    show();
    EXPECT_EQ(names(panel->linkList), (std::vector<std::string>{"复制链接", "浏览器打开", "刷新"}));
    // The third link button is the reload, which the browser records as action 2.
    tapRowItem(*panel->linkView, 2);
    settleFor(0.3);
    EXPECT_EQ(browser->actions, std::vector<int>{2});
    EXPECT_FALSE(panel->getShareWindowStutas());
    EXPECT_EQ(records("#action#id=h5_refresh$", 1).size(), 1u);

    // An owner that is not the browser: the action is only logged.
    auto plain = std::make_shared<Owner>();
    // The delegate is swapped on the same panel; a plain Owner is no ShareLinkActionTarget, so
    // action 0 leaves the browser's list unchanged.
    panel->delegate = plain;
    show();
    panel->weblinkAction(0);
    EXPECT_EQ(browser->actions, std::vector<int>{2});
    EXPECT_EQ(records("#action#id=copy$", 1).size(), 1u);

    // Without copying, the row holds the reload alone; the network row reports its own taps.
    makePanel(0, browser);
    // Set before show, so the link list built on showing holds the reload alone.
    panel->isNoCopy = true;
    show();
    EXPECT_EQ(names(panel->linkList), std::vector<std::string>{"刷新"});
    tapRowItem(*panel->shareIconView, 0);
    settleFor(0.3);
    EXPECT_EQ(panel->platform, 1u);
}

TEST_F(PanelTest, AQuickShareNeitherShowsThePanelNorLogsAnEvent)
{
    makePanel(1, nullptr);
    // Index 3 goes straight to the client as QQ friends; index 0 instead opens the editor.
    panel->quickShareVideoInfoPlatForm(3);
    host->settle();
    EXPECT_FALSE(panel->getShareWindowStutas());
    auto shares = services::SharingClient::shared().journalOf("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].platform, sp::QQFriend);
    panel->quickShareVideoInfoPlatForm(0);
    settleFor(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareEditViewController>(top()));
    // No share_ records at all, checked after every pending report has been answered.
    EXPECT_TRUE(records("#action#id=share_").empty());
}

TEST_F(PanelTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        // useProfile rebuilds the app for the mode, so the panel made next lays out on that
        // screen.
        useProfile(mode);
        const std::string suffix = std::string("-") + mode;
        makePanel(1, nullptr);
        show();
        const ui::Rect grid = panel->platformView->frame();
        const ui::Rect screen = ui::Screen::main().bounds();
        // The grid sits on the screen's bottom edge, with its height taken from the style metric.
        EXPECT_NEAR(grid.maxY(), screen.height(), 0.5);
        EXPECT_NEAR(grid.height(), ShareStyle::metric("Share_platHeight"), 0.5);
        // Every cell lies inside the grid, above the cancel bar.
        for (int i = 0; i < 6; ++i) {
            auto cell = panel->platformView->cellForItemAtIndexPath(ui::IndexPath(0, i));
            ASSERT_TRUE(cell) << i;
            EXPECT_LE(cell->frame().maxY(), panel->footerView->frame().minY()) << i;
        }
        EXPECT_TRUE(writeScreen("share-grid" + suffix));
        panel->hideAnimation(false);

        makePanel(0, std::make_shared<Browser>());
        show();
        EXPECT_TRUE(writeScreen("share-browser" + suffix));
        panel->hideAnimation(false);

        // A VR video plays sideways: the panel comes sideways too.
        PlayItemInfo::shareObject()->setModelType(PlayModelType::VRVideo);
        // A VR model together with a landscape status bar makes the panel landscape, with a grid
        // as wide as the screen.
        ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
        makePanel(1, nullptr);
        show();
        EXPECT_TRUE(panel->landscape);
        EXPECT_NEAR(panel->platformView->frame().width(), ui::Screen::main().bounds().width(), 0.5);
        EXPECT_TRUE(writeScreen("share-grid-sideways" + suffix));
        panel->hideAnimation(false);
        // Restored so that the next mode starts in portrait with a plain video.
        PlayItemInfo::shareObject()->setModelType(PlayModelType::Video);
        ui::Orientation::shared().reset();
    }
}
