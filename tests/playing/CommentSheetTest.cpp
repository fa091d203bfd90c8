// The comment pop-up menu and the comment input sheet: the menu's items by direction and
// screen, the sheet's length rule, its Send key, its counter, its growth and its layout.
#include <memory>
#include <string>
#include <vector>

#include "app/playing/CommentTextView.h"
#include "app/playing/OVCommentFloatView.h"
#include "app/playing/OVSendCommentView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/PlayingTest.h"

namespace {

class CommentSheetTest : public PlayingTest {
protected:
    void TearDown() override
    {
        // Keyboard and TopMessage are shared across tests; resetting them before the base teardown
        // keeps a raised keyboard or a banner from leaking into the next test.
        ui::Keyboard::shared().reset();
        ui::TopMessage::reset();
        PlayingTest::TearDown();
    }

    // A sheet as the page makes it: full width, its height for the screen, laid out.
    std::shared_ptr<OVSendCommentView> makeSheet(double y = 400)
    {
        // sheetHeight() depends on the active profile, so useProfile must run before makeSheet;
        // layoutIfNeeded gives the subviews their frames before tests read them.
        auto sheet = OVSendCommentView::initWithFrame(ui::Rect(0, y, screenWidth(), OVSendCommentView::sheetHeight()));
        sheet->layoutIfNeeded();
        return sheet;
    }

