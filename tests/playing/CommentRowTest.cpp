// The comment row: what a binding shows, where the parts go, and which number each touch
// reports, tapped through the window as a finger would.
#include <vector>

#include "app/model/OVCommentInfo.h"
#include "app/playing/OVCommentCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

// Records every tag the cell reports, in order, so a test can tell zero, one or several reports
// apart.
struct TagLog : OVCommentCellDelegate {
    void commentCell(OVCommentCell&, long tag) override { tags.push_back(tag); }
    std::vector<long> tags;
};

// Builds a comment whose contentSize stands in for its measured text size; layout and
// heightForComment use it, e.g. a text height of 18 gives a row of the screen's base height plus
// 18.
std::shared_ptr<OVCommentInfo> comment(const std::string& text, double width, double height)
{
    auto info = std::make_shared<OVCommentInfo>();
    info->comment_id = "c1";
    info->uname = "阿屿";
    info->comment_contents = text;
    info->create_time = "1700000000";
    info->contentSize = {width, height};
    return info;
}

class CommentRowTest : public PlayingTest {
protected:
    // A row bound to a two-line comment, alone in a window.
    void showRow(const std::string& mode)
    {
        // The profile must be chosen before the host is built, because the host is constructed
        // from DeviceProfile::current(); each call replaces the previous host and row.
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        auto root = std::make_shared<ui::View>();
        host->setRootView(root);
        row = std::make_shared<OVCommentCell>(ui::TableViewCellStyle::Default, OVCommentCell::kReuseIdentifier);
        auto info = comment("说得好 @小明 #海岛#", 200, 36);
        row->setCommentCellContent(info, ui::IndexPath::forRow(0, 1));
        // The row starts 40 points down the window, so window and row coordinates differ and every
        // tap has to be aimed through at().
        row->setFrame(ui::Rect(0, 40, screenWidth(), OVCommentCell::heightForComment(*info)));
        root->addSubview(row);
        log = std::make_shared<TagLog>();
        // The delegate is attached only after binding and framing, under the member name as
        // spelled.
        row->commetnCelldelegate = log;
        // Settling runs pending layout, so every part has its final frame before at() reads it.
        host->settle();
    }

    // The window point at an offset from a part's corner.
    ui::Point at(const ui::View& part, double dx, double dy) const
    {
        // Converting to a null view gives window coordinates, which host->tap takes; offsets may
        // be negative or past the part's size to aim just outside it.
        const ui::Rect f = part.convertRectTo(part.bounds(), nullptr);
        return {f.minX() + dx, f.minY() + dy};
    }

