/*
 * Lays out and runs the home channel editor's surface: the base view's own grid on top, then the
 * recommended title and prompt, a separator, the recommended grid, and, when that grid is nearly
 * empty, a notice and a separate more tile. Each subview getter builds its view once on first
 * call; initViews adds them all and resetSubViewsFrame then stacks them downward from the own
 * grid's bottom and sets the scroll content size. A tap on a movable tile updates both grids and
 * both lists, tells the delegate, and flies a temporary copy from the old slot to the new one in
 * two chained animations. m_isTapAnimation drops further taps until the last animation ends, and
 * every delegate call goes through tell.
 */
#include "app/channels/OVChannelOrderView.h"

#include <algorithm>

#include "app/channels/ChannelMetrics.h"
#include "app/foundation/StringFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace {

// The temporary copy's flight to its new slot, then the shorter swap in which the real tile
// appears and the copy hides.
constexpr double kTapFlightSeconds = 0.25;
constexpr double kTapSwapSeconds = 0.2;
// the no-recommendation label and the separate more tile under the recommended title
constexpr double kNoRecommendTop = 98;
// kMoreTileTop is the gap between the notice and the more tile; kBelowMoreTile is the space kept
// below the more tile in the content size; kRecommendGridTop is only the grid's first y, which
// resetSubViewsFrame replaces.
constexpr double kMoreTileTop = 40;
constexpr double kBelowMoreTile = 98;
constexpr double kRecommendGridTop = 48;

// Builds a left-aligned label on a clear background, sized exactly to its text in the given system
// font and placed at the origin; callers then move it to its place.
std::shared_ptr<ui::Label> orderRowLabel(const std::string& text, double fontSize, const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFrame(ui::Rect(ui::Point{0, 0}, StringFormat::sizeWithStringFont(text, ui::Font::system(fontSize))));
    return label;
}

} // namespace

// Only copies the two lists. The subviews are built later by initWithFrame, once make_shared has
// produced the owning pointer that the getters hand out as delegate through
// self<OVChannelOrderView>().
OVChannelOrderView::OVChannelOrderView(const ui::Rect& frame, const OVChannelInfoList& ordered,
                                       const OVChannelInfoList& unOrdered)
    : OVChOrderBaseView(frame)
    , orderedArray(ordered)
    , unOrderedArray(unOrdered)
{
}

OVChannelOrderView::~OVChannelOrderView() = default;

std::shared_ptr<OVChannelOrderView> OVChannelOrderView::initWithFrame(const ui::Rect& frame,
                                                                      const OVChannelInfoList& ordered,
                                                                      const OVChannelInfoList& unOrdered)
{
    auto view = std::make_shared<OVChannelOrderView>(frame, ordered, unOrdered);
    view->initViews();
    return view;
}

// Locks the weak delegate for the length of one call; when the delegate is gone, the notification
// is dropped without a trace.
template <class F> void OVChannelOrderView::tell(F&& call)
{
    if (auto delegate = orderDelegate.lock())
        call(*delegate);
}

// makeOrderGrid must run first, because resetSubViewsFrame at the end places everything else from
// the own grid's frame.
void OVChannelOrderView::initViews()
{
    makeOrderGrid(OVChContainerView::rows(orderedArray), false);
    addSubview(orderTitleLabel());
    addSubview(unOrderTitleLabel());
    addSubview(orderContainerView());
    addSubview(unOrderContainerView());
    addSubview(promptLabel());
    addSubview(recPromptLabel());
    addSubview(editButton());
    addSubview(noRecommendLabel());
    addSubview(moreItemView());
    addSubview(lineView());
    addSubview(lineViewRec());
    addGestureRecognizer(longPress());
    resetSubViewsFrame();
}

std::shared_ptr<ui::Label> OVChannelOrderView::unOrderTitleLabel()
{
    // The frame set here is only a first position; resetSubViewsFrame later moves the title under
    // the own grid.
    if (!m_unOrderTitleLabel) {
        const ChMetrics& m = chMetrics();
        m_unOrderTitleLabel = orderRowLabel("推荐频道", m.labelTitleFont, ui::Color::rgba255(138, 138, 138));
        m_unOrderTitleLabel->setFrame(ui::Rect(ui::Point{m.titleX, m.titleY}, m_unOrderTitleLabel->frame().size));
    }
    return m_unOrderTitleLabel;
}

