// The detail header's stacking and the section state rows' faces.
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/playing/NoContentView.h"
#include "app/playing/OVVodCommentFailCell.h"
#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodRelationFailCell.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

class HeaderAndStateRowsTest : public PlayingTest { };

TEST_F(HeaderAndStateRowsTest, AuthorRowNeedsBothIdAndName)
{
    struct Case {
        const char* weId;
        const char* weName;
        bool shown;
    };
    // These are all four mixes of an empty or a set id and name; only the first, with both set,
    // shows the author row.
    const Case cases[] = {{"wm1", "澜屿", true}, {"wm1", "", false}, {"", "澜屿", false}, {"", "", false}};
    // The author band is top + row + top tall, with the author row inset one top margin inside it.
    const double pcz = key("player_pcz_height"), top = key("player_wm_top"), row = key("player_wm_hg");
    for (const Case& c : cases) {
        auto info = video({{"title", "标题"}, {"we_id", c.weId}, {"we_name", c.weName}});
        EXPECT_EQ(OVVodTableHeadView::showsWeMedia(*info), c.shown);
        // The header is made at the fixed key height; its real height is given by layOut below.
        auto head = std::make_shared<OVVodTableHeadView>(ui::Rect(0, 0, screenWidth(), key("player_vodhead_hg")));
        head->setVideoInfo(info);
        EXPECT_EQ(head->wmBgView->isHidden(), !c.shown);
        EXPECT_EQ(head->weMediaView->isHidden(), !c.shown);

        // the list gives the header the abstract, the counts and, with an author, the band
        const double abstract = OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false);
        // For example, with abstract 40, pcz 30, top 10 and row 50, the height is 150 with an
        // author and 70 without.
        const double height = abstract + pcz + (c.shown ? 2 * top + row : 0);
        layOut(*head, height);
        EXPECT_DOUBLE_EQ(head->descrebeView->frame().height(), abstract);
        EXPECT_DOUBLE_EQ(head->pczView->frame().maxY(), abstract + pcz);
        // Without an author the band's height must be 0 as well as hidden, so nothing is left
        // below the counts.
        EXPECT_DOUBLE_EQ(head->wmBgView->frame().height(), c.shown ? 2 * top + row : 0);
        if (c.shown)
            expectSameRect(head->weMediaView->frame(), ui::Rect(0, abstract + pcz + top, screenWidth(), row));
    }
}

TEST_F(HeaderAndStateRowsTest, AbstractAreaFollowsTheVideoAfterTheFirstConstraintPass)
{
    auto head = std::make_shared<OVVodTableHeadView>(ui::Rect(0, 0, screenWidth(), key("player_vodhead_hg")));
    // With no video set, the first pass gives the abstract area the player_strbt_hg key height.
    head->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(head->descrebeView->frame().height(), key("player_strbt_hg"));
    auto info = video({{"title", "标题"}, {"abstractDesc", "摘要"}});
    head->setVideoInfo(info);
    head->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(head->descrebeView->frame().height(),
                     OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, false));
    // opening the abstract, then a pass, gives the expanded height
    head->descrebeView->setIsStretch(true);
    // The constraint update is requested after the stretch flag is set and before the layout pass
    // that is checked.
    head->setNeedsUpdateConstraints();
    head->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(head->descrebeView->frame().height(),
                     OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, true));
}

