// Every detail-page view in each of its states, drawn on both phones for a look by eye,
// with the artwork each one names checked to be there.
#include <cmath>
#include <filesystem>

#include "app/model/OVCommentInfo.h"
#include "app/playing/OVCommentCell.h"
#include "app/playing/PlayingGallery.h"
#include "platform/ui/Button.h"
#include "platform/ui/Renderer.h"
#include "tests/playing/PlayingTest.h"
#include "tests/support/Pictures.h"

namespace {

class GalleryTest : public PlayingTest { };

// Looks at the drawn comment rows where a person would: the praise icon is red only on a
// praised comment, and a comment's text shows the highlight colour only where it holds a
// mention or a topic.
void checkCommentRows(ui::View& page)
{
    // Rendering at the current profile's scale lets the point rectangles that pixelsOf converts
    // line up with this image.
    const double scale = base::DeviceProfile::current().scale;
    auto picture = ui::Renderer::renderToImage(page, scale);
    ASSERT_TRUE(picture);
    // White is the background that inkIn leaves out of its count; red is the praised icon's
    // colour, matched within a distance of 30.
    const testsupport::Rgb255 white{255, 255, 255}, red{245, 67, 67};
    // The highlight colour comes from a default RichTextLabel in 0..1 components, scaled to 0..255
    // and rounded; for example 0.5 becomes lround(127.5) = 128.
    const ui::Color h = ui::RichTextLabel().highlightColor();
    const testsupport::Rgb255 highlight{int(std::lround(h.r * 255)), int(std::lround(h.g * 255)),
                                        int(std::lround(h.b * 255))};
    int rows = 0;
    // Only direct subviews that cast to OVCommentCell are checked; any other subview is skipped
    // and not counted.
    for (const auto& view : page.subviews()) {
        auto row = std::dynamic_pointer_cast<OVCommentCell>(view);
        if (!row)
            continue;
        ++rows;
        // The praise button's bounds are converted into page coordinates before taking pixels, so
        // the rectangle matches where the button is drawn in the page image.
        const auto icon = testsupport::inkIn(
            *picture,
            testsupport::pixelsOf(*picture, row->praiseButton->convertRectTo(row->praiseButton->bounds(), &page)),
            white);
        EXPECT_GT(icon.count, 0);
        // The row's uname is streamed after the check, so a failure names the comment whose icon
        // colour disagreed with isPraise.
        EXPECT_EQ(testsupport::near(icon.strongest, red, 30), row->object->isPraise) << row->object->uname;

        const auto text = testsupport::inkIn(
            *picture,
            testsupport::pixelsOf(*picture, row->contentLabel->convertRectTo(row->contentLabel->bounds(), &page)),
            white);
        // The label is scanned pixel by pixel with a tighter tolerance of 12, and both loops stop
        // at the first pixel near the highlight colour.
        bool highlighted = false;
        const auto region =
            testsupport::pixelsOf(*picture, row->contentLabel->convertRectTo(row->contentLabel->bounds(), &page));
        for (int y = region.y0; y < region.y1 && !highlighted; ++y)
            for (int x = region.x0; x < region.x1 && !highlighted; ++x)
                highlighted = testsupport::near(testsupport::rgbAt(*picture, x, y), highlight, 12);
        EXPECT_GT(text.count, 0);
        // A label with spans must show the highlight somewhere, and a label with no spans must
        // show it nowhere.
        EXPECT_EQ(highlighted, !row->contentLabel->spans().empty()) << row->object->uname;
    }
    // The comments page is expected to hold exactly three comment rows.
    EXPECT_EQ(rows, 3);
}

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
        // The pages are built again after each useProfile, so each phone's set is laid out with
        // that profile's sizes; both phones must give seven.
        ASSERT_EQ(pages.size(), 7u);
        for (const auto& page : pages) {
            EXPECT_TRUE(ui::snapshot(*page.view, dir + "/playing-" + page.name + "-" + mode + ".png",
                                     base::DeviceProfile::current().scale))
                << page.name;
            // Only the page named comments also gets the pixel checks; every page is written to a
            // picture.
            if (page.name == "comments")
                checkCommentRows(*page.view);
        }
    }
}

} // namespace