std::shared_ptr<ui::Label> OVChannelOrderView::recPromptLabel()
{
    if (!m_recPromptLabel) {
        const ChMetrics& m = chMetrics();
        m_recPromptLabel = orderRowLabel("点击添加频道", m.promptFont, ui::Color::rgba255(202, 202, 202));
        // The prompt is lowered by the difference of the two font sizes so that the smaller text
        // sits low against the title's line. With a title font of 16 and a prompt font of 12, the
        // prompt starts 4 points below the title's top.
        m_recPromptLabel->setFrame(
            ui::Rect(ui::Point{m.promptX, m.titleY + m.labelTitleFont - m.promptFont}, m_recPromptLabel->frame().size));
    }
    return m_recPromptLabel;
}

std::shared_ptr<ui::View> OVChannelOrderView::lineViewRec()
{
    if (!m_lineViewRec) {
        const ChMetrics& m = chMetrics();
        // A full-width hairline, 0.5 points tall; resetSubViewsFrame later moves it under the
        // recommended title.
        m_lineViewRec = std::make_shared<ui::View>(
            ui::Rect(0, orderContainerView()->frame().maxY() + m.separatorGap, bounds().width(), 0.5));
        m_lineViewRec->setBackgroundColor(ui::Color::rgba255(204, 204, 204));
    }
    return m_lineViewRec;
}

std::shared_ptr<ui::Label> OVChannelOrderView::noRecommendLabel()
{
    if (!m_noRecommendLabel) {
        const ChMetrics& m = chMetrics();
        // Full width and hidden; resetSubViewsFrame shows it only when the recommended grid has
        // one tile or none.
        m_noRecommendLabel = std::make_shared<ui::Label>(ui::Rect(0, 0, bounds().width(), m.noRecommendHeight));
        m_noRecommendLabel->setBackgroundColor(ui::Color::clear());
        m_noRecommendLabel->setTextAlignment(ui::TextAlignment::Center);
        m_noRecommendLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
        m_noRecommendLabel->setFont(ui::Font::system(m.noRecommendFont));
        m_noRecommendLabel->setText("当前频道已添加完，再看看更多频道吧");
        m_noRecommendLabel->setHidden(true);
    }
    return m_noRecommendLabel;
}

std::shared_ptr<OVChItemIView> OVChannelOrderView::moreItemView()
{
    if (!m_moreItemView) {
        const ChMetrics& m = chMetrics();
        // Has the size of a grid tile, and this view is its item delegate, so a tap on it reaches
        // tapActionForChannelItemView.
        m_moreItemView = std::make_shared<OVChItemIView>(ui::Rect(0, 0, m.W, m.H));
        m_moreItemView->itemDelegate = std::static_pointer_cast<OVChItemIViewDelegate>(self<OVChannelOrderView>());
        m_moreItemView->setItemType(OVChItemIView::kMoreItem);
        m_moreItemView->setHidden(true);
    }
    return m_moreItemView;
}

std::shared_ptr<OVChContainerView> OVChannelOrderView::unOrderContainerView()
{
    if (!m_recommendContainerView) {
        const ChMetrics& m = chMetrics();
        // The grid is wide enough for three tiles and four gaps. containerView treats any
        // channelType other than 0 as the recommended grid.
        const ui::Rect frame(0, kRecommendGridTop, 3 * m.W + 4 * m.g, gridHeight(unOrderedArray.size()));
        m_recommendContainerView = OVChContainerView::initWithFrame(frame, OVChContainerView::rows(unOrderedArray));
        m_recommendContainerView->setChannelType(1);
        m_recommendContainerView->setTag(200);
        m_recommendContainerView->containerDelegate =
            std::static_pointer_cast<OVChContainerViewDelegate>(self<OVChannelOrderView>());
    }
    return m_recommendContainerView;
}

void OVChannelOrderView::reFreshSubViewsByOrdersArray(const OVChannelInfoList& ordered,
                                                      const OVChannelInfoList& unOrdered)
{
    // Both lists are replaced before either grid is rebuilt, and the grids are given types 0 and 1
    // again; a relayout follows.
    orderedArray = ordered;
    unOrderedArray = unOrdered;
    orderContainerView()->resetItemViewsbyChannelInfos(OVChContainerView::rows(orderedArray), 0);
    unOrderContainerView()->resetItemViewsbyChannelInfos(OVChContainerView::rows(unOrderedArray), 1);
    resetSubViewsFrame();
}

const std::vector<std::shared_ptr<OVChItemIView>>& OVChannelOrderView::
    currentunOrederedSortedSubViesOfChannelunOrderView()
{
    // A reference into the grid's own vector, which changes with every add, remove or rebuild.
    return unOrderContainerView()->itemsArray;
}

