/*
 * The load-more footer sits just below the scroll view's content and, while shown, adds its own
 * height to the bottom content inset so the user can scroll it into view. Offset changes start a
 * refresh when the footer is fully in view, idle, automatic and armed. Releasing a drag starts one
 * too, including on a list shorter than its view. m_armed limits automatic loading to once per
 * reach of the end: a trigger clears it, and it is set again only when the view's bottom is back
 * at or above the content's end.
 */
#include "platform/ui/RefreshFooter.h"

namespace ui {

RefreshFooter::RefreshFooter()
{
    // Only the height matters here; placeInScrollView sets the position and width once a scroll
    // view is attached.
    setFrame(Rect(0, 0, 0, kDefaultHeight));
}

RefreshFooter::~RefreshFooter() = default;

void RefreshFooter::prepare()
{
    RefreshComponent::prepare();
}

void RefreshFooter::placeInScrollView()
{
    auto* sv = scrollView();
    if (!sv)
        return;
    // The top sits at the content height, and x is moved back by the left inset so the footer
    // spans the bounds width; for content 800 high, the footer's top is at 800.
    setFrame(Rect(-sv->contentInset().left, sv->contentSize().height, sv->bounds().width(), height()));
}

void RefreshFooter::setInsetAdded(ScrollView& sv, bool added)
{
    // Nothing to do when the flag is unchanged and, if added, the room already equals the current
    // height.
    if (added == m_insetAdded && (!added || m_insetAmount == height()))
        return;
    EdgeInsets in = sv.contentInset();
    // Only the amount this footer added earlier is taken back before the new amount goes in, so
    // other changes to the bottom inset survive; with bottom 54 (10 plus 44 of ours) and a height
    // now of 60, it becomes 54 - 44 + 60 = 70.
    in.bottom -= m_insetAmount;
    m_insetAmount = added ? height() : 0;
    in.bottom += m_insetAmount;
    m_insetAdded = added;
    sv.setContentInset(in);
}

void RefreshFooter::heightDidChange(double)
{
    // Only room that is already made is resized to the new height.
    if (auto* sv = scrollView(); sv && m_insetAdded)
        setInsetAdded(*sv, true);
}

void RefreshFooter::scrollViewDidAttach(ScrollView& sv)
{
    setInsetAdded(sv, !isHidden());
}

void RefreshFooter::scrollViewWillDetach(ScrollView& sv)
{
    setInsetAdded(sv, false);
}

void RefreshFooter::setFooterHidden(bool hidden)
{
    setHidden(hidden);
    if (auto* sv = scrollView()) {
        setInsetAdded(*sv, !hidden);
        placeInScrollView();
    }
    // Hiding the footer during a load also ends the load.
    if (hidden && state() == RefreshState::Refreshing)
        endRefreshing();
}

void RefreshFooter::scrollViewContentSizeDidChange(ScrollView&)
{
    placeInScrollView();
}

bool RefreshFooter::fullyInView(const ScrollView& sv) const
{
    // the footer's bottom edge (and any room under it) has come on screen
    return sv.contentOffset().y + sv.bounds().height() >= sv.contentSize().height + sv.contentInset().bottom - 0.5;
}

bool RefreshFooter::outOfView(const ScrollView& sv) const
{
    return sv.contentOffset().y + sv.bounds().height() <= sv.contentSize().height;
}

void RefreshFooter::scrollViewContentOffsetDidChange(ScrollView& sv)
{
    if (isHidden() || !m_insetAdded)
        return;
    // Re-arming is checked before the in-view test, so an offset that leaves the end re-arms even
    // when the next offset reaches the end again.
    if (outOfView(sv))
        m_armed = true;
    if (!fullyInView(sv))
        return;
    if (state() != RefreshState::Idle || !m_automaticallyRefresh || !m_armed)
        return;
    // only a list taller than its view reaches an end by scrolling
    if (sv.contentInset().top + sv.contentSize().height <= sv.bounds().height())
        return;
    m_armed = false;
    beginRefreshing();
}

void RefreshFooter::scrollViewPanStateDidChange(ScrollView& sv, GestureRecognizerState s)
{
    if (s != GestureRecognizerState::Ended || isHidden() || !m_insetAdded || state() != RefreshState::Idle)
        return;
    bool pulledUp;
    // A list that fits in its view can never scroll to its end, so any release at or below the
    // resting top counts; with top inset 20, that means offset -20 or more.
    if (sv.contentInset().top + sv.contentSize().height <= sv.bounds().height())
        pulledUp = sv.contentOffset().y >= -sv.contentInset().top; // a short list pulled up
    else
        pulledUp = fullyInView(sv);
    if (pulledUp) {
        m_armed = false;
        beginRefreshing();
    }
}

void RefreshFooter::setState(RefreshState s)
{
    RefreshState old = state();
    if (s == old)
        return;
    // The base state is set first so that state() already reads Refreshing when the callback runs.
    RefreshComponent::setState(s);
    if (s == RefreshState::Refreshing) {
        m_armed = false;
        executeRefreshingCallback();
    } else if (s == RefreshState::Idle && old == RefreshState::Refreshing) {
        // still at the end after the load: wait until the end is left and reached again
        if (auto* sv = scrollView(); sv && outOfView(*sv))
            m_armed = true;
    }
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData()
{
    // Only NoMoreData is left; any other state is kept.
    if (state() == RefreshState::NoMoreData)
        setState(RefreshState::Idle);
}

} // namespace ui
