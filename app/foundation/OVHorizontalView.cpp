/*
 * Lays out a horizontal strip of item views that it asks for from a delegate it holds only weakly.
 * reloadHorizontalView removes the earlier item views and asks the delegate for the count and for
 * each item's size and content. It places the items left to right with padding between them and
 * puts a tap recogniser on each one. tapAction reads the tapped view's tag as its index and
 * reports it to the delegate. Without a live delegate nothing is rebuilt or reported.
 */
#include "app/foundation/OVHorizontalView.h"

#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVScrollContentView.h"
#include "platform/ui/TapGestureRecognizer.h"

OVHorizontalView::OVHorizontalView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
}

void OVHorizontalView::reloadHorizontalView()
{
    auto delegate = controllerDelegate();
    // Without a live delegate the old items stay where they are.
    if (!delegate)
        return;
    // the item views only: the scroll indicators stay the scroll view's own
    auto views = subviews();
    for (const auto& view : views) {
        if (dynamic_cast<OVScrollContentView*>(view.get()))
            view->removeFromSuperview();
    }
    m_itemCount = delegate->numberOfHorizontalScroll();
    double right = 0;
    auto alive = m_alive.observer();
    for (uint64_t i = 0; i < m_itemCount; ++i) {
        const int index = int(i);
        const ui::Size size = delegate->horizontalContentViewSizeWitIndex(index);
        auto item = std::make_shared<OVScrollContentView>(
            ui::Rect(m_padding + index * (size.width + m_padding), m_topPadding, size.width, size.height));
        // The tag is how tapAction gets the index back.
        item->setTag(index);
        delegate->horizontalContentView(*item, index);
        addSubview(item);
        item->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer& r) {
            // The action holds an observer of m_alive and checks it before calling tapAction, so a
            // tap that comes after the token is gone is dropped.
            if (alive)
                tapAction(r);
        }));
        right = item->frame().maxX();
    }
    // The content width is the last item's right edge plus a trailing padding; with zero items the
    // previous content size stays as it was.
    if (m_itemCount > 0)
        setContentSize(ui::Size{right + m_padding, frame().height()});
}

void OVHorizontalView::tapAction(ui::GestureRecognizer& recognizer)
{
    auto delegate = controllerDelegate();
    if (!delegate || !recognizer.view())
        return;
    delegate->horizontalViewDidSelect(*this, int(recognizer.view()->tag()));
}

void OVHorizontalView::buttonTapAction()
{
    if (auto delegate = controllerDelegate())
        delegate->horizontalViewButtonSelect(*this);
}