void OVChannelOrderView::resetSubViewsFrame()
{
    const ChMetrics& m = chMetrics();
    const double width = bounds().width();
    // Sets the own title row and grid first; every position below is derived from the own grid's
    // maxY.
    placeTitleRowAndGrid();
    auto own = orderContainerView();
    auto title = unOrderTitleLabel();
    title->setFrame(ui::Rect(ui::Point{m.titleX, own->frame().maxY() + m.recTitleGap}, title->frame().size));
    auto prompt = recPromptLabel();
    prompt->setFrame(
        ui::Rect(ui::Point{m.promptX, title->frame().y() + m.labelTitleFont - m.promptFont}, prompt->frame().size));
    auto line = lineViewRec();
    line->setFrame(ui::Rect(0, title->frame().maxY() + m.separatorGap, width, 0.5));

    auto rec = unOrderContainerView();
    const size_t k = rec->itemsArray.size();
    // With one tile or none in the recommended grid, the notice and the separate more tile are
    // shown instead. The grid is still framed below the separator with gridHeight(k).
    if (k <= 1) {
        auto label = noRecommendLabel();
        auto more = moreItemView();
        label->setHidden(false);
        more->setHidden(false);
        label->setFrame(
            ui::Rect(0, line->frame().maxY() + kNoRecommendTop, width - 2 * m.gridInset, m.noRecommendHeight));
        const ui::Rect screen = ui::Screen::main().bounds();
        // The tile is centred on the screen's shorter side, so a landscape-reported bounds still
        // gives the portrait width. For a 375×667 screen and W 80, x = (375−80)/2 = 147.5.
        const double shorter = screen.height() > screen.width() ? screen.width() : screen.height();
        more->setFrame(ui::Rect((shorter - m.W) / 2, label->frame().maxY() + kMoreTileTop, m.W, m.H));
    } else {
        noRecommendLabel()->setHidden(true);
        moreItemView()->setHidden(true);
    }
    rec->setFrame(ui::Rect(m.gridInset, line->frame().maxY() + m.gridTop, width - 2 * m.gridInset, gridHeight(k)));
    // The height below the separator. In the empty case it is the fixed stack; with
    // noRecommendHeight 20 and H 40, that gives 98+20+40+40+98 = 296. Otherwise it is the grid's
    // height with gridTop above and below it.
    const double below = k < 2 ? kNoRecommendTop + m.noRecommendHeight + kMoreTileTop + m.H + kBelowMoreTile
                               : m.gridTop + rec->frame().height() + m.gridTop;
    setContentSize(ui::Size{width, line->frame().maxY() + below});
}

void OVChannelOrderView::containerViewLayoutItemViews()
{
    // Re-frames the tiles inside each grid after tiles have been added or removed.
    orderContainerView()->reFrameItemViews();
    unOrderContainerView()->reFrameItemViews();
}

void OVChannelOrderView::editModeDidChange(bool isEdit)
{
    // This hook and the three long-press hooks below pass the base view's events on to the
    // delegate without change.
    tell([&](OVChannelOrderViewDelegate& d) { d.channelOrderViewChangeButtonOrderBeginOrFinish(*this, isEdit); });
}

void OVChannelOrderView::longPressDidBegin()
{
    tell([&](OVChannelOrderViewDelegate& d) { d.longPressBeginItemViewInChannelOrderView(*this); });
}

void OVChannelOrderView::longPressDidEnd()
{
    tell([&](OVChannelOrderViewDelegate& d) { d.longPressEndItemViewInChannelOrderView(*this); });
}

void OVChannelOrderView::longPressDidMove()
{
    tell([&](OVChannelOrderViewDelegate& d) { d.longPressMoveItemViewInChannelOrderView(*this); });
}

void OVChannelOrderView::tapActionForChannelItemView(OVChItemIView&)
{
    // Reached only from the more tile, whose delegate is this view; the tapped tile itself is not
    // used.
    tell([&](OVChannelOrderViewDelegate& d) { d.moreChannelsSelectChannelOrderView(*this); });
}

void OVChannelOrderView::showChannelHomeVC(OVChItemIView& item)
{
    auto channel = item.channelInfo();
    tell([&](OVChannelOrderViewDelegate& d) { d.channelOrderViewDidSelectChannelForChannelInfo(*this, channel); });
}

