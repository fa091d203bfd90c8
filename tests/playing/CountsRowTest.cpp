// The counts and quick-share row: which buttons the installed apps give, where they
// stand and what a tap reports; the count texts and where they stand.
#include <vector>

#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodShareView.h"
#include "app/playing/OVVodSharObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

// One log serves both views; the plain share view's platforms are logged plus 100, so its calls
// stand apart from the counts row's in a single list.
struct ShareLog : OVVodPczViewDelegate, OVVodShareViewDelegate {
    void vodPczView(OVVodPczView&, unsigned long platForm) override { platforms.push_back(platForm); }
    void vodShareView(OVVodShareView&, unsigned long platForm) override { platforms.push_back(platForm + 100); }
    std::vector<unsigned long> platforms;
};

class CountsRowTest : public PlayingTest {
protected:
    static void installed(bool wechat, bool qq)
    {
        // The installed flags live on the shared client and rows read them only when made, so set
        // them before making a row.
        auto& client = services::SharingClient::shared();
        client.setInstalled(services::platform::Wechat, wechat);
        client.setInstalled(services::platform::QQ, qq);
    }
};

TEST_F(CountsRowTest, InstalledAppsDecideTheButtons)
{
    struct Case {
        bool wechat, qq;
        std::vector<unsigned long> platforms;
        std::vector<std::string> icons;
    };
    // One button is always there; the first flag adds two in front of it and the second flag adds
    // one after it, so with both the platforms run 1, 2, 0, 3.
    const std::vector<Case> cases = {
        {false, false, {0}, {"player_share_weibo"}},
        {true, false, {1, 2, 0}, {"player_share_wechat", "player_share_friend", "player_share_weibo"}},
        {false, true, {0, 3}, {"player_share_weibo", "player_share_qq"}},
        {true,
         true,
         {1, 2, 0, 3},
         {"player_share_wechat", "player_share_friend", "player_share_weibo", "player_share_qq"}},
    };
    // Profile metrics: left inset, gap between icons and icon edge.
    const double ls = key("player_pcz_leftrighsapce"), gs = key("player_pcz_shareimgspace");
    const double is = key("player_share_iconwh");
    for (const Case& c : cases) {
        installed(c.wechat, c.qq);
        auto row = std::make_shared<OVVodPczView>();
        auto log = std::make_shared<ShareLog>();
        row->vodShareDelegate = log;
        layOut(*row, key("player_pcz_height"));
        // Tags are positions 0 to n-1, while a tap reports the platform at that position, so tag
        // and platform differ once apps are installed.
        ASSERT_EQ(row->shareButtons.size(), c.platforms.size());
        for (size_t i = 0; i < row->shareButtons.size(); ++i) {
            const auto& button = *row->shareButtons[i];
            EXPECT_EQ(button.tag(), static_cast<long>(i));
            EXPECT_EQ(button.imageForState(ui::ControlStateNormal), ui::Image::named(c.icons[i]));
            EXPECT_EQ(button.imageForState(ui::ControlStateHighlighted), ui::Image::named(c.icons[i] + "High"));
            // Button i stands at x = ls + (gs + is)·i, centred vertically, e.g. the third at ls +
            // 2(gs + is).
            expectSameRect(
                button.frame(),
                ui::Rect(ls + (gs + is) * static_cast<double>(i), (key("player_pcz_height") - is) / 2, is, is));
            // Firing TouchUpInside runs the tap action without a window.
            row->shareButtons[i]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        }
        EXPECT_EQ(log->platforms, c.platforms) << c.wechat << c.qq;

        // the plain share row holds the same items, one gap apart, with its own delegate call
        auto plain = std::make_shared<OVVodShareView>();
        plain->vodShareDelegate = log;
        layOut(*plain, 60);
        ASSERT_EQ(plain->shareButtons.size(), c.platforms.size());
        const double hs = key("player_share_hsp");
        // The plain row starts one gap hs from the left, so the last of n buttons sits at hs + (hs
        // + is)(n - 1).
        EXPECT_DOUBLE_EQ(plain->shareButtons.back()->frame().x(),
                         hs + (hs + is) * static_cast<double>(c.platforms.size() - 1));
        plain->shareButtons.front()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        // Plus 100 marks the call as the plain row's.
        EXPECT_EQ(log->platforms.back(), c.platforms.front() + 100);
    }

    // made once: a later install changes no existing row
    installed(false, false);
    auto row = std::make_shared<OVVodPczView>();
    installed(true, true);
    EXPECT_EQ(row->shareButtons.size(), 1u);
}

