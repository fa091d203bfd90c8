/*
 * Tests multi-line text views, search bars and a second window on a ScreenTest fixture whose root
 * view controller is installed before each test. The delegates log each callback as a string so
 * the full order of questions and notices can be compared. The editor delegate turns a lone line
 * break into closing the keyboard. The search delegate resigns on cancel.
 */
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

class TextInputTest : public uitest::ScreenTest {
public:
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    void SetUp() override
    {
        ScreenTest::SetUp();
        setRoot(root);
    }
};

// Refuses a lone line break and closes the keyboard instead, as the editor does.
struct EditorDelegate : TextViewDelegate {
    Log calls;
    // Each request is logged as "change location,length text". A line break resigns first
    // responder and is refused, so it is never inserted and no "did" entry follows.
    bool textViewShouldChangeText(TextView& v, TextRange r, const std::string& s) override
    {
        calls.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " " + s);
        if (s == "\n") {
            v.resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(TextView& v) override { calls.push_back("did " + v.text()); }
};

TEST_F(TextInputTest, TextViewEditsThroughItsDelegate)
{
    auto view = std::make_shared<TextView>(Rect(10, 100, 200, 60));
    view->setFont(Font::system(10));
    view->setReturnKeyType(ReturnKeyType::Done);
    root->view()->addSubview(view);
    auto delegate = std::make_shared<EditorDelegate>();
    view->setDelegate(delegate);
    int notices = 0;
    base::NotificationCenter::defaultCenter().addObserver(kTextViewTextDidChangeNotification,
                                                          [&](const base::Notification&) { ++notices; });
    host->tap(centerOf(*view));
    ASSERT_TRUE(view->isEditing());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // The typed string reaches the delegate as one insertion of 4 + 2 = 6 units. The backspace
    // then removes the emoji's two units at {4,2}.
    host->typeText("说点什么😀\b");
    EXPECT_EQ(view->text(), "说点什么");
    host->typeText("\n");
    EXPECT_FALSE(view->isEditing()) << "the return key closed it";
    EXPECT_EQ(view->text(), "说点什么");
    EXPECT_EQ(delegate->calls,
              (Log{"change 0,0 说点什么😀", "did 说点什么😀", "change 4,2 ", "did 说点什么", "change 4,0 \n"}));
    // One notice is sent per accepted change; the refused line break sends none.
    EXPECT_EQ(notices, 2);
}

TEST_F(TextInputTest, TextViewCaretAndContentFollowTheLines)
{
    // fixed metrics: 5 points per character at 10 points, lines 12 high; 190 wide inside
    auto view = std::make_shared<TextView>(Rect(0, 100, 200, 40));
    view->setFont(Font::system(10));
    // The caret checks below put the top inset at y = 8 and the left inset at x = 5.
    view->setTextContainerInset({8, 5, 8, 5});
    root->view()->addSubview(view);
    host->settle();
    // The caret is 2 wide and one 12-point line high, placed at the insets.
    EXPECT_EQ(view->caretRectForPosition(0), Rect(5, 8, 2, 12));
    view->setText("ab\ncd");
    // Two characters at 5 points each move the caret from x = 5 to 15.
    EXPECT_EQ(view->caretRectForPosition(2), Rect(15, 8, 2, 12));
    EXPECT_EQ(view->caretRectForPosition(3), Rect(5, 20, 2, 12)) << "after the line break";
    // Two lines of 12 plus the 8-point top and bottom insets give 40.
    EXPECT_EQ(view->contentHeightForText(), 2 * 12 + 16);
    view->becomeFirstResponder();
    // Three more line breaks make five lines, 5 × 12 + 16 = 76, which is taller than the 40-point
    // view. The content must grow and scroll.
    host->typeText("\n\n\n");
    EXPECT_GT(view->contentSize().height, 40);
    EXPECT_GT(view->contentOffset().y, 0) << "scrolled to keep the caret in view";
}

struct SearchDelegate : SearchBarDelegate {
    Log calls;
    void searchBarTextDidBeginEditing(SearchBar&) override { calls.push_back("begin"); }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { calls.push_back("text " + text); }
    void searchBarSearchButtonClicked(SearchBar& bar) override { calls.push_back("search " + bar.text()); }
    void searchBarCancelButtonClicked(SearchBar& bar) override
    {
        calls.push_back("cancel");
        bar.resignFirstResponder();
    }
    void searchBarTextDidEndEditing(SearchBar&) override { calls.push_back("end"); }
};

TEST_F(TextInputTest, SearchBarReportsTextSearchAndCancel)
{
    auto bar = std::make_shared<SearchBar>(Rect(0, 20, 375, 44));
    bar->setPlaceholder("搜索视频");
    bar->setShowsCancelButton(true);
    root->view()->addSubview(bar);
    auto delegate = std::make_shared<SearchDelegate>();
    bar->setDelegate(delegate);
    host->settle();
    // The text field sits wholly to the left of the cancel button.
    EXPECT_LT(bar->textField()->frame().maxX(), bar->cancelButton()->frame().minX());
    host->tap(centerOf(*bar->textField()));
    host->typeText("\n"); // nothing typed: the search key is off
    // The text goes to the delegate as one change, then Return reports the search.
    host->typeText("纪录片\n");
    EXPECT_TRUE(bar->textField()->isEditing()) << "searching leaves the keyboard to the app";
    // The delegate resigns on cancel, which produces the final "end".
    host->tap(centerOf(*bar->cancelButton()));
    EXPECT_EQ(delegate->calls, (Log{"begin", "text 纪录片", "search 纪录片", "cancel", "end"}));
    EXPECT_EQ(bar->textField()->returnKeyType(), ReturnKeyType::Search);
}

TEST_F(TextInputTest, SecondWindowShowsItsRootWithoutBecomingKey)
{
    auto log = std::make_shared<Log>();
    auto panel = std::make_shared<uitest::RecordingController>("panel", log);
    auto second = std::make_shared<Window>(Screen::main().bounds());
    second->setWindowLevel(WindowLevelNormal);
    second->setBackgroundColor(Color::clear());
    second->setRootViewController(panel);
    // Setting the root may already load the panel's view. Nothing may appear before the window is
    // shown.
    EXPECT_TRUE(log->empty() || log->front() == "panel.didLoad");
    second->setHidden(false);
    EXPECT_EQ(*log, (Log{"panel.didLoad", "panel.willAppear", "panel.didAppear"}));
    // Showing a second window does not take key status from the main window.
    EXPECT_EQ(Window::keyWindow(), window());
    EXPECT_EQ(Screen::main().windows().back(), second) << "shown later at the same level: on top";
    EXPECT_EQ(Screen::main().windowAt({100, 100}), second);
    second->setHidden(true);
    EXPECT_EQ(log->back(), "panel.didDisappear");
    // Once the second window is hidden, hits at that point reach the main window again.
    EXPECT_EQ(Screen::main().windowAt({100, 100}), window());
}

} // namespace
