/*
 * Keeps a tree of views and their geometry, with the frame derived from bounds, center and
 * transform. It moves views between parents with willMove/didMove and window notifications,
 * converts points and rects between any two views, and finds the view under a point. Setters first
 * record the old value for an open animation transaction, then mark the window dirty through
 * setNeedsDisplay. Geometry changes call notifyDependents so the parents of views constrained to
 * this one lay out again. Layout runs top-down in layoutPass, started by layoutIfNeeded from the
 * highest ancestor that needs it. Parents own their children through shared pointers, and children
 * point back with a raw pointer.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/Window.h"

namespace ui {

View::View() = default;

View::View(const Rect& frame)
{
    // A frame of (10, 20, 100, 50) gives bounds (0, 0, 100, 50) and center (60, 45).
    m_bounds = Rect(0, 0, frame.width(), frame.height());
    m_center = Point{frame.midX(), frame.midY()};
}

View::~View()
{
    // Children can outlive this view, so their raw back-pointers are cleared, recognisers are
    // detached, and constraints are marked uninstalled.
    for (auto& child : m_subviews)
        child->m_superview = nullptr;
    for (auto& g : m_gestureRecognizers)
        g->attachTo(nullptr);
    for (auto& c : m_constraints) {
        c->m_installed = false;
        c->m_first = nullptr;
    }
}

// --- geometry -------------------------------------------------------------------------

Rect View::frame() const
{
    // The bounds size is centered on the origin, transformed, then moved to the center. With the
    // identity transform, a 100×50 view centered at (60, 45) has the frame (10, 20, 100, 50).
    Rect local(-m_bounds.width() / 2, -m_bounds.height() / 2, m_bounds.width(), m_bounds.height());
    if (!m_transform.isIdentity())
        local = m_transform.apply(local);
    return local.offsetBy(m_center.x, m_center.y);
}

void View::setFrame(const Rect& f)
{
    Size size = f.size;
    if (!m_transform.isIdentity())
        size = m_transform.inverted().applyToSize(size);
    Point c{f.midX(), f.midY()};
    bool sizeChanged = size != m_bounds.size;
    bool moved = c != m_center;
    if (!sizeChanged && !moved)
        return;
    // Changes are recorded before the fields are written, so an open transaction sees the old
    // values.
    if (moved)
        geometryWillChange(int(AnimatedProperty::Position));
    if (sizeChanged)
        geometryWillChange(int(AnimatedProperty::Bounds));
    Size oldSize = m_bounds.size;
    m_center = c;
    m_bounds.size = size;
    // Only a change of size resizes subviews and asks for layout; a pure move only tells
    // dependents.
    if (sizeChanged) {
        resizeSubviews(oldSize);
        boundsSizeDidChange();
    }
    notifyDependents();
    setNeedsDisplay();
}

void View::setBounds(const Rect& b)
{
    if (b == m_bounds)
        return;
    geometryWillChange(int(AnimatedProperty::Bounds));
    bool sizeChanged = b.size != m_bounds.size;
    bool originChanged = b.origin != m_bounds.origin;
    Size oldSize = m_bounds.size;
    m_bounds = b;
    if (sizeChanged) {
        resizeSubviews(oldSize);
        boundsSizeDidChange();
        notifyDependents();
    }
    // Moving the bounds origin shifts the subviews on screen without changing their frames, so
    // each child tells its own dependents.
    if (originChanged) {
        // subviews move on screen; views tied to them by constraints follow
        for (auto& child : m_subviews)
            child->notifyDependents();
    }
    setNeedsDisplay();
}

void View::setCenter(Point c)
{
    if (c == m_center)
        return;
    geometryWillChange(int(AnimatedProperty::Position));
    m_center = c;
    notifyDependents();
    setNeedsDisplay();
}

void View::setTransform(const AffineTransform& t)
{
    if (t == m_transform)
        return;
    geometryWillChange(int(AnimatedProperty::Transform));
    m_transform = t;
    notifyDependents();
    if (m_superview)
        m_superview->setNeedsLayout();
    setNeedsDisplay();
}

namespace {
// Shares delta among the flexible parts of one axis in proportion to their sizes.
void autoresizeAxis(bool flexLead, bool flexSize, bool flexTrail, double& lead, double& size, double trail,
                    double delta)
{
    // The delta is split in proportion to the current sizes of the flexible parts. For example, a
    // width growing by 100 with a flexible left margin of 50 and a flexible width of 150 gives a
    // total of 200, so the margin gains 25 and the width 75. With a total of 0 the delta is split
    // evenly. The trailing margin is not written back, and the size never drops below 0.
    int count = int(flexLead) + int(flexSize) + int(flexTrail);
    if (count == 0 || delta == 0)
        return;
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    double dLead = 0, dSize = 0;
    if (total > 0) {
        dLead = flexLead ? delta * lead / total : 0;
        dSize = flexSize ? delta * size / total : 0;
    } else {
        dLead = flexLead ? delta / count : 0;
        dSize = flexSize ? delta / count : 0;
    }
    lead += dLead;
    size = std::max(0.0, size + dSize);
}
} // namespace

void View::resizeSubviews(Size oldSize)
{
    if (!m_autoresizesSubviews)
        return;
    double dw = m_bounds.width() - oldSize.width, dh = m_bounds.height() - oldSize.height;
    // The loop runs over a copy, because a child's setFrame may change the list.
    auto children = m_subviews;
    for (auto& c : children) {
        unsigned m = c->m_autoresizingMask;
        // Children with constraints are left to the layout engine.
        if (m == AutoresizingNone || !c->m_constraints.empty())
            continue;
        Rect f = c->frame();
        double x = f.x(), w = f.width(), y = f.y(), h = f.height();
        // The trailing margin is measured against the old width, since the child's frame is still
        // the old one.
        autoresizeAxis(m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                       m & AutoresizingFlexibleRightMargin, x, w, oldSize.width - f.maxX(), dw);
        autoresizeAxis(m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                       m & AutoresizingFlexibleBottomMargin, y, h, oldSize.height - f.maxY(), dh);
        c->setFrame(Rect(x, y, w, h));
    }
}

void View::boundsSizeDidChange()
{
    setNeedsLayout();
}

// --- appearance -----------------------------------------------------------------------

void View::setAlpha(double alpha)
{
    // The value is clamped before the compare, so setting 1.5 on an opaque view does nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    geometryWillChange(int(AnimatedProperty::Alpha));
    m_alpha = alpha;
    setNeedsDisplay();
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    // a hidden view stays in the layout (constraints still see it)
    setNeedsDisplay();
}

void View::setBackgroundColor(const Color& color)
{
    if (color == m_backgroundColor)
        return;
    geometryWillChange(int(AnimatedProperty::BackgroundColor));
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == m_clipsToBounds)
        return;
    m_clipsToBounds = clips;
    setNeedsDisplay();
}

void View::setContentMode(ContentMode mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    setNeedsDisplay();
}

void View::setTintColor(const Color& color)
{
    // Unlike the setters above, these always mark the window dirty, even when the value does not
    // change.
    m_tintColor = color;
    setNeedsDisplay();
}

void View::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    setNeedsDisplay();
}

void View::setBorderWidth(double width)
{
    m_borderWidth = std::max(0.0, width);
    setNeedsDisplay();
}

void View::setBorderColor(const Color& color)
{
    m_borderColor = color;
    setNeedsDisplay();
}

void View::setShadowColor(const Color& color)
{
    m_shadowColor = color;
    setNeedsDisplay();
}

void View::setShadowOpacity(double opacity)
{
    m_shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    setNeedsDisplay();
}

void View::setShadowOffset(Size offset)
{
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void View::setShadowRadius(double radius)
{
    m_shadowRadius = std::max(0.0, radius);
    setNeedsDisplay();
}

// --- identity -------------------------------------------------------------------------

std::shared_ptr<View> View::viewWithTag(long tag)
{
    // The search is depth-first: this view first, then the children in list order. The first match
    // wins.
    if (m_tag == tag)
        return self<View>();
    for (auto& child : m_subviews) {
        if (auto found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// --- hierarchy ------------------------------------------------------------------------

std::shared_ptr<View> View::superview() const
{
    return m_superview ? m_superview->self<View>() : nullptr;
}

Window* View::window() const
{
    const View* v = this;
    while (v->m_superview)
        v = v->m_superview;
    // A tree whose root is not a Window gives null.
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    attachChild(view, m_subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index)
{
    attachChild(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    // A sibling that is not a child falls back to adding the view on top; insertSubviewBelow falls
    // back to index 0.
    if (!sibling || sibling->m_superview != this) {
        addSubview(view);
        return;
    }
    if (view == sibling)
        return;
    // index after removal of view from this view (when already here)
    if (view && view->m_superview == this)
        view->detachFromSuperview(false);
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    attachChild(view, size_t(it - m_subviews.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    if (!sibling || sibling->m_superview != this) {
        insertSubview(view, 0);
        return;
    }
    if (view == sibling)
        return;
    if (view && view->m_superview == this)
        view->detachFromSuperview(false);
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    attachChild(view, size_t(it - m_subviews.begin()));
}

void View::attachChild(const std::shared_ptr<View>& view, size_t index)
{
    // Null, this view and any ancestor of it are refused, since adding them would form a cycle.
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    // Both windows are read before anything moves, to tell whether window notifications are due.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    bool sameParent = view->m_superview == this;
    if (!sameParent)
        view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWindowChange(oldWindow, newWindow);
    std::shared_ptr<View> keep = view;
    // Constraints reaching outside the subtree are dropped only when the parent changes. A reorder
    // within one parent keeps them and skips the will/did calls.
    if (view->m_superview && !sameParent)
        view->dropConstraintsLeaving();
    if (view->m_superview)
        view->detachFromSuperview(!sameParent);
    // A large index is clamped, so the view is appended.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + long(index), keep);
    keep->m_superview = this;
    if (!sameParent) {
        didAddSubview(keep.get());
        if (oldWindow != newWindow) {
            // didMoveToWindow reaches the whole subtree, each parent before its children.
            std::function<void(View*)> moved = [&](View* v) {
                v->didMoveToWindow();
                for (auto& c : v->m_subviews)
                    moved(c.get());
            };
            moved(keep.get());
        }
        keep->didMoveToSuperview();
    }
    keep->setNeedsLayout();
    setNeedsLayout();
    keep->notifyDependents();
    setNeedsDisplay();
}

void View::detachFromSuperview(bool notify)
{
    View* parent = m_superview;
    if (!parent)
        return;
    // notify is false only for reorders within one parent.
    if (notify)
        parent->willRemoveSubview(this);
    // Erasing the entry may drop the last strong reference held elsewhere.
    auto self = shared_from_this(); // keeps this alive until the end of the call
    auto& list = parent->m_subviews;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    m_superview = nullptr;
    if (it != list.end())
        list.erase(it);
    parent->setNeedsLayout();
    parent->setNeedsDisplay();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    if (!view || view->m_superview != this)
        return;
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    // The view is found in the list, since its superview is this view. Rotating moves it to the
    // end, which is drawn last and hit-tested first.
    std::rotate(it, it + 1, m_subviews.end());
    setNeedsDisplay();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view)
{
    if (!view || view->m_superview != this)
        return;
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    std::rotate(m_subviews.begin(), it, it + 1);
    setNeedsDisplay();
}

void View::exchangeSubviews(size_t index1, size_t index2)
{
    if (index1 >= m_subviews.size() || index2 >= m_subviews.size())
        return;
    std::swap(m_subviews[index1], m_subviews[index2]);
    setNeedsDisplay();
}

void View::removeFromSuperview()
{
    if (!m_superview)
        return;
    // The order is: willMoveToSuperview, window-leaving notices, dropped constraints, detach,
    // didMoveToWindow over the subtree, then didMoveToSuperview.
    auto keep = self<View>();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWindowChange(oldWindow, nullptr);
    dropConstraintsLeaving();
    detachFromSuperview(true);
    if (oldWindow) {
        std::function<void(View*)> moved = [&](View* v) {
            v->didMoveToWindow();
            for (auto& c : v->m_subviews)
                moved(c.get());
        };
        moved(this);
    }
    didMoveToSuperview();
    // views tied to this one by constraints lose it as a reference
    notifyDependents();
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow)
{
    (void)oldWindow;
    std::function<void(View*)> will = [&](View* v) {
        v->willMoveToWindow(newWindow);
        for (auto& c : v->m_subviews)
            will(c.get());
    };
    will(this);
    if (!newWindow) {
        // a view leaving the window gives up first responder status
        auto fr = Responder::currentFirstResponder();
        if (auto frView = std::dynamic_pointer_cast<View>(fr); frView && frView->isDescendantOf(this))
            frView->resignFirstResponder();
    }
}

void View::willMoveToSuperview(View*) { }
void View::didMoveToSuperview() { }
void View::willMoveToWindow(Window*) { }
void View::didMoveToWindow() { }
void View::didAddSubview(View*) { }
void View::willRemoveSubview(View*) { }

// --- coordinates ----------------------------------------------------------------------

namespace {

Point toSuperview(const View& v, Point p)
{
    const Rect& b = v.bounds();
    // The point is made relative to the bounds midpoint, transformed, then added to the center.
    // For bounds (0, 0, 100, 50) centered at (60, 45), the point (0, 0) becomes (-50, -25) and
    // then (10, 20).
    Point local{p.x - b.midX(), p.y - b.midY()};
    if (!v.transform().isIdentity())
        local = v.transform().apply(local);
    return {local.x + v.center().x, local.y + v.center().y};
}

Point fromSuperview(const View& v, Point p)
{
    Point local{p.x - v.center().x, p.y - v.center().y};
    if (!v.transform().isIdentity())
        local = v.transform().inverted().apply(local);
    const Rect& b = v.bounds();
    return {local.x + b.midX(), local.y + b.midY()};
}

// Point in root coordinates (the root's bounds).
Point toRoot(const View* v, Point p)
{
    // The loop stops at the root without applying the root's own center or transform.
    for (; v->superviewPtr(); v = v->superviewPtr())
        p = toSuperview(*v, p);
    return p;
}

Point fromRoot(const View* v, Point p)
{
    std::vector<const View*> chain;
    for (; v->superviewPtr(); v = v->superviewPtr())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = fromSuperview(**it, p);
    return p;
}

const View* rootOf(const View* v)
{
    while (v->superviewPtr())
        v = v->superviewPtr();
    return v;
}

// The common ancestor of a and b, or null when they are in different trees.
const View* commonAncestor(const View* a, const View* b)
{
    // a's ancestors are walked upward, so the first one that also contains b is the nearest common
    // one.
    for (const View* x = a; x; x = x->superviewPtr()) {
        if (b->isDescendantOf(x))
            return x;
    }
    return nullptr;
}

Point upTo(const View* v, const View* ancestor, Point p)
{
    for (; v && v != ancestor; v = v->superviewPtr())
        p = toSuperview(*v, p);
    return p;
}

Point downFrom(const View* ancestor, const View* v, Point p)
{
    std::vector<const View*> chain;
    for (; v && v != ancestor; v = v->superviewPtr())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = fromSuperview(**it, p);
    return p;
}

} // namespace

Point View::convertPointTo(Point p, const View* view) const
{
    if (view == this)
        return p;
    if (!view)
        return toRoot(this, p);
    if (const View* common = commonAncestor(this, view))
        return downFrom(common, view, upTo(this, common, p));
    // different trees: both measured from their roots (as if roots were one window)
    (void)rootOf;
    // Views in different trees are compared as if their roots shared one coordinate space.
    return fromRoot(view, toRoot(this, p));
}

Point View::convertPointFrom(Point p, const View* view) const
{
    if (view == this)
        return p;
    if (!view)
        return fromRoot(this, p);
    return view->convertPointTo(p, this);
}

Rect View::convertRectTo(const Rect& r, const View* view) const
{
    if (view == this)
        return r;
    // All four corners are converted and their bounding box is taken, so a rotated rect grows to
    // enclose them.
    Point p[4] = {convertPointTo(r.origin, view), convertPointTo(Point{r.maxX(), r.minY()}, view),
                  convertPointTo(Point{r.minX(), r.maxY()}, view), convertPointTo(Point{r.maxX(), r.maxY()}, view)};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect View::convertRectFrom(const Rect& r, const View* view) const
{
    if (view == this)
        return r;
    if (!view) {
        // from root coordinates
        const View* root = rootOf(this);
        // A rect in root coordinates is converted from the root into this view.
        return root->convertRectTo(r, this);
    }
    return view->convertRectTo(r, this);
}

// --- hit testing ----------------------------------------------------------------------

bool View::pointInside(Point p, const Event*) const
{
    return m_bounds.contains(p);
}

std::shared_ptr<View> View::hitTest(Point p, const Event* event)
{
    // Hidden views, views not taking interaction, and nearly transparent views are skipped
    // together with their subtrees.
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01)
        return nullptr;
    // A child sticking out of its parent's bounds cannot be hit there, because the parent's test
    // fails first.
    if (!pointInside(p, event))
        return nullptr;
    // Children are tested from last to first, so the one drawn on top wins. The point is converted
    // into each child's bounds space.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        auto child = *it; // the child may change the list while testing
        if (auto hit = child->hitTest(fromSuperview(*child, p), event))
            return hit;
    }
    return self<View>();
}

// --- drawing --------------------------------------------------------------------------

void View::draw(GraphicsContext&, const Rect&) { }

void View::setNeedsDisplay()
{
    // A view outside any window marks nothing.
    if (Window* w = window())
        w->markDirty();
}

// --- gestures -------------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recogniser attached to another view is moved here; adding the same one twice changes
    // nothing.
    if (auto* old = recognizer->view(); old && old != this)
        old->removeGestureRecognizer(recognizer.get());
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    m_gestureRecognizers.push_back(recognizer);
    recognizer->attachTo(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                           [&](const auto& g) { return g.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    // keep holds the recogniser alive while it detaches after being erased.
    auto keep = *it;
    m_gestureRecognizers.erase(it);
    keep->attachTo(nullptr);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    return true;
}

bool View::preventsAncestorGestureRecognizer(const GestureRecognizer&) const
{
    return false;
}

// --- responder ------------------------------------------------------------------------

Responder* View::nextResponder() const
{
    // The owning responder comes first, then the superview.
    if (auto owner = m_owningResponder.lock())
        return owner.get();
    return m_superview;
}

// --- animation recording --------------------------------------------------------------

void View::geometryWillChange(int property)
{
    if (animation::inTransaction())
        animation::recordChange(*this, AnimatedProperty(property));
}

} // namespace ui

// --- layout ---------------------------------------------------------------------------

namespace ui {

void View::layoutSubviews() { }

void View::setNeedsLayout()
{
    // Ancestors are marked only when the flag first turns on.
    if (!m_needsLayout) {
        m_needsLayout = true;
        markAncestorsForLayout();
    }
    setNeedsDisplay();
}

void View::markAncestorsForLayout()
{
    // The walk stops at the first ancestor already flagged, since every ancestor above it is
    // flagged too.
    for (View* v = m_superview; v && !v->m_descendantNeedsLayout; v = v->m_superview)
        v->m_descendantNeedsLayout = true;
}

void View::setNeedsUpdateConstraints()
{
    m_needsUpdateConstraints = true;
    // The superview's pass solves this view's constraints, so the superview lays out as well.
    if (m_superview)
        m_superview->setNeedsLayout();
    setNeedsLayout();
}

void View::updateConstraints()
{
    m_needsUpdateConstraints = false;
}

void View::updateConstraintsIfNeeded()
{
    // Children are updated before their parent.
    auto children = m_subviews;
    for (auto& c : children)
        c->updateConstraintsIfNeeded();
    if (m_needsUpdateConstraints) {
        m_needsUpdateConstraints = false;
        updateConstraints();
    }
}

void View::layoutPass()
{
    bool self = m_needsLayout;
    // Flags are cleared before any work. A setNeedsLayout during layoutSubviews therefore sets
    // them again, and layoutIfNeeded runs another round.
    m_needsLayout = false;
    m_descendantNeedsLayout = false;
    if (self) {
        auto children = m_subviews;
        for (auto& c : children) {
            // Pending constraint updates of the children run before solveSubviews solves them.
            if (c->m_needsUpdateConstraints) {
                c->m_needsUpdateConstraints = false;
                c->updateConstraints();
            }
        }
        LayoutEngine::solveSubviews(*this);
        layoutSubviews();
        m_laidOutOnce = true;
    }
    auto children = m_subviews;
    for (auto& c : children) {
        // The pass descends only into children that are still attached and still flagged.
        if (c->m_superview == this && (c->m_needsLayout || c->m_descendantNeedsLayout))
            c->layoutPass();
    }
}

void View::layoutIfNeeded()
{
    auto keep = weak_from_this().lock();
    // pending layout of the ancestors comes first: it may move or resize this view
    View* start = this;
    // The topmost ancestor that needs layout is chosen as the start.
    for (View* v = m_superview; v; v = v->m_superview) {
        if (v->m_needsLayout)
            start = v;
    }
    auto keepStart = start->weak_from_this().lock();
    if (start->m_needsUpdateConstraints) {
        start->m_needsUpdateConstraints = false;
        start->updateConstraints();
    }
    constexpr int kMaxRounds = 12;
    int round = 0;
    for (; round < kMaxRounds && (start->m_needsLayout || start->m_descendantNeedsLayout); ++round) {
        LayoutEngine::beginPass();
        start->layoutPass();
    }
    // If the layout has not settled after 12 rounds, a warning is logged once per start view, and
    // the flags of its whole subtree are cleared.
    if (round == kMaxRounds && (start->m_needsLayout || start->m_descendantNeedsLayout)) {
        if (!start->m_solver.problemReported) {
            start->m_solver.problemReported = true;
            base::logWarning("layout: the layout of a view tree did not settle; keeping the last frames");
        }
        // leave it for the next run instead of spinning
        std::function<void(View*)> clear = [&](View* v) {
            v->m_needsLayout = false;
            v->m_descendantNeedsLayout = false;
            for (auto& c : v->m_subviews)
                clear(c.get());
        };
        clear(start);
    }
}

void View::notifyDependents()
{
    if (m_dependents.empty())
        return;
    View* solving = LayoutEngine::solvingParent();
    for (auto it = m_dependents.begin(); it != m_dependents.end();) {
        auto d = it->lock();
        if (!d) {
            // Dependents that no longer exist are pruned as the loop goes.
            it = m_dependents.erase(it);
            continue;
        }
        // The parent being solved is skipped, because it is in the middle of its own pass.
        if (d->m_superview && d->m_superview != solving)
            d->m_superview->setNeedsLayout();
        ++it;
    }
}

Size View::intrinsicContentSize() const
{
    return Size{-1, -1};
}

double View::intrinsicHeightForWidth(double) const
{
    return intrinsicContentSize().height;
}

void View::invalidateIntrinsicContentSize()
{
    // Only views with constraints react, since autoresizing ignores the intrinsic size.
    if (m_constraints.empty())
        return;
    if (m_superview)
        m_superview->setNeedsLayout();
    setNeedsLayout();
}

Size View::sizeThatFits(const Size&) const
{
    return m_bounds.size;
}

void View::sizeToFit()
{
    Size s = sizeThatFits(m_bounds.size);
    Rect f = frame();
    // The frame origin is kept, not the center.
    setFrame(Rect(f.origin, s));
}

// --- removal of constraints with a subtree -----------------------------------------------

void View::dropConstraintsLeaving()
{
    // The first pass removes constraints owned by the subtree whose second view has expired or
    // lies outside it. A constraint with no second view but a second attribute refers to the
    // superview, which is outside only for the subtree's root. The second pass removes, from
    // outside views that depend on a subtree view, their constraints to that view.
    std::vector<View*> subtree;
    std::function<void(View*)> collect = [&](View* v) {
        subtree.push_back(v);
        for (auto& c : v->m_subviews)
            collect(c.get());
    };
    collect(this);
    auto inside = [&](const View* v) { return std::find(subtree.begin(), subtree.end(), v) != subtree.end(); };
    for (View* x : subtree) {
        // The loop runs over a copy, because uninstallConstraint changes the list.
        auto list = x->m_constraints;
        for (auto& c : list) {
            const View* target = nullptr;
            std::shared_ptr<View> second;
            if (c->hasSecondView()) {
                second = c->secondView();
                target = second.get();
                if (!target) {
                    x->uninstallConstraint(c.get());
                    continue;
                }
            } else if (c->secondAttribute() != LayoutAttribute::None) {
                target = x->m_superview;
            }
            if (target && !inside(target))
                x->uninstallConstraint(c.get());
        }
    }
    for (View* x : subtree) {
        auto deps = x->m_dependents;
        for (auto& w : deps) {
            auto d = w.lock();
            if (!d || inside(d.get()))
                continue;
            auto list = d->m_constraints;
            for (auto& c : list) {
                if (c->secondView().get() == x)
                    d->uninstallConstraint(c.get());
            }
        }
    }
}

} // namespace ui
