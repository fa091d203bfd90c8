/*
 * Implements a scrolling view whose bounds origin is the content offset. Pan recogniser states
 * feed panBegan, panChanged and panEnded: a drag moves the offset through a rubber band, and
 * release plans one motion per axis (Decay, Spring or Ease) in m_ax and m_ay. A run loop timer
 * calls tick, which evaluates both axes and applies the result until each axis is done. Every
 * offset change reaches the subclass hook, the observers, the indicators and the delegate in that
 * order. m_generation is bumped whenever motion starts or stops, so code that calls out to a
 * delegate can tell whether the callback started or stopped motion.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Rubber band stiffness: how much of the finger's travel past an edge shows.
constexpr double kRubberBand = 0.55;
// Spring of the bounce back at an edge (critically damped), per second.
constexpr double kSpring = 12;
// Fastest fling taken from a finger, and fastest arrival at an edge.
constexpr double kMaxVelocity = 8000;
// Caps a spring's starting velocity and the speed with which a bouncing decay crosses an edge,
// which bounds how far the content can overshoot.
constexpr double kMaxEdgeVelocity = 3000;
// A paging fling faster than this goes on to the next page.
constexpr double kPagingVelocity = 250;
// Close enough to rest.
constexpr double kRestDistance = 0.2;
constexpr double kRestVelocity = 10;

double now()
{
    return base::Clock::current().monotonic();
}

// Expects lo <= hi; the offset limits keep this because maximumContentOffset never falls below
// minimumContentOffset.
double clampTo(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Turns a fraction of velocity kept per millisecond into a continuous decay constant per second, k
// = -ln(rate) * 1000. Example: 0.998 gives k ≈ 2.0 and 0.99 gives k ≈ 10.05. The clamp keeps k
// between about 0.01 and 693, so it is never zero or infinite.
double rateToK(double rate)
{
    rate = clampTo(rate, 0.5, 0.99999);
    return -std::log(rate) * 1000.0;
}

} // namespace

ScrollView::ScrollView()
{
    init();
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
{
    init();
}

// Pending timers are cancelled here; their callbacks also hold only weak references, so a late
// callback finds nothing to call.
ScrollView::~ScrollView()
{
    if (m_tickTimer)
        base::RunLoop::main().cancel(m_tickTimer);
    if (m_indicatorTimer)
        base::RunLoop::main().cancel(m_indicatorTimer);
}

void ScrollView::init()
{
    setClipsToBounds(true);
    m_pan = std::make_shared<ScrollPanGestureRecognizer>();
    // The target captures nothing and finds its scroll view through g.view(), so a recogniser
    // attached to any other kind of view does nothing. A cancelled pan ends the drag with zero
    // velocity.
    m_pan->addTarget([](GestureRecognizer& g) {
        auto* sv = dynamic_cast<ScrollView*>(g.view());
        auto* pan = dynamic_cast<ScrollPanGestureRecognizer*>(&g);
        if (!sv || !pan)
            return;
        switch (g.state()) {
        case GestureRecognizerState::Began: sv->panBegan(); break;
        case GestureRecognizerState::Changed: sv->panChanged(pan->translationInView(sv)); break;
        case GestureRecognizerState::Ended: sv->panEnded(pan->velocityInView(sv), false); break;
        case GestureRecognizerState::Cancelled: sv->panEnded(Point{0, 0}, true); break;
        default: break;
        }
    });
    addGestureRecognizer(m_pan);
}

// --- geometry -----------------------------------------------------------------------------

Point ScrollView::minimumContentOffset() const
{
    return {-m_contentInset.left, -m_contentInset.top};
}

// The far limit is the content size plus the trailing inset, minus the bounds size, and it never
// falls below the near limit. Example: content height 1000, insets top 20 and bottom 50, bounds
// height 600 give y limits of -20 and 450. Content shorter than the view has both limits equal.
Point ScrollView::maximumContentOffset() const
{
    Point min = minimumContentOffset();
    const Rect& b = bounds();
    return {std::max(min.x, m_contentSize.width + m_contentInset.right - b.width()),
            std::max(min.y, m_contentSize.height + m_contentInset.bottom - b.height())};
}

Point ScrollView::clampedOffset(Point p) const
{
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {clampTo(p.x, lo.x, hi.x), clampTo(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollHorizontally() const
{
    if (!m_scrollEnabled)
        return false;
    double extent = m_contentSize.width + m_contentInset.left + m_contentInset.right;
    // The half-point tolerance ignores rounding. alwaysBounce makes short content draggable only
    // while bouncing is on.
    return extent > bounds().width() + 0.5 || (m_bounces && m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    if (!m_scrollEnabled)
        return false;
    double extent = m_contentSize.height + m_contentInset.top + m_contentInset.bottom;
    return extent > bounds().height() + 0.5 || (m_bounces && m_alwaysBounceVertical);
}

void ScrollView::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    contentSizeDidChange();
    // Observers are iterated over a copy, so a callback may add or remove observers; each one is
    // checked again so a removed observer is not called.
    auto observers = m_observers;
    for (auto* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->scrollViewContentSizeDidChange(*this);
    }
    // The limits moved, so a running deceleration is aimed at the new edges.
    if (m_decelerating)
        retargetBounce();
    updateIndicators();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    if (m_decelerating)
        retargetBounce();
    updateIndicators();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVertical = shows;
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontal = shows;
    updateIndicators();
}

void ScrollView::setDecelerationRate(double rate)
{
    // Uses the same range as rateToK, so the stored rate always converts to a finite k.
    m_decelerationRate = clampTo(rate, 0.5, 0.99999);
}

// --- offset -------------------------------------------------------------------------------

void ScrollView::applyOffset(Point offset)
{
    // Non-finite offsets are dropped. An unchanged origin produces no scroll events.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    Rect b = bounds();
    if (b.origin == offset)
        return;
    b.origin = offset;
    setBounds(b);
    notifyScroll();
}

void ScrollView::notifyScroll()
{
    // Keeps the view alive while observers and the delegate run, since any of them may release it.
    auto keep = self<ScrollView>();
    contentOffsetDidChange();
    auto observers = m_observers;
    for (auto* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->scrollViewContentOffsetDidChange(*this);
    }
    updateIndicators();
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    // The animated path gives each axis an Ease from the current offset. Bumping the generation
    // and clearing m_decelerating replaces any deceleration, and tick then drives the animation.
    if (animated && View::areAnimationsEnabled()) {
        Point from = contentOffset();
        if (from == offset) {
            // already there: a scroll animation under way stops here
            if (m_animating) {
                ++m_generation;
                m_animating = false;
                m_scrollingToTop = false;
                m_ax = Axis{};
                m_ay = Axis{};
                stopTicking();
            }
            return;
        }
        ++m_generation;
        m_decelerating = false;
        double t = now();
        auto ease = [&](Axis& a, double f, double to) {
            a = Axis{};
            a.kind = Axis::Ease;
            a.t0 = t;
            a.from = f;
            a.target = to;
            a.duration = kAnimationDuration;
            a.done = false;
        };
        ease(m_ax, from.x, offset.x);
        ease(m_ay, from.y, offset.y);
        m_animating = true;
        startTicking();
        return;
    }
    Point old = contentOffset();
    Point delta{offset.x - old.x, offset.y - old.y};
    if (m_animating) {
        // a plain change ends a scroll animation where it is
        ++m_generation;
        m_animating = false;
        m_scrollingToTop = false;
        m_ax = Axis{};
        m_ay = Axis{};
        stopTicking();
    } else if (m_decelerating) {
        // the motion carries on from the new place (endless strips re-centre this way)
        double t = now();
        // A plain decay is shifted by the jump, moving start and end together, so it keeps its
        // shape from the new place. A bounce or spring restarts from the new position with the
        // velocity it had at this moment: as a decay if the position is inside the limits, as a
        // spring back to the nearest limit if not.
        auto shift = [&](Axis& a, double d, double pos, double min, double max) {
            if (a.kind == Axis::None || a.done || d == 0)
                return;
            double v = 0;
            double p = evaluate(a, t, &v);
            (void)p;
            if (a.kind == Axis::Decay && !a.bounce) {
                a.from += d;
                a.target += d;
                return;
            }
            if (pos >= min && pos <= max)
                startDecay(a, pos, v, 0, true, min, max, t);
            else
                startSpring(a, pos, v, clampTo(pos, min, max), t);
        };
        Point lo = minimumContentOffset(), hi = maximumContentOffset();
        shift(m_ax, delta.x, offset.x, lo.x, hi.x);
        shift(m_ay, delta.y, offset.y, lo.y, hi.y);
    }
    if (m_dragging) {
        // the finger keeps dragging from the new place
        m_dragRaw.x += delta.x;
        m_dragRaw.y += delta.y;
    }
    applyOffset(offset);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    const Rect& b = bounds();
    Point p = contentOffset();
    // The trailing edges are checked first and the leading edges last, so a rect larger than the
    // view shows its left or top edge. Example: width 300, offset 0, rect from x 400 to 900 gives
    // 600 and then 400.
    if (rect.maxX() > p.x + b.width())
        p.x = rect.maxX() - b.width();
    if (rect.minX() < p.x)
        p.x = rect.minX();
    if (rect.maxY() > p.y + b.height())
        p.y = rect.maxY() - b.height();
    if (rect.minY() < p.y)
        p.y = rect.minY();
    setContentOffset(clampedOffset(p), animated);
}

bool ScrollView::scrollToTop()
{
    if (!m_scrollsToTop)
        return false;
    auto keep = self<ScrollView>();
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this))
        return false;
    // The target keeps the horizontal offset; only y moves, to the top inset.
    Point target{contentOffset().x, minimumContentOffset().y};
    if (target == contentOffset()) {
        if (auto d = delegate())
            d->scrollViewDidScrollToTop(*this);
        return true;
    }
    setContentOffset(target, true);
    // setContentOffset starts an animation only when animations are enabled. Otherwise the jump
    // has already happened, and the delegate hears of it at once. Otherwise tick reports it when
    // the animation ends.
    m_scrollingToTop = m_animating;
    if (!m_animating) {
        if (auto d = delegate())
            d->scrollViewDidScrollToTop(*this);
    }
    return true;
}

bool ScrollView::handleStatusBarTap(View& root)
{
    std::vector<ScrollView*> found;
    // Walks depth first and skips hidden or almost transparent views together with their subtrees.
    // Nested scroll views count too, so exactly one eligible view must be found.
    std::function<void(View&)> walk = [&](View& v) {
        if (v.isHidden() || v.alpha() <= 0.01)
            return;
        if (auto* sv = dynamic_cast<ScrollView*>(&v); sv && sv->scrollsToTop())
            found.push_back(sv);
        for (auto& child : v.subviews())
            walk(*child);
    };
    walk(root);
    if (found.size() != 1)
        return false;
    return found.front()->scrollToTop();
}

void ScrollView::stopScrolling()
{
    // The offset is left where it is, possibly outside the limits; touchUpWithoutDrag settles it
    // back later.
    if (!m_decelerating && !m_animating)
        return;
    ++m_generation;
    m_decelerating = false;
    m_animating = false;
    m_scrollingToTop = false;
    m_ax = Axis{};
    m_ay = Axis{};
    stopTicking();
    hideIndicatorsLater();
}

// --- finger -------------------------------------------------------------------------------

bool ScrollView::touchDown()
{
    m_tracking = true;
    if (!m_decelerating && !m_animating)
        return false;
    stopScrolling();
    return true;
}

void ScrollView::touchUpWithoutDrag()
{
    m_tracking = false;
    // Runs only when a touch ended without starting a drag and nothing moves, for example after
    // touchDown caught a bounce past an edge.
    if (m_dragging || m_decelerating || m_animating)
        return;
    // caught out of place (a stopped bounce): settle back
    Point p = contentOffset(), c = clampedOffset(p);
    if (p == c)
        return;
    double t = now();
    m_ax = Axis{};
    m_ay = Axis{};
    // Only axes that are out of place get a spring, starting from rest. m_decelerating makes tick
    // run and report didEndDecelerating.
    if (p.x != c.x)
        startSpring(m_ax, p.x, 0, c.x, t);
    if (p.y != c.y)
        startSpring(m_ay, p.y, 0, c.y, t);
    ++m_generation;
    m_decelerating = true;
    startTicking();
}

double ScrollView::rubberBand(double raw, double min, double max, double dim) const
{
    if (raw >= min && raw <= max)
        return raw;
    if (!m_bounces || dim <= 0)
        return clampTo(raw, min, max);
    // Travel past the edge shows as dim * (1 - 1 / (over * 0.55 / dim + 1)), which approaches but
    // never reaches dim. Example: dim 600 and 600 points past the edge show about 213. Without
    // bouncing, or without a dimension, the value is clamped.
    auto f = [&](double over) { return (1.0 - 1.0 / (over * kRubberBand / dim + 1.0)) * dim; };
    if (raw < min)
        return min - f(min - raw);
    return max + f(raw - max);
}

double ScrollView::unRubberBand(double shown, double min, double max, double dim) const
{
    if (shown >= min && shown <= max)
        return shown;
    if (!m_bounces || dim <= 0)
        return clampTo(shown, min, max);
    auto inv = [&](double y) {
        // Inverts rubberBand. The ratio is capped at 0.99 so the result stays finite. Example: 213
        // shown with dim 600 gives back about 600.
        double r = std::min(y / dim, 0.99);
        return (1.0 / (1.0 - r) - 1.0) * dim / kRubberBand;
    };
    if (shown < min)
        return min - inv(min - shown);
    return max + inv(shown - max);
}

void ScrollView::panBegan()
{
    auto keep = self<ScrollView>();
    stopScrolling();
    m_tracking = true;
    m_dragging = true;
    // The axes are fixed for the whole drag. Axes that cannot scroll never move with the finger.
    m_dragAxisX = canScrollHorizontally();
    m_dragAxisY = canScrollVertically();
    m_lastTranslation = Point{0, 0};
    Point p = contentOffset();
    m_dragStartOffset = p;
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const Rect& b = bounds();
    // The raw position starts from the inverse rubber band, so a drag that catches content already
    // past an edge continues without a jump.
    m_dragRaw = Point{unRubberBand(p.x, lo.x, hi.x, b.width()), unRubberBand(p.y, lo.y, hi.y, b.height())};
    showIndicators();
    auto observers = m_observers;
    for (auto* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->scrollViewPanStateDidChange(*this, GestureRecognizerState::Began);
    }
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
}

void ScrollView::panChanged(Point translation)
{
    if (!m_dragging)
        return;
    // The translation is cumulative, so only its change since the last call is applied. Content
    // moves against the finger, hence the subtraction. Example: raw y at -20 (the top) and a 100
    // point pull down with height 600 give a raw value of -120, shown at about -70.
    Point step{translation.x - m_lastTranslation.x, translation.y - m_lastTranslation.y};
    m_lastTranslation = translation;
    if (m_dragAxisX)
        m_dragRaw.x -= step.x;
    if (m_dragAxisY)
        m_dragRaw.y -= step.y;
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const Rect& b = bounds();
    Point p = contentOffset();
    if (m_dragAxisX)
        p.x = rubberBand(m_dragRaw.x, lo.x, hi.x, b.width());
    if (m_dragAxisY)
        p.y = rubberBand(m_dragRaw.y, lo.y, hi.y, b.height());
    applyOffset(p);
}

void ScrollView::panEnded(Point fingerVelocity, bool cancelled)
{
    if (!m_dragging)
        return;
    auto keep = self<ScrollView>();
    m_dragging = false;
    m_tracking = false;
    // the content moves against the finger
    Point v{m_dragAxisX ? -fingerVelocity.x : 0, m_dragAxisY ? -fingerVelocity.y : 0};
    v.x = clampTo(v.x, -kMaxVelocity, kMaxVelocity);
    v.y = clampTo(v.y, -kMaxVelocity, kMaxVelocity);
    if (cancelled)
        v = Point{0, 0};

    // components first: a refresh that starts here changes the insets the content settles in
    m_endingDrag = true;
    auto observers = m_observers;
    for (auto* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->scrollViewPanStateDidChange(
                *this, cancelled ? GestureRecognizerState::Cancelled : GestureRecognizerState::Ended);
    }
    m_endingDrag = false;
    // A scroll animation started during those callbacks gives way to the plan below.
    if (m_animating) {
        // the release decides how the content settles
        m_animating = false;
        stopTicking();
    }

    Point pos = contentOffset();
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Paging always uses the fast rate, so pages settle quickly.
    double k = rateToK(m_pagingEnabled ? kDecelerationRateFast : m_decelerationRate);

    // where the motion would end by itself
    Point natural = pos;
    Point unclamped = pos;
    // With paging, a fling faster than 250 points per second goes to the next or previous page,
    // otherwise to the nearest page. The 1e-9 stops a position exactly on a page boundary from
    // counting as past it. The result stays within one page of where the drag began. Example: page
    // 300, position 610, velocity 400 gives index 3, offset 900. Without paging, out-of-bounds
    // content aims at the nearest limit, and content inside aims at p + vel / k. `raw` keeps the
    // unclamped end for bouncing.
    auto axisTarget = [&](double p, double vel, double min, double max, double page, double start, double& raw) {
        if (m_pagingEnabled && page > 0) {
            double f = p / page;
            double idx;
            if (vel > kPagingVelocity)
                idx = std::floor(f + 1e-9) + 1;
            else if (vel < -kPagingVelocity)
                idx = std::ceil(f - 1e-9) - 1;
            else
                idx = std::round(f);
            double startIdx = std::round(start / page);
            idx = clampTo(idx, startIdx - 1, startIdx + 1);
            raw = clampTo(idx * page, min, max);
            return raw;
        }
        if (p < min || p > max) {
            raw = clampTo(p, min, max);
            return raw;
        }
        raw = p + vel / k;
        return clampTo(raw, min, max);
    };
    Size page = pageSize();
    natural.x = axisTarget(pos.x, v.x, lo.x, hi.x, page.width, m_dragStartOffset.x, unclamped.x);
    natural.y = axisTarget(pos.y, v.y, lo.y, hi.y, page.height, m_dragStartOffset.y, unclamped.y);
    Point target = natural;
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, v, target);
    // Any change by the delegate counts as a chosen target. A non-finite target falls back to the
    // natural one.
    bool chosen = target != natural;
    if (!std::isfinite(target.x) || !std::isfinite(target.y))
        target = natural;

    double t = now();
    auto plan = [&](Axis& a, double p, double vel, double tgt, double raw, double min, double max) {
        a = Axis{};
        // Content past an edge springs back to the clamped position, or to the delegate's target
        // when it chose one.
        if (p < min || p > max) {
            double rest = chosen ? tgt : clampTo(p, min, max);
            startSpring(a, p, vel, rest, t);
        } else if (chosen || m_pagingEnabled) {
            a.kind = Axis::Decay;
            a.t0 = t;
            a.from = p;
            a.target = tgt;
            a.k = k;
            a.done = std::fabs(tgt - p) < kRestDistance;
        } else {
            // A free fling gets a natural decay, which may overshoot the edge and bounce.
            startDecay(a, p, vel, raw, true, min, max, t);
            a.k = k;
        }
    };
    plan(m_ax, pos.x, v.x, target.x, unclamped.x, lo.x, hi.x);
    plan(m_ay, pos.y, v.y, target.y, unclamped.y, lo.y, hi.y);
    // tiny leftovers snap at once
    auto settleNow = [&](Axis& a, double& coord) {
        if (a.kind != Axis::None && a.done) {
            coord = a.target;
            a = Axis{};
        }
    };
    Point snapped = pos;
    settleNow(m_ax, snapped.x);
    settleNow(m_ay, snapped.y);
    if (snapped != pos) {
        applyOffset(snapped);
    }
    bool willDecelerate = m_ax.kind != Axis::None || m_ay.kind != Axis::None;
    // m_decelerating is set before the delegate hears of the drag's end. If the callback moves or
    // stops the content, the generation changes and nothing more is started here.
    uint64_t gen = ++m_generation;
    if (willDecelerate)
        m_decelerating = true;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, willDecelerate);
    if (gen != m_generation) {
        // the delegate moved the content itself
        return;
    }
    if (willDecelerate) {
        if (auto d = delegate())
            d->scrollViewWillBeginDecelerating(*this);
        // Checked again because willBeginDecelerating may also stop the motion.
        if (gen == m_generation && m_decelerating)
            startTicking();
    } else {
        hideIndicatorsLater();
    }
}

// --- motion -------------------------------------------------------------------------------

void ScrollView::startDecay(Axis& a, double position, double velocity, double target, bool natural, double min,
                            double max, double t)
{
    a = Axis{};
    a.kind = Axis::Decay;
    a.t0 = t;
    a.from = position;
    a.k = rateToK(m_decelerationRate);
    if (natural)
        target = position + velocity / a.k;
    if (natural && m_bounces && (target < min || target > max) && position >= min && position <= max) {
        a.edge = target < min ? min : max;
        a.bounce = true;
        a.target = target;
        // A decay x(t) = target - (target - position) * e^(-kt) reaches the edge when e^(-kt)
        // equals this ratio. Example: position 400, edge 450, target 500, k 2 give a ratio of 0.5
        // and a crossing after about 0.35 s.
        double ratio = (target - a.edge) / (target - position);
        a.tCross = ratio > 0 && ratio <= 1 ? -std::log(ratio) / a.k : 0;
    } else {
        a.target = clampTo(target, min, max);
    }
    // A bouncing decay is never done at the start.
    a.done = !a.bounce && std::fabs(a.target - position) < kRestDistance;
}

void ScrollView::startSpring(Axis& a, double position, double velocity, double rest, double t)
{
    a = Axis{};
    a.kind = Axis::Spring;
    a.t0 = t;
    a.from = position;
    a.target = rest;
    // The capped velocity and the rest distance decide whether a spring is finished before it
    // starts.
    a.v0 = clampTo(velocity, -kMaxEdgeVelocity, kMaxEdgeVelocity);
    a.done = std::fabs(position - rest) < kRestDistance && std::fabs(a.v0) < kRestVelocity;
}

double ScrollView::evaluate(Axis& a, double t, double* velocity)
{
    double dt = std::max(0.0, t - a.t0);
    double v = 0, x = a.from;
    switch (a.kind) {
    case Axis::None: a.done = true; break;
    case Axis::Decay:
        // After the crossing, the content leaves the edge at the decay's speed there, (target -
        // edge) * k, and follows a critically damped spring with zero displacement: x = edge + vc
        // * ts * e^(-12 ts). It peaks after 1/12 s at vc / (12e), about 3 points for vc 100. The
        // 0.05 s guard stops a slow crossing from ending at once.
        if (a.bounce && dt >= a.tCross) {
            double vc = clampTo((a.target - a.edge) * a.k, -kMaxEdgeVelocity, kMaxEdgeVelocity);
            double ts = dt - a.tCross;
            double e = std::exp(-kSpring * ts);
            x = a.edge + vc * ts * e;
            v = vc * (1 - kSpring * ts) * e;
            if (ts > 0.05 && std::fabs(x - a.edge) < kRestDistance && std::fabs(v) < kRestVelocity) {
                x = a.edge;
                v = 0;
                a.done = true;
            }
        } else {
            double e = std::exp(-a.k * dt);
            x = a.target - (a.target - a.from) * e;
            v = (a.target - a.from) * a.k * e;
            if (!a.bounce && std::fabs(a.target - x) < kRestDistance) {
                x = a.target;
                v = 0;
                a.done = true;
            }
        }
        break;
    case Axis::Spring: {
        // The critically damped solution starts at `from` with velocity v0 and settles at target
        // without oscillating.
        double d0 = a.from - a.target;
        double b = a.v0 + kSpring * d0;
        double e = std::exp(-kSpring * dt);
        x = a.target + (d0 + b * dt) * e;
        v = (b - kSpring * (d0 + b * dt)) * e;
        if (std::fabs(x - a.target) < kRestDistance && std::fabs(v) < kRestVelocity) {
            x = a.target;
            v = 0;
            a.done = true;
        }
        break;
    }
    case Axis::Ease: {
        double p = a.duration > 0 ? std::min(1.0, dt / a.duration) : 1.0;
        // A cubic ease-in-out: p 0.25 gives 0.0625 and p 0.75 gives 0.9375. A zero duration jumps
        // straight to the end.
        double e = p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
        x = a.from + (a.target - a.from) * e;
        if (p >= 1) {
            x = a.target;
            a.done = true;
        }
        break;
    }
    }
    if (velocity)
        *velocity = v;
    return x;
}

void ScrollView::retargetBounce()
{
    // the limits moved under a running deceleration (new rows, a refresh inset)
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    Point pos = contentOffset();
    double t = now();
    auto fix = [&](Axis& a, double p, double min, double max) {
        if (a.kind == Axis::None || a.done)
            return;
        double v = 0;
        // Evaluating gives the current velocity and may mark the axis done. The new motion starts
        // from the applied offset.
        evaluate(a, t, &v);
        if (a.kind == Axis::Decay && a.bounce) {
            if (p >= min && p <= max)
                startDecay(a, p, v, 0, true, min, max, t);
            else
                startSpring(a, p, v, clampTo(p, min, max), t);
        } else if (a.kind == Axis::Spring) {
            // A spring changes course only when its rest point is no longer inside the limits.
            double rest = clampTo(a.target, min, max);
            if (rest != a.target)
                startSpring(a, p, v, rest, t);
        } else if (a.kind == Axis::Decay && (a.target < min || a.target > max)) {
            a.target = clampTo(a.target, min, max);
        }
    };
    fix(m_ax, pos.x, lo.x, hi.x);
    fix(m_ay, pos.y, lo.y, hi.y);
}

void ScrollView::startTicking()
{
    if (m_tickTimer)
        return;
    // There is one repeating timer at the frame interval. It holds a weak reference, so it never
    // keeps the view alive.
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_tickTimer = base::RunLoop::main().schedule(
        kFrameInterval,
        [weak]() {
            if (auto strong = weak.lock())
                static_cast<ScrollView*>(strong.get())->tick();
        },
        kFrameInterval);
}

void ScrollView::stopTicking()
{
    if (!m_tickTimer)
        return;
    base::RunLoop::main().cancel(m_tickTimer);
    m_tickTimer = 0;
}

void ScrollView::tick()
{
    if (!m_decelerating && !m_animating) {
        stopTicking();
        return;
    }
    auto keep = self<ScrollView>();
    double t = now();
    Point p = contentOffset();
    // Idle axes keep the current coordinate.
    if (m_ax.kind != Axis::None)
        p.x = evaluate(m_ax, t, nullptr);
    if (m_ay.kind != Axis::None)
        p.y = evaluate(m_ay, t, nullptr);
    bool done = (m_ax.kind == Axis::None || m_ax.done) && (m_ay.kind == Axis::None || m_ay.done);
    uint64_t gen = m_generation;
    bool animating = m_animating;
    // The kind of motion is captured before the state is reset, since it decides which end
    // callback runs.
    if (done) {
        // the end: state first, so the last didScroll already sees a resting view
        m_ax = Axis{};
        m_ay = Axis{};
        m_animating = false;
        m_decelerating = false;
        ++m_generation;
        stopTicking();
    }
    applyOffset(p);
    if (!done)
        return;
    (void)gen;
    hideIndicatorsLater();
    if (animating) {
        bool toTop = m_scrollingToTop;
        m_scrollingToTop = false;
        if (auto d = delegate())
            d->scrollViewDidEndScrollingAnimation(*this);
        // A scroll to top is reported after the animation's end.
        if (toTop) {
            if (auto d = delegate())
                d->scrollViewDidScrollToTop(*this);
        }
    } else {
        if (auto d = delegate())
            d->scrollViewDidEndDecelerating(*this);
    }
}

// --- indicators ---------------------------------------------------------------------------

void ScrollView::showIndicators()
{
    m_indicatorsShown = true;
    if (m_indicatorTimer) {
        base::RunLoop::main().cancel(m_indicatorTimer);
        m_indicatorTimer = 0;
    }
    updateIndicators();
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
    hideIndicatorsLater();
}

// After half a second the indicators are hidden unless a drag or motion has resumed. The timer id
// is cleared first, so later calls can schedule again. Only one hide is pending at a time.
void ScrollView::hideIndicatorsLater()
{
    if (!m_indicatorsShown || m_indicatorTimer)
        return;
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_indicatorTimer = base::RunLoop::main().schedule(0.5, [weak]() {
        auto strong = weak.lock();
        if (!strong)
            return;
        auto* sv = static_cast<ScrollView*>(strong.get());
        sv->m_indicatorTimer = 0;
        if (sv->m_dragging || sv->m_decelerating || sv->m_animating)
            return;
        sv->m_indicatorsShown = false;
        sv->updateIndicators();
    });
}

void ScrollView::keepIndicatorsOnTop()
{
    auto& subs = subviews();
    size_t n = subs.size();
    auto isIndicator = [&](const std::shared_ptr<View>& v) {
        return v == m_verticalIndicator || v == m_horizontalIndicator;
    };
    // already at the front: nothing to do
    size_t count = (m_verticalIndicator ? 1 : 0) + (m_horizontalIndicator ? 1 : 0);
    bool front = true;
    // If the last subviews are already the existing indicators, nothing is reordered, so scroll
    // events do not shuffle subviews.
    for (size_t i = n - std::min(n, count); i < n; ++i)
        front = front && isIndicator(subs[i]);
    if (front)
        return;
    if (m_verticalIndicator)
        bringSubviewToFront(m_verticalIndicator);
    if (m_horizontalIndicator)
        bringSubviewToFront(m_horizontalIndicator);
}

void ScrollView::updateIndicators()
{
    const Rect& b = bounds();
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const double thick = 2.5, margin = 2.5, minLength = 7;
    // Indicators are created lazily and take no touches. They are hidden through alpha rather than
    // removed.
    auto make = [&](std::shared_ptr<View>& v) {
        if (v)
            return;
        v = std::make_shared<View>();
        v->setUserInteractionEnabled(false);
        v->setBackgroundColor(Color{0, 0, 0, 0.35});
        v->setCornerRadius(thick / 2);
        v->setDebugName("scroll-indicator");
        addSubview(v);
    };
    // Requiring hi > lo keeps the position fraction below from dividing by zero.
    bool showV = m_indicatorsShown && m_showsVertical && hi.y > lo.y;
    bool showH = m_indicatorsShown && m_showsHorizontal && hi.x > lo.x;
    if (showV) {
        make(m_verticalIndicator);
        double visible = b.height() - m_contentInset.top - m_contentInset.bottom;
        double extent = std::max(1.0, m_contentSize.height);
        // The length is the visible fraction of the track, at least 7 points, and shrinks by the
        // overscroll distance. Example: visible 600 and content 2400 give a length of 150. At an
        // offset of 900 out of 1800 the fraction is 0.5, so y = 900 + 0.5 * 450 = 1125 in bounds
        // coordinates, which follow the offset.
        double len = std::max(minLength, visible * std::min(1.0, visible / extent));
        double over = b.y() < lo.y ? lo.y - b.y() : (b.y() > hi.y ? b.y() - hi.y : 0);
        len = std::max(minLength, len - over);
        double f = clampTo((b.y() - lo.y) / (hi.y - lo.y), 0, 1);
        double y = b.y() + m_contentInset.top + f * (visible - len);
        m_verticalIndicator->setFrame(Rect(b.maxX() - margin - thick, y, thick, len));
        m_verticalIndicator->setAlpha(1);
    } else if (m_verticalIndicator) {
        m_verticalIndicator->setAlpha(0);
    }
    if (showH) {
        make(m_horizontalIndicator);
        double visible = b.width() - m_contentInset.left - m_contentInset.right;
        double extent = std::max(1.0, m_contentSize.width);
        double len = std::max(minLength, visible * std::min(1.0, visible / extent));
        double over = b.x() < lo.x ? lo.x - b.x() : (b.x() > hi.x ? b.x() - hi.x : 0);
        len = std::max(minLength, len - over);
        double f = clampTo((b.x() - lo.x) / (hi.x - lo.x), 0, 1);
        double x = b.x() + m_contentInset.left + f * (visible - len);
        m_horizontalIndicator->setFrame(Rect(x, b.maxY() - margin - thick, len, thick));
        m_horizontalIndicator->setAlpha(1);
    } else if (m_horizontalIndicator) {
        m_horizontalIndicator->setAlpha(0);
    }
    if (showV || showH)
        keepIndicatorsOnTop();
}

void ScrollView::layoutSubviews()
{
    View::layoutSubviews();
    if (m_refreshHeader)
        m_refreshHeader->updatePlacement();
    if (m_refreshFooter)
        m_refreshFooter->updatePlacement();
    if (m_indicatorsShown)
        updateIndicators();
}

// --- refresh slots ------------------------------------------------------------------------

void ScrollView::setRefreshHeader(const std::shared_ptr<RefreshHeader>& header)
{
    if (header == m_refreshHeader)
        return;
    if (m_refreshHeader)
        m_refreshHeader->removeFromSuperview();
    m_refreshHeader = header;
    // The header goes behind all other subviews; the footer goes in front.
    if (header)
        insertSubview(header, 0);
}

void ScrollView::setRefreshFooter(const std::shared_ptr<RefreshFooter>& footer)
{
    if (footer == m_refreshFooter)
        return;
    if (m_refreshFooter)
        m_refreshFooter->removeFromSuperview();
    m_refreshFooter = footer;
    if (footer)
        addSubview(footer);
}

void ScrollView::addScrollObserver(ScrollViewObserver* observer)
{
    // Observers are held as raw pointers, not owned. Null and duplicate observers are ignored.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ScrollView::removeScrollObserver(ScrollViewObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

} // namespace ui
