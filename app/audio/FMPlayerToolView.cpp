/*
 * Builds the bar of three icon buttons under the player. initWithFrame constructs the view and
 * then calls build, which adds the hairline and the buttons and pins them. Each accessor creates
 * its view on the first call and returns the same one afterwards. That way build and the owner,
 * which reaches the bar through the FMPlayerTools accessors, share one instance of each button.
 */
#include "app/audio/FMPlayerToolView.h"

#include "app/audio/AudioSizes.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Selectable buttons reuse their highlighted image for the selected state, so download and
// favourite keep that look while selected. Share changes only while pressed.
std::shared_ptr<ui::Button> toolIconButton(const char* normal, const char* high, bool selectable)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(normal), ui::ControlStateNormal);
    button->setImage(ui::Image::named(high), ui::ControlStateHighlighted);
    if (selectable)
        button->setImage(ui::Image::named(high), ui::ControlStateSelected);
    return button;
}

} // namespace

FMPlayerToolView::FMPlayerToolView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::rgba255(245, 245, 245));
}

FMPlayerToolView::~FMPlayerToolView() = default;

// The views are added only through this factory, after construction. The shared_ptr it makes is
// also what barView's shared_from_this needs.
std::shared_ptr<FMPlayerToolView> FMPlayerToolView::initWithFrame(const ui::Rect& frame)
{
    auto bar = std::make_shared<FMPlayerToolView>(frame);
    bar->build();
    return bar;
}

// The gap is worked out again on every call; build reads it once and uses the same value on both
// sides.
double FMPlayerToolView::gap()
{
    return GeneralUtils::autoSaleUIWithValue(345, 0, false);
}

std::shared_ptr<ui::View> FMPlayerToolView::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<ui::View>();
        m_lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    }
    return m_lineView;
}

std::shared_ptr<ui::Button> FMPlayerToolView::downLoadButton()
{
    if (!m_downLoadButton)
        m_downLoadButton = toolIconButton("player_download_normal", "player_download_high", true);
    return m_downLoadButton;
}

std::shared_ptr<ui::Button> FMPlayerToolView::collectButton()
{
    if (!m_collectButton)
        m_collectButton = toolIconButton("player_collect_normal", "player_collect_high", true);
    return m_collectButton;
}

std::shared_ptr<ui::Button> FMPlayerToolView::shareButton()
{
    if (!m_shareButton)
        m_shareButton = toolIconButton("player_share_unclicked", "player_share_high", false);
    return m_shareButton;
}

std::shared_ptr<ui::View> FMPlayerToolView::barView()
{
    // Hands the bar itself back as a plain view. This works only while the bar is owned by a
    // shared_ptr, as initWithFrame makes it.
    return std::static_pointer_cast<ui::View>(shared_from_this());
}

void FMPlayerToolView::build()
{
    addSubview(lineView());
    addSubview(downLoadButton());
    addSubview(collectButton());
    addSubview(shareButton());
    const double width = OrvelLayoutSize::sizeForKey("player_tool_otherhg");
    const double height = OrvelLayoutSize::sizeForKey("player_tool_otherwd");
    const double space = gap();
    lineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        make.height.equalTo(AudioSizes::hairline());
    });
    // The favourite button is pinned to the bar's centre and the other two hang off its edges, so
    // all three stay symmetric at any bar width. Download's right edge sits gap() to its left and
    // share's left edge gap() to its right.
    collectButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.centerY.equalTo(*this);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    downLoadButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(*this);
        make.right.equalTo(collectButton()->leftAnchor()).offset(-space);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    shareButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(*this);
        make.left.equalTo(collectButton()->rightAnchor()).offset(space);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}