    static std::string banner()
    {
        // Empty when no message is showing, so a missing banner compares unequal to the expected
        // text.
        auto shown = ui::TopMessage::current();
        return shown ? shown->text() : std::string();
    }
};

struct SentTexts : OVSendCommentViewDelegate {
    // Records each text the sheet hands over, in order.
    void sendCommentView(OVSendCommentView&, const std::string& content) override { texts.push_back(content); }
    std::vector<std::string> texts;
};

// Concatenates n copies; n of zero or less gives an empty string.
std::string repeat(const std::string& unit, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += unit;
    return out;
}

TEST_F(CommentSheetTest, MenuItemsFollowTheDirectionPraiseStateAndScreen)
{
    for (const char* mode : {"750x1334", "1242x2208", "640x1136"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // Item width and menu height differ only on 1242x2208: 60 and 46 there, 62 and 45
        // elsewhere.
        const double w = std::string(mode) == "1242x2208" ? 60 : 62;
        const double h = std::string(mode) == "1242x2208" ? 46 : 45;
        auto menu = std::make_shared<OVCommentFloatView>(ui::Rect(0, 0, 187, h));
        menu->layoutIfNeeded();
        EXPECT_EQ(menu->bgImageView->image(), ui::Image::named("comment_float"));
        EXPECT_EQ(*menu->praiseButton->currentTitle(), "赞");
        EXPECT_EQ(*menu->commentButton->currentTitle(), "回复");
        EXPECT_EQ(*menu->cpButton->currentTitle(), "复制");
        double left = 0;
        // Items sit side by side from x = 0, each 36 high, e.g. at 0, 62 and 124 for 62-point
        // items, within the 187-point menu.
        for (const auto& item : {menu->praiseButton, menu->commentButton, menu->cpButton}) {
            expectSameRect(item->frame(), ui::Rect(left, 0, w, 36));
            left += w;
        }

        // Pointing down moves the items to the bottom, at h - 36 (9 or 10 points), with the
        // downward background; pointing up puts them back at the top.
        menu->setViewDirection(false);
        menu->layoutIfNeeded();
        EXPECT_EQ(menu->bgImageView->image(), ui::Image::named("comment_float_down"));
        EXPECT_EQ(menu->cpButton->frame().y(), h - 36);
        menu->setViewDirection(true);
        menu->layoutIfNeeded();
        EXPECT_EQ(menu->bgImageView->image(), ui::Image::named("comment_float"));
        EXPECT_EQ(menu->cpButton->frame().y(), 0);
    }

    auto menu = std::make_shared<OVCommentFloatView>(ui::Rect(0, 0, 187, 45));
    // The praised state replaces the normal-state title itself, so the praised title shows whether
    // or not the button is highlighted.
    menu->setIsParise(true);
    EXPECT_TRUE(menu->praiseButton->isSelected());
    EXPECT_EQ(*menu->praiseButton->titleForState(ui::ControlStateNormal), "已赞");
    menu->praiseButton->setHighlighted(true);
    EXPECT_EQ(*menu->praiseButton->currentTitle(), "已赞");
    menu->praiseButton->setHighlighted(false);
    // Unpraising restores both the selection state and the original title.
    menu->setIsParise(false);
    EXPECT_FALSE(menu->praiseButton->isSelected());
    EXPECT_EQ(*menu->praiseButton->currentTitle(), "赞");
}

TEST_F(CommentSheetTest, LengthCountsWideUnitsWholeAndAsciiHalfRoundedUp)
{
    const std::string cjk = "评";
    struct Case {
        const char* name;
        std::string text;
        long length;
    };
    // Rule read from the cases: a text of only blanks counts 0; each wide character counts 1; each
    // ASCII character, spaces and line breaks included once other text is present, counts half,
    // and the total is rounded up. E.g. 601 letters are 300.5 and count 301; 300 wide characters
    // and a space count 301; the emoji outside the BMP counts 2.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"three spaces", "   ", 0},
        {"spaces and a tab", " \t ", 0},
        {"600 letters", std::string(600, 'a'), 300},
        {"601 letters", std::string(601, 'a'), 301},
        {"300 CJK", repeat(cjk, 300), 300},
        {"300 CJK and a space", repeat(cjk, 300) + " ", 301},
        {"one CJK and one letter", cjk + "a", 2},
        {"three letters", "abc", 2},
        {"one letter", "a", 1},
        {"an emoji outside the BMP", "😀", 2},
        {"full-width punctuation", "，", 1},
        {"a line break counts half", "a\nb", 2},
        {"a space next to text counts half", "a b", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OVSendCommentView::countWord(c.text), c.length) << c.name;
}

TEST_F(CommentSheetTest, SendHandsOverUpTo300AndKeepsALongerTextWithANotice)
{
    // a window for the notice
    ui::HeadlessHost host(base::DeviceProfile::current());
    // The local host above exists only so the over-limit notice has a window to appear in.
    auto sheet = makeSheet();
    auto delegate = std::make_shared<SentTexts>();
    sheet->commentDelegate = delegate;
    auto input = sheet->contentView;
    auto area = input->internalTextView();
    // The counter starts at 0 of 300; Send is the return key and is disabled while the input is
    // empty.
    EXPECT_EQ(sheet->currentLabel->text(), "0");
    EXPECT_EQ(sheet->totalLabel->text(), "/300");
    EXPECT_EQ(input->returnKeyType(), ui::ReturnKeyType::Send);
    EXPECT_TRUE(input->enablesReturnKeyAutomatically());

    ASSERT_TRUE(input->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    // an empty input's return key does nothing
    area->insertNewline();
    EXPECT_TRUE(delegate->texts.empty());

    // over the limit: the counter turns red, Send keeps the text and the keyboard
    area->insertText(std::string(601, 'a'));
    // 601 letters count 301, one over the limit, so the counter turns red (255, 0, 0).
    EXPECT_EQ(sheet->currentLabel->text(), "301");
    EXPECT_EQ(sheet->currentLabel->textColor(), ui::Color::rgba255(255, 0, 0));
    // Over the limit, Send shows the notice, hands nothing over, and keeps both the text and the
    // keyboard.
    area->insertNewline();
    EXPECT_EQ(banner(), "亲，字数超过300了哦！");
    EXPECT_TRUE(delegate->texts.empty());
    EXPECT_EQ(input->text(), std::string(601, 'a'));
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());

    // at the limit: the keyboard goes down and the text, without a line break, goes over
    area->deleteBackward();
    EXPECT_EQ(sheet->currentLabel->text(), "300");
    EXPECT_EQ(sheet->currentLabel->textColor(), ui::Color::rgba255(189, 192, 195));
    area->insertNewline();
    ASSERT_EQ(delegate->texts.size(), 1u);
    EXPECT_EQ(delegate->texts[0], std::string(600, 'a'));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // The sheet keeps the sent text in the input, so the next step clears it by hand.
    EXPECT_EQ(input->text(), std::string(600, 'a'));

    // blanks count 0 and pass the sheet; a pasted text with line breaks is taken as it is
    input->setText("");
    ASSERT_TRUE(input->becomeFirstResponder());
    // Blanks count 0 yet are still sent, since only a count above 300 blocks Send.
    area->insertText("   ");
    EXPECT_EQ(sheet->currentLabel->text(), "0");
    area->insertNewline();
    ASSERT_EQ(delegate->texts.size(), 2u);
    EXPECT_EQ(delegate->texts[1], "   ");
    ASSERT_TRUE(input->becomeFirstResponder());
    // insertText keeps the line break. The text is now three spaces, a, a break and b: six half
    // units, so 3.
    area->insertText("a\nb");
    EXPECT_EQ(input->text(), "   a\nb");
    EXPECT_EQ(sheet->currentLabel->text(), "3");

    // without a delegate Send only lowers the keyboard
    sheet->commentDelegate.reset();
    area->insertNewline();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(delegate->texts.size(), 2u);
}

TEST_F(CommentSheetTest, GrowingKeepsTheSheetsBottomEdge)
{
    // The sheet's bottom edge is 500 plus its height; growth must keep that edge fixed.
    auto sheet = makeSheet(500);
    const ui::Rect start = sheet->frame();
    auto input = sheet->contentView;
    const double oneLine = input->frame().height();
    // 37 points is the single-line input height.
    EXPECT_EQ(oneLine, 37);
    ASSERT_TRUE(input->becomeFirstResponder());
    auto area = input->internalTextView();
    // one line: nothing moves
    area->insertText("短评");
    EXPECT_EQ(sheet->frame(), start);

    // a second line raises the top by the input's growth
    area->insertText(repeat("评", 40));
    const ui::Rect grown = sheet->frame();
    const double growth = input->frame().height() - oneLine;
    EXPECT_GT(growth, 0);
    // The top rises by exactly the input's growth while the bottom stays, and the background grows
    // with the input.
    EXPECT_NEAR(grown.y(), start.y() - growth, 1e-3);
    EXPECT_NEAR(grown.y() + grown.height(), start.y() + start.height(), 1e-3);
    EXPECT_NEAR(sheet->contentBGView->frame().height(), input->frame().height(), 1e-6);

    // many lines stop at the input's maximum height
    area->insertText(repeat("评", 400));
    EXPECT_EQ(input->frame().height(), OVSendCommentView::kInputMaxHeight);
    EXPECT_NEAR(sheet->frame().y() + sheet->frame().height(), start.y() + start.height(), 1e-3);

    // deleting the lines lowers it again
    input->setText("短评");
    EXPECT_EQ(input->frame().height(), oneLine);
    EXPECT_NEAR(sheet->frame().y(), start.y(), 1e-3);
    EXPECT_NEAR(sheet->frame().height(), start.height(), 1e-3);
}

TEST_F(CommentSheetTest, LayoutFollowsTheScreen)
{
    struct Case {
        const char* mode;
        double height;
        ui::Rect rules;
        double limitRight;
    };
    // Per screen, e.g. on 750x1334 the rules link ends at 19 + 170 = 189, so the counter spans
    // from 189 to the limit label's left edge, and the limit label ends 6 from the right.
    const std::vector<Case> cases = {
        {"1242x2208", 87, ui::Rect(22, 47, 180, 40), 6},
        {"750x1334", 80, ui::Rect(19, 47, 170, 33), 6},
        {"640x1136", 71, ui::Rect(20, 46, 170, 25), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        useProfile(c.mode);
        auto sheet = makeSheet();
        EXPECT_EQ(sheet->frame().height(), c.height);
        expectSameRect(sheet->rulesButton->frame(), c.rules);
        EXPECT_EQ(*sheet->rulesButton->currentTitle(), "文明上网，遵守“七条底线”");
        const ui::Rect limit = sheet->totalLabel->frame();
        // The limit label's right inset is 6 on the two larger screens and 1 on 640x1136.
        EXPECT_NEAR(limit.x() + limit.width(), screenWidth() - c.limitRight, 1e-6);
        EXPECT_NEAR(sheet->currentLabel->frame().x(), c.rules.x() + c.rules.width(), 1e-6);
        EXPECT_NEAR(sheet->currentLabel->frame().x() + sheet->currentLabel->frame().width(), limit.x(), 1e-6);
        // the text box sits between the top and the rules link, one line (37 points) high
        EXPECT_EQ(sheet->contentBGView->frame().height(), 37);
        EXPECT_EQ(sheet->contentView->frame().height(), 37);
    }
}

TEST_F(CommentSheetTest, ACommentTextViewShowsItsPlaceholderOnlyWhileEmpty)
{
    auto field = std::make_shared<CommentTextView>(ui::Rect(0, 0, 300, 80));
    // Set before layout, which makes and fills the placeholder label.
    field->placeholder = "我来说两句...";
    field->layoutIfNeeded();
    // The label is found by kPlaceholderTag and is the first subview, so it is drawn beneath
    // everything else in the field.
    auto label = field->viewWithTag(CommentTextView::kPlaceholderTag);
    ASSERT_TRUE(label);
    EXPECT_EQ(label, field->placeHolderLabel);
    EXPECT_EQ(field->placeHolderLabel->text(), "我来说两句...");
    EXPECT_EQ(field->subviews().front(), label);
    EXPECT_EQ(label->alpha(), 1);
    // The field's own setText refreshes the placeholder at once.
    field->setText("有话说");
    EXPECT_EQ(label->alpha(), 0);
    // any text view's change notice makes it look at its own text again
    field->ui::TextView::setText("");
    EXPECT_EQ(label->alpha(), 0);
    // Posted with no sender, yet the field still rechecks, so it does not filter the notice by
    // sender.
    base::NotificationCenter::defaultCenter().post(ui::kTextViewTextDidChangeNotification, nullptr);
    EXPECT_EQ(label->alpha(), 1);
}

} // namespace
