/*
 * Builds a column channel's header block in code. The account strip's frame covers the whole
 * block, and a grey full-width bar pinned to the block's bottom by constraints overlaps it. The
 * bar carries a title followed by an arrow image. A tap on the bar is passed to the strip's
 * buttonTapAction through a weak pointer, so the bar never keeps the strip alive. Two half-point
 * lines sit on the bar's top and bottom edges.
 */
#include "app/home/OVHomeWeMediaView.h"

#include <cfloat>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVHorizontalView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kAllColumns = "查看全部栏目";

// A grey line with no size of its own; configSubViewLayout gives it width and height.
std::shared_ptr<ui::View> separator()
{
    auto line = std::make_shared<ui::View>();
    line->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    return line;
}

} // namespace

OVHomeWeMediaView::OVHomeWeMediaView(const ui::Rect& frame, std::weak_ptr<OVHorizontalViewDelegate> delegate)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    // the strip fills the block from its top left corner, whatever the block's origin
    horizontalView = std::make_shared<OVHorizontalView>(ui::Rect(0, 0, frame.width(), frame.height()));
    horizontalView->setControllerDelegate(std::move(delegate));
    addSubview(horizontalView);

    const bool large = FeedCellParts::isLarge();
    button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::rgba255(245, 245, 245));
    const ui::Color blue = ui::Color::rgba255(89, 140, 203);
    const ui::Font font = GeneralUtils::getSystemFontWith(large ? 16 : 14, false);
    // Title, colour and arrow are set alike for normal and highlighted, so a press does not change
    // the bar's look.
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        button->setTitle(kAllColumns, state);
        button->setTitleColor(blue, state);
        button->setImage(ui::Image::named("Live_arrowIcon"), state);
    }
    button->titleLabel()->setFont(font);
    // The title is measured at unbounded width with the font size the label uses, so the arrow can
    // be moved past the text's real width.
    const double textWidth = GeneralUtils::getTextSizeWithFont(font, FLT_MAX, large ? 16 : 14, kAllColumns).width;
    // the arrow after the title, 1 point apart
    button->setTitleEdgeInsets(ui::EdgeInsets{0, -16, 0, 16});
    // For example, a 84-point title moves the image right by 85 points with a -85 right inset,
    // leaving it 1 point after the text.
    button->setImageEdgeInsets(ui::EdgeInsets{0, textWidth + 1, 0, -(textWidth + 1)});
    std::weak_ptr<OVHorizontalView> strip = horizontalView;
    button->addTarget(
        [strip](ui::Control&) {
            if (auto s = strip.lock())
                s->buttonTapAction();
        },
        ui::ControlEventTouchUpInside);
    addSubview(button);

    lineView = separator();
    addSubview(lineView);
    bottomLineView = separator();
    addSubview(bottomLineView);

    configSubViewLayout();
}

// Pins the bar and both lines to the block, so it must run after they are added as subviews, as
// the constructor does; the bar's height comes from the layout key.
void OVHomeWeMediaView::configSubViewLayout()
{
    button->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(FeedCellParts::key("Home_new_toast"));
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(button->topAnchor());
        make.height.equalTo(0.5);
    });
    bottomLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        // The bottom line's bottom matches the bar's bottom, which is also the block's bottom.
        make.bottom.equalTo(button->bottomAnchor());
        make.height.equalTo(0.5);
    });
}
