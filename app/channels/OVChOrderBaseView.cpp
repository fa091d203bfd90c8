/*
 * Implements what the channel order views share: lazily built title-row subviews, the own channel
 * grid, and a long-press drag that reorders that grid through a floating copy of the pressed tile.
 * longPressAction runs pick-up, moves and put-down; m_pickedUp marks a live drag, and m_fromTag
 * holds the slot the dragged channel now occupies until the fade after the fly-back ends.
 * Subclasses supply layout and the hooks called at each stage, and must build the grid through
 * makeOrderGrid before any method that reads m_orderContainerView, such as setEditMode or
 * placeTitleRowAndGrid.
 */
#include "app/channels/OVChOrderBaseView.h"

#include "app/channels/ChannelMetrics.h"
#include "app/foundation/StringFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace {

// Duration of both the flight back to the slot and the fade that follows it.
constexpr double kFlightSeconds = 0.25;
// The dragged copy stays slightly see-through, so the grid under it shows.
constexpr double kDraggedAlpha = 0.85;

// Row labels are left-aligned on a clear background; callers set each frame from the measured
// text.
std::shared_ptr<ui::Label> makeRowLabel(const std::string& text, double fontSize, const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

} // namespace

OVChOrderBaseView::OVChOrderBaseView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    setMultipleTouchEnabled(false);
}

OVChOrderBaseView::~OVChOrderBaseView() = default;

std::shared_ptr<ui::Label> OVChOrderBaseView::orderTitleLabel()
{
    // Built once, on the first call; later calls return the same label, so its frame reflects the
    // metrics at that time.
    if (!m_orderTitleLabel) {
        const ChMetrics& m = chMetrics();
        m_orderTitleLabel = makeRowLabel("我的频道", m.labelTitleFont, ui::Color::rgba255(138, 138, 138));
        const ui::Size size = StringFormat::sizeWithStringFont("我的频道", ui::Font::system(m.labelTitleFont));
        // Sized to the text measured in the same font, so the label neither clips nor pads.
        m_orderTitleLabel->setFrame(ui::Rect(ui::Point{m.titleX, m.titleY}, size));
    }
    return m_orderTitleLabel;
}

std::shared_ptr<ui::Label> OVChOrderBaseView::promptLabel()
{
    if (!m_promptLabel) {
        const ChMetrics& m = chMetrics();
        m_promptLabel = makeRowLabel("点击进入频道", m.promptFont, ui::Color::rgba255(202, 202, 202));
        const ui::Size size = StringFormat::sizeWithStringFont("点击进入频道", ui::Font::system(m.promptFont));
        // The y offset lowers the prompt by the difference of the two font sizes: a title font of
        // 16 and a prompt of 12 put it 4 points below titleY.
        m_promptLabel->setFrame(ui::Rect(ui::Point{m.promptX, m.titleY + m.labelTitleFont - m.promptFont}, size));
    }
    return m_promptLabel;
}

std::shared_ptr<ui::Button> OVChOrderBaseView::editButton()
{
    if (!m_editButton) {
        const ChMetrics& m = chMetrics();
        const ui::Font font = ui::Font::system(m.editFont);
        const ui::Size text = StringFormat::sizeWithStringFont("编辑", font);
        // The button is the text size plus editExtra in each dimension, so its hit area is larger
        // than the text.
        const double width = text.width + m.editExtra;
        const double height = text.height + m.editExtra;
        m_editButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // Right-aligned editMargin from the right edge, using the view's width at the first call;
        // placeTitleRowAndGrid later sets its y.
        m_editButton->setFrame(ui::Rect(frame().width() - m.editMargin - width, 0, width, height));
        m_editButton->setBackgroundColor(ui::Color::clear());
        m_editButton->setTitle("编辑", ui::ControlStateNormal);
        m_editButton->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateNormal);
        m_editButton->titleLabel()->setFont(font);
        m_editButton->setTitleEdgeInsets(ui::EdgeInsets{m.editInset, m.editInset, m.editInset, m.editInset});
        m_editButton->addTarget(
            [](ui::Control& button) {
                // The action walks up the superview chain to the nearest order view, so it works
                // at any depth below one and does nothing outside one.
                for (ui::View* v = button.superviewPtr(); v; v = v->superviewPtr())
                    if (auto* view = dynamic_cast<OVChOrderBaseView*>(v)) {
                        view->editAction();
                        return;
                    }
            },
            ui::ControlEventTouchUpInside);
    }
    return m_editButton;
}

std::shared_ptr<ui::View> OVChOrderBaseView::lineView()
{
    if (!m_lineView) {
        const ChMetrics& m = chMetrics();
        m_lineView = std::make_shared<ui::View>(
            ui::Rect(0, orderTitleLabel()->frame().maxY() + m.separatorGap, bounds().width(), 0.5));
        m_lineView->setBackgroundColor(ui::Color::rgba255(204, 204, 204));
    }
    return m_lineView;
}

