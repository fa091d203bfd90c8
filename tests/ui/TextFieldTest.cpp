/*
 * Tests TextField editing through a fixture that puts one field in a root view controller, gives
 * it a delegate that records every question, and logs its editing control events as strings. The
 * host simulates typing, backspaces and taps. Each test then compares what the delegate was asked
 * and which events fired with the expected sequence. Text lengths and ranges are checked in UTF-16
 * units, where an emoji counts as a surrogate pair of two units.
 */
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Strings.h"
#include "platform/ui/TextField.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// Records every question and answers them as told.
struct TextFieldTestDelegate : TextFieldDelegate {
    Log calls;
    std::vector<std::pair<TextRange, std::string>> changes;
    bool allowBegin = true, allowEnd = true, allowReturn = true;
    // refuse a change that would make the text longer than this (UTF-16 units)
    size_t maxLength = 1000;

    bool textFieldShouldBeginEditing(TextField&) override
    {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override
    {
        calls.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldChangeCharacters(TextField& f, TextRange r, const std::string& s) override
    {
        changes.emplace_back(r, s);
        // Compares the length the text would have after the change with maxLength: current length,
        // minus the replaced units, plus the inserted units. With "ab" and maxLength 3, inserting
        // "😀" at {2,0} gives 2 - 0 + 2 = 4, so the change is refused.
        return base::utf16Length(f.text()) - r.length + base::utf16Length(s) <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        calls.push_back("shouldReturn");
        return allowReturn;
    }
};

class TextFieldTest : public uitest::ScreenTest {
public:
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(20, 100, 300, 40));
    std::shared_ptr<TextFieldTestDelegate> delegate = std::make_shared<TextFieldTestDelegate>();
    Log events;

    void SetUp() override
    {
        ScreenTest::SetUp();
        auto root = std::make_shared<ViewController>();
        setRoot(root);
        root->view()->addSubview(field);
        field->setDelegate(delegate);
        // The text is read when the event fires, so "changed:" entries show the text after the
        // change has been applied.
        field->addTarget([this](Control&) { events.push_back("began"); }, ControlEventEditingDidBegin);
        field->addTarget([this](Control&) { events.push_back("changed:" + field->text()); },
                         ControlEventEditingChanged);
        field->addTarget([this](Control&) { events.push_back("ended"); }, ControlEventEditingDidEnd);
        host->settle();
    }
};

TEST_F(TextFieldTest, RangesAroundAnEmojiCountUtf16Units)
{
    field->becomeFirstResponder();
    host->typeText("a😀b");
    EXPECT_EQ(field->text(), "a😀b");
    // "a", then the emoji's two units, then "b" make 4 units, so the caret sits at the end, at 4.
    EXPECT_EQ(field->selectedRange(), (TextRange{4, 0}));
    // Each backspace deletes what is before the caret: "b" at {3,1}, then both halves of the emoji
    // at {1,2}, then "a" at {0,1}.
    host->typeText("\b\b\b");
    EXPECT_EQ(field->text(), "");
    using Change = std::pair<TextRange, std::string>;
    // The first entry shows that typeText hands the whole string to the delegate as one insertion
    // at {0,0}.
    EXPECT_EQ(delegate->changes,
              (std::vector<Change>{
                  {{0, 0}, "a😀b"},
                  {{3, 1}, ""},
                  {{1, 2}, ""}, // the pair goes whole
                  {{0, 1}, ""},
              }));
    // a caret put inside the pair moves to its start; typing there keeps the pair whole
    field->setText("x😀");
    // Location 2 lies between the emoji's two halves, so the field moves it back to 1.
    field->setSelectedRange({2, 0});
    EXPECT_EQ(field->selectedRange(), (TextRange{1, 0}));
    delegate->changes.clear();
    host->typeText("y");
    EXPECT_EQ(field->text(), "xy😀");
    EXPECT_EQ(delegate->changes, (std::vector<Change>{{{1, 0}, "y"}}));
}

TEST_F(TextFieldTest, RefusedChangesLeaveTheTextAsItWas)
{
    delegate->maxLength = 3;
    field->becomeFirstResponder();
    host->typeText("ab");
    host->typeText("😀"); // would be 4 units
    host->typeText("c");
    EXPECT_EQ(field->text(), "abc");
    // The refused emoji sends no change event, and "began" also fires when editing starts from
    // code.
    EXPECT_EQ(events, (Log{"began", "changed:ab", "changed:abc"}));
    // setting the text from code asks nobody and sends nothing
    field->setText("自动填入的号码");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TextFieldTest, TapBeginsEditingWhenTheDelegateAgrees)
{
    int notices = 0;
    base::NotificationCenter::defaultCenter().addObserver(kTextFieldTextDidBeginEditingNotification,
                                                          [&](const base::Notification& n) {
                                                              EXPECT_EQ(n.object, field);
                                                              ++notices;
                                                          });
    delegate->allowBegin = false;
    // With the begin refused, the field does not edit and the keyboard stays hidden.
    host->tap(centerOf(*field));
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    delegate->allowBegin = true;
    host->tap(centerOf(*field));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    // Both taps ask first; didBegin is called only after the second, accepted begin.
    EXPECT_EQ(delegate->calls, (Log{"shouldBegin", "shouldBegin", "didBegin"}));
    EXPECT_EQ(events, Log{"began"});
    EXPECT_EQ(notices, 1);
    // a refused end keeps editing; a forced one does not ask
    delegate->allowEnd = false;
    // resignFirstResponder reports the refusal by returning false.
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());
    // The forced end skips shouldEnd but still sends didEnd and the ended event.
    EXPECT_TRUE(endEditing(*window(), true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    EXPECT_EQ(events.back(), "ended");
}

TEST_F(TextFieldTest, ReturnKeyEndsEditingOnlyWhenSomethingListens)
{
    field->setReturnKeyType(ReturnKeyType::Done);
    field->becomeFirstResponder();
    // The field has no target for ControlEventEditingDidEndOnExit yet, so Return leaves it
    // editing.
    host->typeText("\n");
    EXPECT_TRUE(field->isEditing()) << "no one listens for the end on exit";
    int exits = 0;
    field->addTarget([&](Control&) { ++exits; }, ControlEventEditingDidEndOnExit);
    // Even with a listener, a refused shouldReturn sends no exit event.
    delegate->allowReturn = false;
    host->typeText("\n");
    EXPECT_EQ(exits, 0);
    delegate->allowReturn = true;
    host->typeText("\n");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "") << "the return key types nothing";

    // a number pad has no return key
    field->setKeyboardType(KeyboardType::NumberPad);
    field->becomeFirstResponder();
    // Calls are cleared after becoming first responder, so the shouldBegin from that step is not
    // counted.
    delegate->calls.clear();
    host->typeText("138\n");
    EXPECT_EQ(field->text(), "138");
    EXPECT_TRUE(field->isEditing());
    // Return on a number pad is neither typed nor passed to shouldReturn.
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(TextFieldTest, ClearButtonAndSecureEntry)
{
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setSecureTextEntry(true);
    field->becomeFirstResponder();
    host->typeText("pa😀");
    // One bullet appears per character, not per UTF-16 unit. The emoji gives one bullet, not two.
    EXPECT_EQ(field->displayedText(), "•••");
    host->settle();
    ASSERT_TRUE(field->isClearButtonShown());
    Rect clear = field->clearButtonRectForBounds(field->bounds());
    // The clear button rect is in field coordinates, and the tap needs the converted point.
    Rect onScreen = field->convertRectTo(clear, nullptr);
    host->tap({onScreen.midX(), onScreen.midY()});
    EXPECT_EQ(field->text(), "");
    // Clearing sends a change event with the empty text but keeps editing.
    EXPECT_EQ(events.back(), "changed:");
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(field->isClearButtonShown());
}

TEST_F(TextFieldTest, LeftViewPushesTheTextAndCaret)
{
    auto pad = std::make_shared<View>(Rect(0, 0, 12, 40));
    field->setLeftView(pad);
    field->setLeftViewMode(TextFieldViewMode::Always);
    field->setPlaceholder("请输入手机号");
    field->setPlaceholderColor(Color::rgb(0x999999));
    host->settle();
    EXPECT_EQ(pad->superview(), field);
    // The 12-point-wide left view shifts the text rect to start at x = 12.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), 12);
    field->becomeFirstResponder();
    EXPECT_EQ(field->caretRect().x(), 12);
    host->typeText("ab");
    // fixed metrics: half the font size per Latin character
    EXPECT_EQ(field->caretRect().x(), 12 + 2 * 8.5);
}

} // namespace