    long tapTag(ui::Point p)
    {
        // Cleared first so an earlier report cannot be taken for this tap's.
        log->tags.clear();
        host->tap(p);
        // -1 stands for no report or more than one, so a doubled report fails the comparison as
        // surely as a missing one.
        return log->tags.size() == 1 ? log->tags.front() : -1;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVCommentCell> row;
    std::shared_ptr<TagLog> log;
};

TEST_F(CommentRowTest, EachTouchAreaReportsItsNumber)
{
    for (const char* mode : {"750x1334", "1242x2208", "640x1136"}) {
        showRow(mode);
        const ui::View& reply = *row->commentButton;
        const ui::View& praise = *row->praiseButton;
        // Edge length of the reply and praise icons, used to aim at their centres and edges.
        const double icon = 46.0 / 3;
        // the text area covers the top of the praise icon: 3⅓ points on the three phones, 2⅓ elsewhere
        const double covered = std::string(mode) == "640x1136" ? 7.0 / 3 : 10.0 / 3;
        struct Case {
            const char* where;
            ui::Point p;
            long tag;
        };
        // Tags: 3 reply, 1 praise, 2 text area, 4 the row itself. Offsets of -19.5 and +9.5 stay
        // half a point inside the enlarged margins named in each case (20 on the left, 10 on the
        // other sides); the praise cases also straddle the covered top by 0.3 either side, e.g.
        // 10/3 ± 0.3 on the larger phones.
        const Case cases[] = {
            {"reply icon", at(reply, icon / 2, icon / 2), 3},
            {"20 left of the reply icon", at(reply, -19.5, icon / 2), 3},
            {"10 right of it", at(reply, icon + 9.5, icon / 2), 3},
            {"10 above it", at(reply, icon / 2, -9.5), 3},
            {"10 below it", at(reply, icon / 2, icon + 9.5), 3},
            {"praise icon, low", at(praise, icon / 2, icon - 2), 1},
            {"20 left of the praise icon", at(praise, -19.5, icon - 2), 1},
            {"10 below the praise icon", at(praise, icon / 2, icon + 9.5), 1},
            {"top of the praise icon", at(praise, icon / 2, covered - 0.3), 2},
            {"just under the covered top", at(praise, icon / 2, covered + 0.3), 1},
            {"just above the praise icon", at(praise, icon / 2, -1), 2},
            {"the text", at(*row->contentLabel, 5, 5), 2},
            {"a mention in the text", at(*row->contentLabel, 60, 8), 2},
            {"the avatar", at(*row->avatarImageView, 15, 15), 4},
            {"the name", at(*row->nickLabel, 5, 10), 4},
            {"the time", at(*row->timeLabel, 5, 7), 4},
            {"the separator", at(*row->lineView, 100, 0.25), 4},
        };
        // tapTag clears the log before each tap, so one failing case does not shift the results of
        // the next.
        for (const Case& c : cases)
            EXPECT_EQ(tapTag(c.p), c.tag) << mode << ": " << c.where;

        // a touch on the row itself reports as it begins, before the finger lifts
        log->tags.clear();
        // Touch-down alone already logs tag 4; a full tap on the avatar gave exactly one report
        // above, so the lift adds none.
        host->touchDown(at(*row->avatarImageView, 15, 15));
        EXPECT_EQ(log->tags, std::vector<long>{4});
        host->touchUp(at(*row->avatarImageView, 15, 15));

        // without a delegate nothing is reported, and nothing breaks
        log.reset();
        // No expectation follows: these taps only have to run without crashing once the log is
        // gone.
        host->tap(at(reply, icon / 2, icon / 2));
        host->tap(at(*row->avatarImageView, 15, 15));
    }
}

TEST_F(CommentRowTest, PlacesPartsByScreenClass)
{
    // Per-screen values; 1125x2001 shares the 750x1334 ones. base is the row height minus the text
    // height.
    struct Case {
        const char* mode;
        double avatarLeft, textGap, replyRight, praiseBottom, countGap, base;
    };
    const Case cases[] = {
        {"1242x2208", 10, 13, 27, 16, 5, 97},
        {"750x1334", 9, 7, 27, 16, 6, 90},
        {"1125x2001", 9, 7, 27, 16, 6, 90},
        {"640x1136", 10, 7, 15, 15, 6, 88},
    };
    for (const Case& c : cases) {
        useProfile(c.mode);
        auto row = std::make_shared<OVCommentCell>(ui::TableViewCellStyle::Default, OVCommentCell::kReuseIdentifier);
        auto info = comment("短评", 30, 18);
        row->setCommentCellContent(info, ui::IndexPath::forRow(0, 1));
        const double height = OVCommentCell::heightForComment(*info);
        // Example: on 640x1136 the row is 88 + 18 = 106 points high.
        EXPECT_DOUBLE_EQ(height, c.base + 18) << c.mode;
        layOut(*row, height);
        const double w = screenWidth();
        expectSameRect(row->avatarImageView->frame(), ui::Rect(c.avatarLeft, 15, 30, 30));
        expectSameRect(row->contentLabel->frame(), ui::Rect(50, 45 + c.textGap, 30, 18));
        // The time label's top sits 28 above the row bottom and it is 15 high, leaving 13 below
        // it; in a 106-point row its y is 78.
        expectSameRect(row->timeLabel->frame(), ui::Rect(50, height - 28, 150, 15));
        EXPECT_DOUBLE_EQ(row->commentButton->frame().maxX(), w - c.replyRight) << c.mode;
        // Example: on 640x1136 the praise icon ends at 106 - 15 = 91, and the text area is 106 -
        // 28 - 45 = 33 points high.
        EXPECT_DOUBLE_EQ(row->praiseButton->frame().maxY(), height - c.praiseBottom) << c.mode;
        EXPECT_DOUBLE_EQ(row->praiseNumLabel->frame().maxX(), row->praiseButton->frame().minX() - c.countGap);
        // The separator is half a point tall on the bottom edge, inset 10 on the left and reaching
        // the right edge.
        expectSameRect(row->lineView->frame(), ui::Rect(10, height - 0.5, w - 10, 0.5));
        // the text area spans from the text's left to the reply icon, name to time
        expectSameRect(row->floatButton->frame(),
                       ui::Rect(50, 45, row->commentButton->frame().maxX() - 50, height - 28 - 45));
    }
}

TEST_F(CommentRowTest, RebindingShowsOnlyTheNewComment)
{
    // No window here: layOut sizes the row directly, since nothing is tapped.
    auto row = std::make_shared<OVCommentCell>(ui::TableViewCellStyle::Default, OVCommentCell::kReuseIdentifier);
    auto first = comment("短评", 30, 18);
    first->isPraise = true;
    first->uptimes = "12";
    first->userFace = "http://127.0.0.1:9/face.jpg";
    row->setCommentCellContent(first, ui::IndexPath::forRow(0, 1));
    layOut(*row, OVCommentCell::heightForComment(*first));
    // The first binding is praised, counted and has a picture URL, so the second binding must
    // reset all three.
    EXPECT_TRUE(row->praiseButton->isSelected());
    EXPECT_EQ(row->praiseButton->currentBackgroundImage(), ui::Image::named("comment_praise_s"));
    EXPECT_EQ(row->praiseNumLabel->text(), "12");
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->avatarImageView), first->userFace);
    const ui::Rect avatar = row->avatarImageView->frame();
    const ui::Rect name = row->nickLabel->frame();
    const double firstTime = row->timeLabel->frame().y();

    // a long comment with no picture and no count in the same row
    auto second = comment("长评", 300, 90);
    second->uname = "Lin";
    // The same row gets a new object and index, as a table reuses a row.
    row->setCommentCellContent(second, ui::IndexPath::forRow(1, 1));
    layOut(*row, OVCommentCell::heightForComment(*second));
    EXPECT_FALSE(row->praiseButton->isSelected());
    EXPECT_EQ(row->praiseButton->currentBackgroundImage(), ui::Image::named("comment_praise_n"));
    EXPECT_EQ(row->praiseNumLabel->text(), "0");
    EXPECT_EQ(row->nickLabel->text(), "Lin");
    // the earlier picture's load is dropped: only the placeholder can show
    EXPECT_EQ(ui::ImageLoader::currentUrl(*row->avatarImageView), "");
    EXPECT_EQ(row->avatarImageView->image(), ui::Image::named("comment_avaterIcon"));
    // The text height grows from 18 to 90, so the row and the time label with it move down by 72
    // while avatar and name stay put.
    EXPECT_DOUBLE_EQ(row->timeLabel->frame().y(), firstTime + 72);
    expectSameRect(row->avatarImageView->frame(), avatar);
    expectSameRect(row->nickLabel->frame(), name);
    // Half the 30-point avatar edge, so the picture is clipped to a circle.
    EXPECT_DOUBLE_EQ(row->avatarImageView->cornerRadius(), 15);
    // object and index follow the latest binding.
    EXPECT_EQ(row->object, second);
    EXPECT_EQ(row->index, ui::IndexPath::forRow(1, 1));
}

TEST_F(CommentRowTest, HighlightsMentionsAndTopicsOnly)
{
    auto row = std::make_shared<OVCommentCell>(ui::TableViewCellStyle::Default, OVCommentCell::kReuseIdentifier);
    // The text mixes a mention, a topic, a web address, a digit run and an email-like text; only
    // the first two become spans, and the '@' inside the email-like text starts no mention.
    row->setCommentCellContent(comment("@小明 看 #海岛# www.lanyu.cn 13800138000 a@b.cn", 300, 18),
                               ui::IndexPath::forRow(0, 1));
    std::vector<std::string> spans;
    for (const auto& span : row->contentLabel->spans())
        spans.push_back(span.text);
    // Spans come back in text order.
    EXPECT_EQ(spans, (std::vector<std::string>{"@小明", "#海岛#"}));
}

} // namespace
