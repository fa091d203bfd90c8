/*
 * Turns the shared order view's events into calls on the news editor's delegate. initWithFrame
 * builds the view and then its subviews, and the grid shows the rows of orderedArray. Taps,
 * edit-mode switches and each long-press phase all pass through tell, which reaches the delegate
 * only while it still exists. prepareDraggedTile marks a dragged tile as a news tile.
 */
#include "app/channels/OVNewsChannelOrderView.h"

#include "app/channels/ChannelMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

// The list is only copied here; the constructor itself adds no grid or subviews, which initViews
// builds later.
OVNewsChannelOrderView::OVNewsChannelOrderView(const ui::Rect& frame, const NewsChannelList& ordered)
    : OVChOrderBaseView(frame)
    , orderedArray(ordered)
{
}

OVNewsChannelOrderView::~OVNewsChannelOrderView() = default;

std::shared_ptr<OVNewsChannelOrderView> OVNewsChannelOrderView::initWithFrame(const ui::Rect& frame,
                                                                              const NewsChannelList& ordered)
{
    auto view = std::make_shared<OVNewsChannelOrderView>(frame, ordered);
    // initViews runs once the view is fully constructed, so a view made with the constructor alone
    // stays empty; callers should create it through initWithFrame.
    view->initViews();
    return view;
}

template <class F> void OVNewsChannelOrderView::tell(F&& call)
{
    // The delegate is held weakly: once the editor is gone, every event is dropped without a call.
    if (auto delegate = orderDelegate.lock())
        call(*delegate);
}

void OVNewsChannelOrderView::initViews()
{
    // The grid rows come from orderedArray. The frames are laid out last, after every subview has
    // been added.
    makeOrderGrid(OVChContainerView::rows(orderedArray), true);
    addSubview(orderTitleLabel());
    addSubview(orderContainerView());
    addSubview(promptLabel());
    addSubview(editButton());
    addSubview(lineView());
    addGestureRecognizer(longPress());
    resetSubViewsFrame();
}

void OVNewsChannelOrderView::reFreshSubViewsByOrdersArray(const NewsChannelList& ordered)
{
    orderedArray = ordered;
    // Rebuilds the tiles from the new list, then lays out again so the content height follows the
    // new grid's height.
    orderContainerView()->resetItemViewsbyChannelInfos(OVChContainerView::rows(orderedArray), 0);
    resetSubViewsFrame();
}

void OVNewsChannelOrderView::resetSubViewsFrame()
{
    placeTitleRowAndGrid();
    // the content is as high as the grid itself
    setContentSize(ui::Size{bounds().width(), orderContainerView()->frame().height()});
}

// A tap on any tile in the grid goes straight on to the delegate as a channel selection.
void OVNewsChannelOrderView::containerView(OVChContainerView&, OVChItemIView& item)
{
    showChannelNewsVC(item);
}

void OVNewsChannelOrderView::showChannelNewsVC(OVChItemIView& item)
{
    auto channel = item.newsChannelInfo();
    tell([&](OVNewsChannelOrderViewDelegate& d) {
        d.newsChannelOrderViewDidSelectChannelForChannelInfo(*this, channel);
    });
}

void OVNewsChannelOrderView::editModeDidChange(bool isEdit)
{
    tell([&](OVNewsChannelOrderViewDelegate& d) {
        d.newsChannelOrderViewChangeButtonOrderBeginOrFinish(*this, isEdit);
    });
}

void OVNewsChannelOrderView::longPressDidBegin()
{
    tell([&](OVNewsChannelOrderViewDelegate& d) { d.longPressBeginItemViewInChannelOrderView(*this); });
}

void OVNewsChannelOrderView::longPressDidEnd()
{
    tell([&](OVNewsChannelOrderViewDelegate& d) { d.longPressEndItemViewInChannelOrderView(*this); });
}

void OVNewsChannelOrderView::longPressDidMove()
{
    tell([&](OVNewsChannelOrderViewDelegate& d) { d.longPressMoveItemViewInChannelOrderView(*this); });
}

void OVNewsChannelOrderView::prepareDraggedTile(OVChItemIView& tile)
{
    // a news tile shows no corner icon
    tile.setItemType(OVChItemIView::kNewsItem);
}
