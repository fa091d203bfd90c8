// The author row, the tool bar, the banner ad and the date line.
#include <vector>

#include "app/model/ADNormalInfo.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodDateView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

// Adds nothing of its own. It inherits from PlayingTest the 750x1334 profile, the fixed text
// metrics and the open store, so every expected width here follows those metrics.
class SmallViewsTest : public PlayingTest { };

TEST_F(SmallViewsTest, AuthorNameStaysClearOfTheFollowButton)
{
    // Both values come from the current profile's layout table, so the expected frames follow
    // whichever profile is in force rather than fixed numbers.
    const double hsp = key("player_view_hsp"), side = key("player_wmimg_wh");
    struct Case {
        const char* name;
        // Under the fixed metrics a Chinese character is as wide as the font size, so two
        // characters at 17 points give 34. The empty name gives 0.
        double width; // 17-point name, Chinese characters 17 wide
    };
    // The widest the name may grow: the screen width less a margin, the follow button's width, a
    // margin before that button, and the picture with a margin on each side.
    const double room = screenWidth() - hsp - key("player_wmfw_wd") - hsp - (hsp + side + hsp);
    // The third name has 23 characters, so its natural width is 23 × 17 = 391 points. It is
    // expected to be cut to room, not sized to its text.
    const Case cases[] = {{"", 0}, {"澜屿", 34}, {"一个名字很长很长很长很长很长很长很长很长的账号", room}};
    for (const Case& c : cases) {
        auto row = std::make_shared<OVVodWeMediaView>();
        row->setVideoInfo(video({{"we_name", c.name}}));
        layOut(*row, key("player_wm_hg"));
        const ui::Rect name = row->weTitleLabel->frame();
        // The name always begins right of the picture, one margin past its right edge, whatever
        // its length.
        EXPECT_DOUBLE_EQ(name.x(), hsp + side + hsp) << c.name;
        EXPECT_NEAR(name.width(), c.width, 1e-6) << c.name;
        // The height is the name size even for an empty name, so the row keeps its shape without
        // text.
        EXPECT_DOUBLE_EQ(name.height(), OVVodWeMediaView::nameSize());
        // the detail area reaches from the picture to the name's end, full height
        expectSameRect(row->detailButton->frame(), ui::Rect(hsp, 0, name.maxX() - hsp, key("player_wm_hg")));
        // At least one margin stays between the detail area and the follow button, even with a
        // clamped name, so the two tap targets never overlap.
        EXPECT_LE(row->detailButton->frame().maxX(), row->followButton->frame().minX() - hsp);
    }

    // a tap on the follow button of a long name reaches the follow button
    auto host = std::make_unique<ui::HeadlessHost>();
    auto row = std::make_shared<OVVodWeMediaView>();
    row->setVideoInfo(video({{"we_name", cases[2].name}}));
    row->setFrame(ui::Rect(0, 0, screenWidth(), key("player_wm_hg")));
    host->setRootView(row);
    std::vector<std::string> taps;
    // Each target records its own name, so the order and the count of delivered taps can be
    // compared at the end.
    row->followButton->addTarget([&](ui::Control&) { taps.push_back("follow"); }, ui::ControlEventTouchUpInside);
    row->detailButton->addTarget([&](ui::Control&) { taps.push_back("detail"); }, ui::ControlEventTouchUpInside);
    const ui::Rect follow = row->followButton->frame();
    // Three points inside the follow button's left edge, the spot nearest to where a clamped name
    // ends.
    host->tap({follow.minX() + 3, follow.midY()});
    // The middle of the picture at the same height must reach the detail button, since its area
    // starts at the left margin.
    host->tap({hsp + side / 2, follow.midY()});
    // One entry is expected for each tap, in tap order. A swallowed tap or a tap sent to the wrong
    // control changes the vector.
    EXPECT_EQ(taps, (std::vector<std::string>{"follow", "detail"}));
}

TEST_F(SmallViewsTest, AuthorRowKeepsItsVideoAndPlaceholder)
{
    auto row = std::make_shared<OVVodWeMediaView>();
    auto info = video({{"we_name", "澜屿"}});
    row->setVideoInfo(info);
    // The video has no picture address, so the picture shows the placeholder and no load is
    // started (the current URL is empty).
    EXPECT_EQ(row->weMdeiaImgView->image(), ui::Image::named("home_pgc_default"));
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->weMdeiaImgView), "");
    info->setWe_name("改名");
    // The same object is passed again after its name changed, and the label keeps the old name. A
    // repeated pointer is therefore not re-read.
    row->setVideoInfo(info);
    EXPECT_EQ(row->weTitleLabel->text(), "澜屿");
    // The name's font follows the profile: 18 on 1242x2208, 16 on 640x1136 and 17 on the other
    // two.
    for (const auto& [mode, size] :
         {std::pair{"1242x2208", 18.0}, {"750x1334", 17.0}, {"1125x2001", 17.0}, {"640x1136", 16.0}}) {
        // Switching the profile also replaces the layout table on the state. The size is checked
        // on a row built after each switch.
        useProfile(mode);
        auto sized = std::make_shared<OVVodWeMediaView>();
        EXPECT_DOUBLE_EQ(sized->weTitleLabel->font().pointSize(), size) << mode;
    }
}