std::shared_ptr<OVChItemIView> OVChOrderBaseView::tempItemView()
{
    if (!m_tempItemView) {
        const ChMetrics& m = chMetrics();
        // Starts hidden at dragSize; a pick-up shows it and the end of a put-down removes it.
        m_tempItemView = std::make_shared<OVChItemIView>(ui::Rect(ui::Point{0, 0}, m.dragSize));
        m_tempItemView->bgView()->setCornerRadius(m.dragRadius);
        m_tempItemView->setHidden(true);
    }
    return m_tempItemView;
}

std::shared_ptr<ui::LongPressGestureRecognizer> OVChOrderBaseView::longPress()
{
    if (!m_longPress) {
        // The action finds its order view through the recogniser's view, so it does nothing until
        // the recogniser is attached to one.
        m_longPress = std::make_shared<ui::LongPressGestureRecognizer>([](ui::GestureRecognizer& recognizer) {
            if (auto* view = dynamic_cast<OVChOrderBaseView*>(recognizer.view()))
                view->longPressAction(recognizer);
        });
    }
    return m_longPress;
}

void OVChOrderBaseView::makeOrderGrid(const OVChContainerView::ChannelRows& rows, bool isNews)
{
    const ChMetrics& m = chMetrics();
    // The y is chosen by screen class (56, 42.5 or 30) and the width is 3W + 4g;
    // placeTitleRowAndGrid later replaces this frame.
    const ui::Rect frame(
        0, m.screenClass == ChScreenClass::Large ? 56 : (m.screenClass == ChScreenClass::Medium ? 42.5 : 30),
        3 * m.W + 4 * m.g, gridHeight(rows.size()));
    m_orderContainerView = OVChContainerView::initWithFrame(frame, rows, isNews);
    m_orderContainerView->containerDelegate =
        std::static_pointer_cast<OVChContainerViewDelegate>(self<OVChOrderBaseView>());
    m_orderContainerView->setTag(100);
    m_orderContainerView->setChannelType(0);
}

void OVChOrderBaseView::placeTitleRowAndGrid()
{
    const ChMetrics& m = chMetrics();
    auto button = editButton();
    // Only the button's y changes: its centre goes 2 points below the title's centre, keeping the
    // x set at creation.
    button->setCenter(ui::Point{button->center().x, orderTitleLabel()->center().y + 2});
    const double width = bounds().width();
    // Inset gridInset on both sides, placed gridTop below the separator, with a height from the
    // grid's current tile count.
    m_orderContainerView->setFrame(ui::Rect(m.gridInset, lineView()->frame().maxY() + m.gridTop,
                                            width - 2 * m.gridInset,
                                            gridHeight(m_orderContainerView->itemsArray.size())));
}

const std::vector<std::shared_ptr<OVChItemIView>>& OVChOrderBaseView::currentordertedSortedSubViewsOfChannelOrderView()
    const
{
    // Returns a reference to the grid's own array, not a copy.
    return m_orderContainerView->itemsArray;
}

void OVChOrderBaseView::setEditMode(bool isEdit)
{
    // Keeps the button title, the prompt text and the grid's edit state in step.
    m_isEdit = isEdit;
    editButton()->setTitle(isEdit ? "完成" : "编辑", ui::ControlStateNormal);
    promptLabel()->setText(isEdit ? "长按拖动排序" : "点击进入频道");
    m_orderContainerView->setIsEdit(isEdit);
}

void OVChOrderBaseView::editAction()
{
    // The hook runs after the new mode is applied, so it sees the updated m_isEdit.
    setEditMode(!m_isEdit);
    editModeDidChange(m_isEdit);
}

void OVChOrderBaseView::longPressAction(ui::GestureRecognizer& recognizer)
{
    // The point is in this view's coordinates; the grid methods convert it into the grid's own.
    const ui::Point point = recognizer.locationInView(this);
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        // The begin hook fires even when no tile is under the finger.
        longPressDidBegin();
        longPressActionForItemViewByPoint(point);
        break;
    case ui::GestureRecognizerState::Changed:
        tempItemView()->setCenter(point);
        moveItemViesInContainViewByPoint(point);
        break;
    case ui::GestureRecognizerState::Ended:
        // The end hook fires on every release, but only a press that picked a tile up is put down
        // and reported as a move.
        longPressDidEnd();
        if (!m_pickedUp)
            return;
        putDown();
        longPressDidMove();
        break;
    case ui::GestureRecognizerState::Cancelled:
    case ui::GestureRecognizerState::Failed:
        longPressDidEnd();
        // a press the platform takes away still puts the tile down where it stands
        if (m_pickedUp)
            putDown();
        break;
    default: break;
    }
}