TEST_F(HeaderAndStateRowsTest, EachStateShowsOneFace)
{
    auto comments =
        std::make_shared<OVVodCommentFailCell>(ui::TableViewCellStyle::Default, OVVodCommentFailCell::kReuseIdentifier);
    // A new comment row starts in state 0, which shows the no-comment face.
    EXPECT_EQ(comments->commentFailState(), 0u);
    struct Case {
        unsigned long state;
        bool noComment, waiting, failed;
    };
    const Case cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, false, false, false}};
    for (const Case& c : cases) {
        comments->setCommentFailState(c.state);
        EXPECT_EQ(!comments->noCommentView->isHidden(), c.noComment) << c.state;
        EXPECT_EQ(!comments->watiView->isHidden(), c.waiting) << c.state;
        EXPECT_EQ(!comments->loadFailView->isHidden(), c.failed) << c.state;
    }

    // a new related row shows the failure face; 0 and 2 fail, 1 waits
    auto related = std::make_shared<OVVodRelationFailCell>(ui::TableViewCellStyle::Default,
                                                           OVVodRelationFailCell::kReuseIdentifier);
    // A new related row starts in state 2, the failure face, unlike the comment row's 0.
    EXPECT_EQ(related->videoFailState(), 2u);
    EXPECT_FALSE(related->loadFailView->isHidden());
    EXPECT_TRUE(related->watiView->isHidden());
    // Both 0 and 2 show the failure face, and 7, outside those cases, shows neither face.
    for (unsigned long state : {0ul, 1ul, 2ul, 7ul}) {
        related->setVideoFailState(state);
        EXPECT_EQ(!related->loadFailView->isHidden(), state == 0 || state == 2) << state;
        EXPECT_EQ(!related->watiView->isHidden(), state == 1) << state;
    }

    // the failure faces leave taps to the row, in the load-failed look
    for (const auto& face : {comments->loadFailView, related->loadFailView}) {
        // With no recognizers on the face, a tap on it is left to the row beneath.
        EXPECT_TRUE(face->gestureRecognizers().empty());
        EXPECT_EQ(face->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    }
}

TEST_F(HeaderAndStateRowsTest, NoCommentFaceByScreenClass)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        // On the 1242x2208 profile the title font is 16 points instead of 14.
        const bool large = std::string(mode) == "1242x2208";
        auto row = std::make_shared<OVVodCommentFailCell>(ui::TableViewCellStyle::Default,
                                                          OVVodCommentFailCell::kReuseIdentifier);
        layOut(*row, key("player_noComment_CellHg"));
        const NoContentView& face = *row->noCommentView;
        EXPECT_EQ(face.noneListBGImageView->image(), ui::Image::named("no_comment"));
        EXPECT_EQ(face.noneListTitleLabel->text(), "亲，没有评论哦，快来抢沙发吧～");
        EXPECT_EQ(face.noneListSubTitleLabel->text(), "");
        const double side = key("player_noComment_imageWdHg");
        // The image is centred across the screen: for example, a width of 375 and a side of 100
        // put it at x = 137.5.
        expectSameRect(face.noneListBGImageView->frame(),
                       ui::Rect((screenWidth() - side) / 2, key("player_noComment_imageTop"), side, side));
        EXPECT_DOUBLE_EQ(face.noneListTitleLabel->font().pointSize(), large ? 16 : 14);
        // The title label's height equals its point size.
        EXPECT_DOUBLE_EQ(face.noneListTitleLabel->frame().height(), large ? 16 : 14);
        EXPECT_DOUBLE_EQ(face.noneListTitleLabel->frame().y(),
                         face.noneListBGImageView->frame().maxY() + key("player_noComment_imagetitleSpace"));
        EXPECT_DOUBLE_EQ(face.noneListSubTitleLabel->frame().height(), 15);

        // the all-comment layout keeps its own sizes through a constraint pass
        auto all = NoContentView::initWithFrameWithIsAllComment(ui::Rect());
        all->getNoContentImage(ui::Image::named("no_comment"), "暂无评论", "");
        layOut(*all, 500);
        // These offsets are fixed numbers rather than layout keys: 210 on the large phone and 185
        // on the small one.
        EXPECT_DOUBLE_EQ(all->noneListBGImageView->frame().y(), large ? 210 : 185);
        EXPECT_DOUBLE_EQ(all->noneListTitleLabel->frame().y(), all->noneListBGImageView->frame().maxY() + 19);
        EXPECT_DOUBLE_EQ(all->noneListTitleLabel->frame().height(), 19);
        EXPECT_DOUBLE_EQ(all->noneListTitleLabel->font().pointSize(), large ? 18 : 16);
    }
}

} // namespace
