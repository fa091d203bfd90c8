// The small button kinds: where they put picture and title, and the edge line.
#include "tests/controls/ControlsTest.h"

#include "app/controls/VQNavButton.h"
#include "platform/ui/Renderer.h"
#include "tests/support/Pictures.h"

namespace {

using controlstest::ControlsTest;

// Asks the button where it would put its picture, going through its content rect from its bounds,
// with no drawing.
ui::Rect imageRect(const ui::Button& button)
{
    return button.imageRectForContentRect(button.contentRectForBounds(button.bounds()));
}

ui::Rect titleRect(const ui::Button& button)
{
    return button.titleRectForContentRect(button.contentRectForBounds(button.bounds()));
}

// Tight tolerances, because these rects come from plain arithmetic.
void expectRect(const ui::Rect& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.minX(), x, 1e-9);
    EXPECT_NEAR(r.minY(), y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST_F(ControlsTest, ButtonKindsPlaceTheirPictureAndTitle)
{
    auto nav = std::make_shared<VQNavButton>();
    nav->setFrame(ui::Rect(0, 0, 44, 44));
    // A 21-point picture centred in 44 points starts at (44 - 21) / 2 = 11.5 on both axes.
    expectRect(imageRect(*nav), 11.5, 11.5, 21, 21);

    auto more = std::make_shared<VQMoreButton>();
    more->setFrame(ui::Rect(0, 0, 100, 40));
    // The picture sits at the left, centred: (40 - 23) / 2 = 8.5. The title starts at 32 and takes
    // the remaining 100 - 32 = 68 points.
    expectRect(imageRect(*more), 0, 8.5, 23, 23);
    expectRect(titleRect(*more), 32, 0, 68, 40);

    auto definition = std::make_shared<DefinitionButton>(ui::Rect(0, 0, 80, 30));
    expectRect(titleRect(*definition), 10, 0, 50, 30);
    // The picture follows the title at 60 and is centred: (30 - 6.4) / 2 = 11.8.
    expectRect(imageRect(*definition), 60, 11.8, 8, 6.4);
    EXPECT_EQ(definition->titleColorForState(ui::ControlStateNormal), ui::Color::rgba255(22, 126, 255));
    EXPECT_DOUBLE_EQ(definition->cornerRadius(), 5);

    // the submit button of a navigation bar is a plain button without a title
    auto submit = NavRightButton::make();
    // typeid of the dereferenced pointer gives the dynamic type, so a subclass would fail this
    // check.
    EXPECT_EQ(typeid(*submit), typeid(ui::Button));
    EXPECT_EQ(submit->frame(), ui::Rect(0, 0, 40, 25));
    EXPECT_FALSE(submit->titleForState(ui::ControlStateNormal).has_value());
    EXPECT_EQ(submit->titleLabel()->font().pointSize(), 15);
}

TEST_F(ControlsTest, NavButtonDrawsItsRightEdgeLine)
{
    auto nav = std::make_shared<VQNavButton>();
    nav->setFrame(ui::Rect(0, 0, 44, 44));
    nav->setBackgroundColor(ui::Color::black());
    auto plain = ui::Renderer::renderToImage(*nav, 2);
    nav->setShowRightLine(true);
    auto lined = ui::Renderer::renderToImage(*nav, 2);
    ASSERT_TRUE(plain && lined);
    // a 0.5-point light grey line from 43.25 to 43.75 points: pixel columns 86 and 87
    for (int y : {2, 44, 86}) {
        // Without the line, both columns must have a red value of zero, so any red in the lined
        // render comes from the line.
        EXPECT_EQ(testsupport::rgbAt(*plain, 86, y).r + testsupport::rgbAt(*plain, 87, y).r, 0);
        EXPECT_GT(testsupport::rgbAt(*lined, 86, y).r + testsupport::rgbAt(*lined, 87, y).r, 120);
        // Column 80 (40 points) stays black, so the line appears only at the edge.
        EXPECT_EQ(testsupport::rgbAt(*lined, 80, y).r, 0);
    }
}

} // namespace