void OVChannelOrderView::containerView(OVChContainerView& container, OVChItemIView& tapped)
{
    // The flag is set before the branches. Each branch that starts no animation clears it at once;
    // otherwise it is cleared by the last animation's completion.
    if (m_isTapAnimation)
        return;
    m_isTapAnimation = true;
    auto item = tapped.self<OVChItemIView>();
    auto grid = container.self<OVChContainerView>();
    if (grid->channelType() != 0) {
        // A recommended tile without a channel opens the more list instead of moving.
        if (item->channelInfo()) {
            afterTapOrderOrUnorderForItemView(item, grid);
        } else {
            tell([&](OVChannelOrderViewDelegate& d) { d.moreChannelsSelectChannelOrderView(*this); });
            m_isTapAnimation = false;
        }
        return;
    }
    // Outside edit mode an own tile opens its channel. In edit mode a tile whose tag is 0 stays
    // where it is.
    if (!m_isEdit) {
        m_isTapAnimation = false;
        showChannelHomeVC(*item);
    } else if (item->tag() != 0) {
        afterTapOrderOrUnorderForItemView(item, grid);
    } else {
        m_isTapAnimation = false;
    }
}

void OVChannelOrderView::afterTapOrderOrUnorderForItemView(const std::shared_ptr<OVChItemIView>& item,
                                                           const std::shared_ptr<OVChContainerView>& source)
{
    auto own = orderContainerView();
    auto rec = unOrderContainerView();
    auto channel = item->channelInfo();
    // The tile leaves its old grid's view before either container takes it; m_tapItemView keeps it
    // for the animation's completion.
    item->removeFromSuperview();
    m_tapItemView = item;
    const bool intoOwn = source != own;
    if (intoOwn) {
        own->AddItemAndFrameForContainer(item);
        rec->reduceItemsAndFrameContainer(item);
        orderedArray.push_back(channel);
        // Removes every entry pointing at the same channel object, since the entries are compared
        // as shared pointers.
        std::erase(unOrderedArray, channel);
        // Sent after both lists are updated; in the other direction the delegate is told before
        // the lists change.
        tell([&](OVChannelOrderViewDelegate& d) { d.channelOrderViewAddChannerInfoForOrderView(*this, channel); });
    } else {
        own->reduceItemsAndFrameContainer(item);
        rec->AddItemAndFrameForContainer(item);
        // the grids have changed already: that is what the delegate saves
        tell([&](OVChannelOrderViewDelegate& d) { d.channelOrderViewReduceChannerInfoForOrderView(*this, channel); });
        std::erase(orderedArray, channel);
        unOrderedArray.push_back(channel);
    }
    // The copy's target is the destination grid's next free slot, computed before the relayout.
    createTempChannelItemView(item, source);
    containerViewLayoutItemViews();
    resetSubViewsFrame();
    // the recommended grid moved with the own grid's rows
    if (!intoOwn)
        m_toRect = rec->convertRectTo(rec->addItemFrameForContainer(), this);

    auto temp = tempItemView();
    std::weak_ptr<OVChannelOrderView> weak = self<OVChannelOrderView>();
    // Each completion holds only a weak pointer; if the view is gone by then, the chain stops and
    // the copy stays as it is.
    ui::View::animate(
        kTapFlightSeconds, 0, ui::AnimationOptionCurveEaseInOut, [&] { temp->setFrame(m_toRect); },
        [weak, temp](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            auto moved = self->m_tapItemView;
            ui::View::animate(
                kTapSwapSeconds,
                [&] {
                    // The real tile becomes visible in its new slot while the copy hides, so the
                    // copy appears to land.
                    if (moved)
                        moved->setHidden(false);
                    temp->setHidden(true);
                },
                [weak, temp](bool) {
                    // The flag clears only here, so taps reopen after both animations have
                    // finished.
                    temp->removeFromSuperview();
                    if (auto self = weak.lock())
                        self->m_isTapAnimation = false;
                });
        });
}

void OVChannelOrderView::createTempChannelItemView(const std::shared_ptr<OVChItemIView>& item,
                                                   const std::shared_ptr<OVChContainerView>& source)
{
    auto own = orderContainerView();
    auto rec = unOrderContainerView();
    // The destination is the grid opposite the one the tile was tapped in.
    auto destination = source == own ? rec : own;
    // Both rects are converted into this view's coordinates, because the copy is a subview of this
    // view and lies over both grids.
    const ui::Rect from = source->convertRectTo(item->frame(), this);
    m_toRect = destination->convertRectTo(destination->addItemFrameForContainer(), this);
    auto temp = tempItemView();
    temp->setFrame(from);
    // Copies the title, edit state and hot state so that the copy looks like the tile it stands
    // for.
    temp->setTitleString(item->titleLable()->text());
    temp->setIsEdit(item->isEdit());
    temp->setIsHot(item->isHot());
    temp->setHidden(false);
    addSubview(temp);
}
