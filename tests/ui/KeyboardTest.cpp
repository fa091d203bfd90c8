/*
 * Checks the keyboard's notifications and drawn keys on a 375x667 screen, as the expected frames
 * show. SetUp puts two text fields under a root controller and records every keyboard notification
 * into notices in the order it was posted. The tests drive focus by taps, responder calls and
 * endEditingEverywhere. They compare names, begin and end frames, duration and curve, and read
 * back window hit-testing and typed text. wait lets the 0.25 s show and hide animations finish
 * before the did-show and did-hide notices are checked.
 */
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <functional>
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

// One posted notification, with the values the Keyboard accessors read from it.
struct Notice {
    std::string name;
    Rect begin, end;
    double duration;
    int curve;
};

class KeyboardTest : public uitest::ScreenTest {
public:
    std::vector<Notice> notices;
    std::shared_ptr<TextField> first = std::make_shared<TextField>(Rect(20, 100, 300, 40));
    std::shared_ptr<TextField> second = std::make_shared<TextField>(Rect(20, 160, 300, 40));

    void SetUp() override
    {
        ScreenTest::SetUp();
        auto root = std::make_shared<ViewController>();
        setRoot(root);
        root->view()->addSubview(first);
        root->view()->addSubview(second);
        // The same observer is added for all five names, so one list holds the exact posting order
        // across show, hide and frame changes.
        for (const char* name :
             {kKeyboardWillShowNotification, kKeyboardDidShowNotification, kKeyboardWillHideNotification,
              kKeyboardDidHideNotification, kKeyboardWillChangeFrameNotification}) {
            base::NotificationCenter::defaultCenter().addObserver(name, [this](const base::Notification& n) {
                notices.push_back({n.name, Keyboard::frameBegin(n), Keyboard::frameEnd(n),
                                   Keyboard::animationDuration(n), Keyboard::animationCurve(n)});
            });
        }
    }
    // Gives only the names, in posting order, so whole sequences can be compared in one assertion.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& n : notices)
            out.push_back(n.name);
        return out;
    }
};

TEST_F(KeyboardTest, ShowAndHideCarryFramesDurationAndCurve)
{
    host->tap(centerOf(*first));
    // A tap posts will-show and will-change-frame at once; did-show comes only after the
    // animation.
    ASSERT_EQ(names(), (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardWillChangeFrameNotification}));
    // The keyboard is 216 high, so when shown it sits at y = 667 - 216 = 451, and when hidden it
    // sits just below the screen at y = 667.
    const Rect on(0, 667 - 216, 375, 216), off(0, 667, 375, 216);
    EXPECT_EQ(notices[0].begin, off);
    EXPECT_EQ(notices[0].end, on);
    EXPECT_DOUBLE_EQ(notices[0].duration, 0.25);
    EXPECT_EQ(notices[0].curve, 7);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // Waiting for the 0.25 s duration lets did-show arrive, and it is the last notice.
    wait(0.25);
    EXPECT_EQ(notices.back().name, kKeyboardDidShowNotification);
    EXPECT_EQ(notices.back().end, on);

    notices.clear();
    endEditingEverywhere();
    EXPECT_EQ(names(), (std::vector<std::string>{kKeyboardWillHideNotification, kKeyboardWillChangeFrameNotification}));
    // Hiding mirrors showing: the frame goes from on screen to off screen.
    EXPECT_EQ(notices[0].begin, on);
    EXPECT_EQ(notices[0].end, off);
    wait(0.25);
    EXPECT_EQ(notices.back().name, kKeyboardDidHideNotification);
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(KeyboardTest, MovingBetweenFieldsKeepsItUp)
{
    first->becomeFirstResponder();
    wait(1);
    notices.clear();
    // The type is set before the tap, so the traits read after the focus moves report the number
    // pad.
    second->setKeyboardType(KeyboardType::NumberPad);
    host->tap(centerOf(*second));
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    // the new input tells of itself; the keyboard neither hides nor moves
    EXPECT_EQ(names(), std::vector<std::string>{kKeyboardWillShowNotification});
    EXPECT_EQ(notices[0].begin, notices[0].end);
    EXPECT_EQ(Keyboard::shared().traits().keyboardType, KeyboardType::NumberPad);
}

TEST_F(KeyboardTest, TakesItsOwnWindowAboveTheApp)
{
    first->becomeFirstResponder();
    auto kb = Keyboard::shared().window();
    ASSERT_TRUE(kb);
    // The window takes the shown frame, 451 = 667 - 216, the same as in the first test.
    EXPECT_EQ(kb->frame(), Rect(0, 451, 375, 216));
    EXPECT_EQ(Screen::main().windowAt({100, 500}), kb) << "the keys take the touches over the screen";
    EXPECT_EQ(Screen::main().windowAt({100, 300}), window());
    first->resignFirstResponder();
    // After the hide animation, a touch at y = 500 reaches the app's window again.
    wait(1);
    EXPECT_EQ(Screen::main().windowAt({100, 500}), window());
}

TEST_F(KeyboardTest, HeightChangesAndRotationMoveIt)
{
    first->becomeFirstResponder();
    wait(1);
    notices.clear();
    Keyboard::shared().setHeight(253);
    // Checking the size first guards the read of notices[1].
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[1].name, kKeyboardWillChangeFrameNotification);
    // With a height of 253 the frame ends at y = 667 - 253 = 414.
    EXPECT_EQ(notices[1].end, Rect(0, 667 - 253, 375, 253));
    // The height is reset before rotating, so the landscape check sees the landscape height of 162
    // and not 253.
    Keyboard::shared().resetHeight();
    notices.clear();
    Orientation::shared().setStatusBarOrientation(InterfaceOrientation::LandscapeRight);
    ASSERT_GE(notices.size(), 2u);
    // In landscape the screen is 667 wide and 375 high, so y = 375 - 162 = 213.
    EXPECT_EQ(notices[1].end, Rect(0, 375 - 162, 667, 162));
}