TEST_F(CountsRowTest, TapsWithoutADelegateOrAfterItWentDoNothing)
{
    auto row = std::make_shared<OVVodPczView>();
    // A tap before any delegate is set must not crash.
    row->shareButtons.front()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto log = std::make_shared<ShareLog>();
    row->vodShareDelegate = log;
    // The log is released while still set as delegate; the same tap must then run without
    // crashing.
    log.reset();
    row->shareButtons.front()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // a tag past the list
    auto log2 = std::make_shared<ShareLog>();
    row->vodShareDelegate = log2;
    ui::Button stray;
    stray.setTag(9);
    // Calling the action directly with a tag past the button list reports nothing.
    row->shareButtonAction(stray);
    EXPECT_TRUE(log2->platforms.empty());
}

TEST_F(CountsRowTest, CountsAreFormattedAndPlacedFromTheRight)
{
    struct Case {
        std::optional<std::string> comments, plays;
        const char* commentText;
        const char* playText;
    };
    // Read from the cases: missing or empty counts give no comment text and 0 plays; a zero
    // comment count shows nothing and zero plays leave only the suffix; below 10000 a number
    // stands as is; from 10000 it is shown in tens of thousands with one decimal, e.g. 15000 as
    // 1.5 and 12345 as 1.2, and 123456789 is capped at 999.9.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "", "0播放"},
        {"", "", "", "0播放"},
        {"0", "0", "", "播放"},
        {"9999", "15000", "9999", "1.5万播放"},
        {"12345", "123456789", "1.2万", "999.9万播放"},
    };
    const double hr = key("player_view_hsp"), gb = key("player_pcz_bwsp"), gp = key("player_pcz_sp");
    const double ic = key("player_pcz_iconwh");
    const double fc = OVVodPczView::countFontSize();
    for (const Case& c : cases) {
        auto info = video({});
        if (c.comments)
            info->setCommentNo(*c.comments);
        if (c.plays)
            info->setPlayTime(*c.plays);
        auto row = std::make_shared<OVVodPczView>();
        row->setVideoInfo(info);
        layOut(*row, key("player_pcz_height"));
        EXPECT_EQ(row->comCountLabel->text(), c.commentText);
        EXPECT_EQ(row->playTimesLabel->text(), c.playText);

        // from the right: Hr, the comment count as wide as its text, Gb, the icon, Gp, the plays
        const double countWidth =
            std::ceil(ui::TextMeasurer::current().singleLineSize(c.commentText, ui::Font::system(fc)).width);
        const ui::Rect count = row->comCountLabel->frame();
        const ui::Rect icon = row->comIconImgView->frame();
        EXPECT_DOUBLE_EQ(count.maxX(), screenWidth() - hr);
        EXPECT_DOUBLE_EQ(count.width(), countWidth);
        EXPECT_DOUBLE_EQ(icon.maxX(), screenWidth() - hr - countWidth - gb);
        EXPECT_DOUBLE_EQ(icon.width(), ic);
        EXPECT_DOUBLE_EQ(row->playTimesLabel->frame().maxX(), icon.minX() - gp);
        // The comment button covers icon and count together at the icon's height, so both lie in
        // one touch area.
        expectSameRect(row->commnetButton->frame(), ui::Rect(icon.minX(), icon.minY(), count.maxX() - icon.minX(), ic));
    }
}

TEST_F(CountsRowTest, SameVideoObjectKeepsItsCounts)
{
    auto info = video({{"commentNo", "5"}, {"playTime", "7"}, {"shareTimes", "3"}});
    auto row = std::make_shared<OVVodPczView>();
    row->setVideoInfo(info);
    // the share count is written only into a label already made
    EXPECT_EQ(row->praCountLabel()->text(), "");
    info->setCommentNo("6");
    // Binding the same pointer again is ignored, so the changed count 6 is not shown.
    row->setVideoInfo(info);
    EXPECT_EQ(row->comCountLabel->text(), "5");
    // A different object rebinds: it has no comment count, so that label empties, and its share
    // count now fills the label made by the praCountLabel() call above.
    row->setVideoInfo(video({{"shareTimes", "3"}}));
    EXPECT_EQ(row->praCountLabel()->text(), "3");
    EXPECT_EQ(row->comCountLabel->text(), "");
}

} // namespace
