#include "platform/ui/RefreshHeader.h"

#include <algorithm>

namespace ui {

RefreshHeader::RefreshHeader()
{
    setFrame(Rect(0, -kDefaultHeight, 0, kDefaultHeight));
}

RefreshHeader::~RefreshHeader() = default;

void RefreshHeader::prepare()
{
    RefreshComponent::prepare();
}

void RefreshHeader::placeInScrollView()
{
    auto* sv = scrollView();
    if (!sv)
        return;
    // just above the content
    setFrame(Rect(-sv->contentInset().left, -height(), sv->bounds().width(), height()));
}

void RefreshHeader::heightDidChange(double oldHeight)
{
    auto* sv = scrollView();
    if (!sv || state() != RefreshState::Refreshing || m_insetDelta == 0)
        return;
    // keep the room made for a refresh in step with the height
    EdgeInsets in = sv->contentInset();
    double grow = height() - oldHeight;
    in.top += grow;
    m_insetDelta += grow;
    sv->setContentInset(in);
}

void RefreshHeader::scrollViewDidAttach(ScrollView& sv)
{
    m_originalInsetTop = sv.contentInset().top;
    if (state() == RefreshState::Refreshing)
        makeRoom(sv); // installed again while refreshing
}

void RefreshHeader::makeRoom(ScrollView& sv)
{
    m_originalInsetTop = sv.contentInset().top - m_insetDelta;
    double want = height();
    if (want == m_insetDelta)
        return;
    EdgeInsets in = sv.contentInset();
    in.top += want - m_insetDelta;
    m_insetDelta = want;
    sv.setContentInset(in);
}

void RefreshHeader::scrollViewWillDetach(ScrollView& sv)
{
    restoreInset(sv);
}

void RefreshHeader::restoreInset(ScrollView& sv)
{
    if (m_insetDelta == 0)
        return;
    EdgeInsets in = sv.contentInset();
    in.top -= m_insetDelta;
    m_insetDelta = 0;
    sv.setContentInset(in);
}

void RefreshHeader::scrollViewContentOffsetDidChange(ScrollView& sv)
{
    if (isHidden())
        return;
    double offsetY = sv.contentOffset().y;
    if (state() == RefreshState::Refreshing) {
        // while refreshing the room above the content shrinks as the content is pushed up,
        // so sticky section headers stay at the top
        double top = std::clamp(-offsetY, m_originalInsetTop, m_originalInsetTop + height());
        double delta = top - m_originalInsetTop;
        if (delta != m_insetDelta) {
            EdgeInsets in = sv.contentInset();
            in.top += delta - m_insetDelta;
            m_insetDelta = delta;
            sv.setContentInset(in);
        }
        return;
    }
    m_originalInsetTop = sv.contentInset().top - m_insetDelta;
    double happen = -m_originalInsetTop;
    if (offsetY > happen)
        return;
    double h = height() > 0 ? height() : 1;
    double percent = (happen - offsetY) / h;
    double pullingAt = happen - height();
    if (sv.isDragging()) {
        setPullingPercent(percent);
        if (state() == RefreshState::Idle && offsetY < pullingAt)
            setState(RefreshState::Pulling);
        else if (state() == RefreshState::Pulling && offsetY >= pullingAt)
            setState(RefreshState::Idle);
    } else if (state() == RefreshState::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

void RefreshHeader::scrollViewPanStateDidChange(ScrollView&, GestureRecognizerState s)
{
    if (isHidden())
        return;
    if ((s == GestureRecognizerState::Ended || s == GestureRecognizerState::Cancelled)
        && state() == RefreshState::Pulling)
        beginRefreshing();
}

void RefreshHeader::setState(RefreshState s)
{
    RefreshState old = state();
    if (s == old)
        return;
    RefreshComponent::setState(s);
    auto* sv = scrollView();
    if (s == RefreshState::Refreshing) {
        if (!sv)
            return;
        // make room for the header and show it (a drag that just ended settles there by
        // itself)
        makeRoom(*sv);
        if (!sv->isDragging() && !sv->isEndingDrag())
            sv->setContentOffset(Point{sv->contentOffset().x, -sv->contentInset().top}, true);
        executeRefreshingCallback();
    } else if (old == RefreshState::Refreshing && s == RefreshState::Idle) {
        if (!sv)
            return;
        restoreInset(*sv);
        setPullingPercent(0);
        // back to the top of the content; a move that was still showing the header (the
        // load ended before it was done) stops there
        double min = -sv->contentInset().top;
        if (!sv->isDragging() && sv->contentOffset().y <= min)
            sv->setContentOffset(Point{sv->contentOffset().x, min}, true);
    }
}

} // namespace ui