TEST_F(SmallViewsTest, ToolBarButtonsAndCommentTitle)
{
    // Two profiles are used because the comment title's font size differs between them.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        auto bar = std::make_shared<OVVodVideoToolView>();
        layOut(*bar, key("player_tool_hg"));
        // selected looks like held down; the share button lightens when held
        bar->downLoadButton->setSelected(true);
        EXPECT_EQ(bar->downLoadButton->currentImage(), ui::Image::named("player_download_high"));
        bar->collectButton->setSelected(true);
        EXPECT_EQ(bar->collectButton->currentImage(), ui::Image::named("player_collect_high"));
        // The share button shows its high image without being selected, in its normal state.
        EXPECT_EQ(bar->shareButton->currentImage(), ui::Image::named("player_share_high"));
        bar->shareButton->setHighlighted(true);
        // Held down, share turns to its unclicked image, the reverse of the download and collect
        // buttons.
        EXPECT_EQ(bar->shareButton->currentImage(), ui::Image::named("player_share_unclicked"));

        EXPECT_EQ(bar->commentButton->currentTitle(), std::string("我来说两句..."));
        EXPECT_DOUBLE_EQ(bar->commentButton->titleLabel()->font().pointSize(),
                         std::string(mode) == "1242x2208" ? 16 : 14);
        // The button's own subviews are laid out so the title label has a frame to read.
        bar->commentButton->layoutIfNeeded();
        // The title sits 8 points in from the button's left edge on both profiles.
        EXPECT_NEAR(bar->commentButton->titleLabel()->frame().x(), 8, 1e-6) << mode;

        // left to right, each a gap after the one before
        const double gap = key("player_tool_bwsp");
        EXPECT_DOUBLE_EQ(bar->commentButton->frame().x(), key("player_tool_horicalSpace"));
        // Each x is measured from the previous button's right edge, so a change in one width moves
        // every button after it.
        EXPECT_DOUBLE_EQ(bar->downLoadButton->frame().x(), bar->commentButton->frame().maxX() + gap);
        EXPECT_DOUBLE_EQ(bar->collectButton->frame().x(), bar->downLoadButton->frame().maxX() + gap);
        EXPECT_DOUBLE_EQ(bar->shareButton->frame().x(), bar->collectButton->frame().maxX() + gap);
    }
}

TEST_F(SmallViewsTest, BannerTagFollowsTheAd)
{
    // Builds an unsaved ad holding only the two fields the tag reads.
    auto ad = [](bool showIcon, const std::string& text) {
        auto info = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        info->setShowIcon(showIcon);
        info->setIconText(text);
        return info;
    };
    struct Case {
        bool showIcon;
        const char* text;
        bool shown;
    };
    // The tag shows only when showIcon is true and the text is not empty. A single space counts as
    // text and is shown.
    const Case cases[] = {{true, "广告", true}, {true, "", false}, {false, "广告", false}, {true, " ", true}};
    for (const Case& c : cases) {
        auto banner = std::make_shared<OVVodBannerADView>();
        banner->setAdInfo(ad(c.showIcon, c.text));
        EXPECT_EQ(!banner->adTagLabel->isHidden(), c.shown) << c.showIcon << c.text;
        if (c.shown) {
            // The text is checked only for shown tags. A hidden label's text is left unchecked.
            EXPECT_EQ(banner->adTagLabel->text(), c.text);
        }
        // no picture address leaves the logo
        EXPECT_EQ(banner->adImgButton->currentBackgroundImage(), ui::Image::named("default_banner_bglogo"));
        EXPECT_EQ(banner->adImgButton->currentImage(), ui::Image::named("default_banner_bglogo"));
    }

    auto banner = std::make_shared<OVVodBannerADView>();
    auto tagged = ad(true, "广告");
    banner->setAdInfo(tagged);
    // the same object again does nothing, even with changed fields
    tagged->setShowIcon(false);
    banner->setAdInfo(tagged);
    // Still shown, because the cleared showIcon on the same object was never read.
    EXPECT_FALSE(banner->adTagLabel->isHidden());
    // a second ad without a tag hides the first one's
    banner->setAdInfo(ad(false, ""));
    EXPECT_TRUE(banner->adTagLabel->isHidden());

    layOut(*banner, key("player_banner_hg"));
    const double hsp = key("player_view_hsp"), gap = key("player_banner_tagrbsp");
    const ui::Rect picture = banner->adImgButton->frame();
    // The picture spans the width less a margin on each side. It starts one vertical gap down, so
    // it ends at the banner's bottom.
    expectSameRect(picture,
                   ui::Rect(hsp, key("player_view_vsp"), screenWidth() - 2 * hsp,
                            key("player_banner_hg") - key("player_view_vsp")));
    // The tag is pinned to the picture's bottom-right corner, inset by the same gap on both axes.
    EXPECT_DOUBLE_EQ(banner->adTagLabel->frame().maxX(), picture.maxX() - gap);
    EXPECT_DOUBLE_EQ(banner->adTagLabel->frame().maxY(), picture.maxY() - gap);
}

TEST_F(SmallViewsTest, DateLineShowsOnlyAReadableDay)
{
    OVVodDateView view;
    // Both dash and slash dates are accepted. The time is dropped, and the day keeps its leading
    // zeros, as in 01 and 09.
    view.setDateContent(std::string("2026-11-03 08:30:00"));
    EXPECT_EQ(view.dateLabel->text(), "2026年11月03日发布");
    view.setDateContent(std::string("2026/01/09 23:59:59"));
    EXPECT_EQ(view.dateLabel->text(), "2026年01月09日发布");
    // A missing value, text that is not a date and an empty string each clear the label, even
    // right after a valid date was shown.
    for (const std::optional<std::string>& bad :
         {std::optional<std::string>(), std::optional<std::string>("昨天"), std::optional<std::string>("")}) {
        view.setDateContent(bad);
        EXPECT_EQ(view.dateLabel->text(), "");
    }
}

} // namespace