TEST_F(KeyboardTest, FirstResponderRemovedFromTheScreenTakesTheKeyboardDown)
{
    first->becomeFirstResponder();
    wait(1);
    notices.clear();
    // Taking the editing field off the screen ends editing, and will-hide is posted first.
    first->removeFromSuperview();
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(names().front(), kKeyboardWillHideNotification);
}

} // namespace

// The drawn keys type into the focused field as the host's keyboard does: letters (a
// capital after shift), digits from the "123" side, the space, delete and the return key.
TEST_F(KeyboardTest, DrawnKeysTypeIntoTheFocusedField)
{
    int returns = 0;
    // Counts calls to textFieldShouldReturn and returns false from each one.
    struct Returns : TextFieldDelegate {
        int* count;
        bool textFieldShouldReturn(TextField&) override
        {
            ++*count;
            return false;
        }
    };
    auto delegate = std::make_shared<Returns>();
    // Points at the local counter, which lives as long as the test body.
    delegate->count = &returns;
    first->setDelegate(delegate);
    first->setReturnKeyType(ReturnKeyType::Send);
    host->tap(centerOf(*first));
    // Finds a drawn key's frame by its label and taps its centre. A failed ASSERT returns only
    // from the lambda, so later presses still run.
    auto press = [&](const std::string& label) {
        auto frame = Keyboard::shared().keyFrame(label);
        ASSERT_TRUE(frame) << label;
        host->tap(Point(frame->midX(), frame->midY()));
    };
    for (const char* label : {"⇧", "H", "I", "空格", "123", "4", "2", "ABC", "Q", "⌫"})
        press(label);
    EXPECT_EQ(first->text(), "Hi 42");
    EXPECT_TRUE(first->isFirstResponder());
    // The return key, set up for ReturnKeyType::Send, calls the delegate exactly once.
    press("发送");
    EXPECT_EQ(returns, 1);
    // No "0" key means the digit layer is not showing.
    EXPECT_FALSE(Keyboard::shared().keyFrame("0")); // the letters again
}

// A focus that moves on puts the drawn keyboard back on its letters, unshifted, whichever
// layer the last input left it on and however the focus got there: the next field is typed
// with letters (an account name typed after a number got digits in its place).
TEST_F(KeyboardTest, EachInputStartsOnTheLetters)
{
    // This is the root controller's view that SetUp added both fields to.
    auto root = first->superview();
    auto notes = std::make_shared<TextView>(Rect(20, 220, 300, 80));
    root->addSubview(notes);
    auto press = [&](const std::string& label) {
        auto frame = Keyboard::shared().keyFrame(label);
        ASSERT_TRUE(frame) << label;
        host->tap(Point(frame->midX(), frame->midY()));
    };
    struct Case {
        const char* name;
        std::vector<std::string> left; // keys pressed in the first field
        std::function<void()> moveOn;
        std::string typed; // by the "Q" key in the next input
    };
    // Each case leaves the keyboard on another layer or shifted, then moves the focus in a
    // different way. A lowercase "q" in the next input shows both the letter layer and no shift.
    const std::vector<Case> cases = {
        {"digits, to the next field by a tap", {"123"}, [&] { host->tap(centerOf(*second)); }, "q"},
        {"digits, to the next field in code", {"123"}, [&] { second->becomeFirstResponder(); }, "q"},
        {"shift, to the next field", {"⇧"}, [&] { host->tap(centerOf(*second)); }, "q"},
        {"digits and shift, to a text view", {"⇧", "123"}, [&] { host->tap(centerOf(*notes)); }, "q"},
        {"digits, the keyboard down and up on the same field",
         {"123"},
         [&] {
             endEditingEverywhere();
             wait(0.25);
             host->tap(centerOf(*first));
         },
         "q"},
        {"digits, through a number pad",
         {"123"},
         [&] {
             second->setKeyboardType(KeyboardType::NumberPad);
             host->tap(centerOf(*second));
             second->setKeyboardType(KeyboardType::Default);
             host->tap(centerOf(*first));
         },
         "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the same way: the keyboard is taken down, the hide animation is waited
        // out, all three inputs are emptied and the first field is focused.
        endEditingEverywhere();
        wait(0.25);
        first->setText("");
        second->setText("");
        notes->setText("");
        host->tap(centerOf(*first));
        for (const auto& key : c.left)
            press(key);
        c.moveOn();
        EXPECT_TRUE(Keyboard::shared().keyFrame("Q")) << "the letters";
        EXPECT_TRUE(Keyboard::shared().keyFrame("123"));
        // The letter layer shows Q and "123" but no "ABC", which appears only on the digit layer.
        EXPECT_FALSE(Keyboard::shared().keyFrame("ABC"));
        press("Q");
        auto focused = std::dynamic_pointer_cast<TextField>(Responder::currentFirstResponder());
        // The text view is not a TextField, so the cast yields null when it has focus and its own
        // text is read instead.
        const std::string text = focused ? focused->text() : notes->text();
        EXPECT_EQ(text, c.typed);
    }
}