void OVChOrderBaseView::longPressActionForItemViewByPoint(ui::Point point)
{
    // a tile still settling from the last drag is not picked up again
    if (m_fromTag != 0)
        return;
    auto grid = m_orderContainerView;
    // The grid returns the tag of the tile under the point, with 0 meaning none.
    const int64_t index = grid->touchCurrentItemViewInContainerViewForPoint(grid->convertPointFrom(point, this));
    if (index == 0)
        return;
    std::shared_ptr<OVChItemIView> pressed;
    // Tags are matched among the grid's subviews and only an OVChItemIView counts, so another
    // subview with the same tag is skipped.
    for (const auto& subview : grid->subviews())
        if (subview->tag() == index)
            if ((pressed = std::dynamic_pointer_cast<OVChItemIView>(subview)))
                break;
    if (!pressed)
        return;
    // Scrolling stays off for the whole drag; putDown turns it back on.
    setScrollEnabled(false);
    m_pickedUp = true;
    m_fromTag = index;
    // The real tile hides while its copy moves, leaving its slot looking empty; putDown shows it
    // again.
    pressed->setHidden(true);
    // Picking up a tile forces edit mode on.
    setEditMode(true);
    m_longPressItemView = pressed;

    const ChMetrics& m = chMetrics();
    auto temp = tempItemView();
    temp->setFrame(ui::Rect(ui::Point{0, 0}, m.dragSize));
    const ui::Point origin = grid->convertPointTo(pressed->frame().origin, this);
    // The copy is centred at the picked tile's origin plus dragOffset, converted to this view's
    // coordinates.
    temp->setCenter(ui::Point{origin.x + m.dragOffset.x, origin.y + m.dragOffset.y});
    temp->bgView()->setCornerRadius(m.dragRadius);
    // The copy takes the title as the tile already shows it, through setTitleString, which does
    // not cut it again.
    temp->setTitleString(pressed->titleLable()->text());
    // Edit first, then press: press moves the badge from the edit frame to the pressed frame.
    temp->setIsEdit(true);
    temp->setIsPress(true);
    temp->setHidden(false);
    temp->setAlpha(kDraggedAlpha);
    prepareDraggedTile(*temp);
    // Added last, so it floats above the grid.
    addSubview(temp);
}

void OVChOrderBaseView::moveItemViesInContainViewByPoint(ui::Point point)
{
    auto grid = m_orderContainerView;
    // Points outside the grid's frame are ignored; the frame and the point are both in this view's
    // coordinates.
    if (!grid->frame().contains(point))
        return;
    const int64_t index = grid->touchCurrentItemViewInContainerViewForPoint(grid->convertPointFrom(point, this));
    if (index == 0 || m_fromTag == 0 || !m_pickedUp)
        return;
    m_toTag = index;
    grid->moveItemViewsFromTag(m_fromTag, m_toTag);
    // After each move the dragged channel sits in the target slot, so the next move starts there:
    // dragging from 3 over 5 and then 4 moves 3 to 5, then 5 to 4.
    m_fromTag = m_toTag;
}

void OVChOrderBaseView::putDown()
{
    const ChMetrics& m = chMetrics();
    // The drag ends at once, but m_fromTag stays set until the fade finishes, which blocks a new
    // pick-up until then.
    m_pickedUp = false;
    setScrollEnabled(true);
    auto temp = tempItemView();
    temp->bgView()->setCornerRadius(m.releaseRadius);
    auto picked = m_longPressItemView;
    // The closures hold the view weakly, so a view freed mid-animation is not kept alive and its
    // state is not touched.
    std::weak_ptr<OVChOrderBaseView> weak = self<OVChOrderBaseView>();
    // Second stage: a fade from the copy back to the real tile, then removal of the copy and
    // clearing of m_fromTag.
    auto finish = [weak, picked, temp] {
        auto self = weak.lock();
        if (!self)
            return;
        ui::View::animate(
            kFlightSeconds,
            [&] {
                if (picked)
                    picked->setHidden(false);
                temp->setHidden(true);
            },
            [weak, temp](bool) {
                if (auto self = weak.lock()) {
                    temp->removeFromSuperview();
                    self->m_fromTag = 0;
                }
            });
    };
    if (temp->isHidden()) {
        // nothing flies back: the picked tile shows at once
        if (picked)
            picked->setHidden(false);
        m_fromTag = 0;
        return;
    }
    temp->setIsPress(false);
    const auto& frames = m_orderContainerView->framesArray;
    // framesArray is indexed by the tag in m_fromTag; a tag outside it sends the copy to an empty
    // rect at the grid's origin.
    const ui::Rect slot = m_fromTag < int64_t(frames.size()) ? frames[size_t(m_fromTag)] : ui::Rect();
    // The flight eases out to the slot, converted from grid to view coordinates, and its
    // completion starts the fade.
    ui::View::animate(
        kFlightSeconds, 0, ui::AnimationOptionCurveEaseOut,
        [&] { temp->setFrame(m_orderContainerView->convertRectTo(slot, this)); }, [finish](bool) { finish(); });
}
