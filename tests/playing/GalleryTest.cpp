// Every detail-page view in each of its states, drawn on both phones for a look by eye,
// with the artwork each one names checked to be there.
#include <filesystem>

#include "app/playing/PlayingGallery.h"
#include "platform/ui/Renderer.h"
#include "tests/playing/PlayingTest.h"
#include "tests/support/Pictures.h"

namespace {

class GalleryTest : public PlayingTest { };

TEST_F(GalleryTest, DrawsEveryPageOnBothPhones)
{
    for (const char* name : {"comment_praise_n",
                             "comment_praise_s",
                             "comment_n",
                             "comment_avaterIcon",
                             "no_comment",
                             "player_stretch",
                             "player_share_wechat",
                             "player_share_wechatHigh",
                             "player_share_friend",
                             "player_share_friendHigh",
                             "player_share_weibo",
                             "player_share_weiboHigh",
                             "player_share_qq",
                             "player_share_qqHigh",
                             "sub_icon",
                             "has_sub_icon",
                             "player_pinglun",
                             "player_download_normal",
                             "player_download_high",
                             "player_collect_normal",
                             "player_collect_high",
                             "player_share_high",
                             "player_share_unclicked",
                             "default_banner_bglogo"})
        testsupport::artwork(name);

    // the pictures are drawn with the real fonts
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        const auto pages = PlayingGallery::pages();
        ASSERT_EQ(pages.size(), 7u);
        for (const auto& page : pages)
            EXPECT_TRUE(ui::snapshot(*page.view, dir + "/playing-" + page.name + "-" + mode + ".png",
                                     base::DeviceProfile::current().scale))
                << page.name;
    }
}

} // namespace
