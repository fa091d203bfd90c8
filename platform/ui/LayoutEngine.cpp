#include "platform/ui/LayoutEngine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

enum SolveState : uint8_t { Unsolved = 0, InProgress = 1, Solved = 2, Failed = 3 };
enum class Kind { Min, Max, Center, Length };

uint64_t g_pass = 1;
View* g_solvingParent = nullptr;
// Set when the current solve ran into a node already in progress.
bool g_cycle = false;

int axisOf(LayoutAttribute a)
{
    switch (a) {
    case LayoutAttribute::Top:
    case LayoutAttribute::Bottom:
    case LayoutAttribute::CenterY:
    case LayoutAttribute::Height: return 1;
    default: return 0;
    }
}

Kind kindOf(LayoutAttribute a)
{
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Top: return Kind::Min;
    case LayoutAttribute::Right:
    case LayoutAttribute::Bottom: return Kind::Max;
    case LayoutAttribute::CenterX:
    case LayoutAttribute::CenterY: return Kind::Center;
    default: return Kind::Length;
    }
}

double layoutEngineRectValue(const Rect& r, LayoutAttribute a)
{
    switch (a) {
    case LayoutAttribute::Left: return r.minX();
    case LayoutAttribute::Right: return r.maxX();
    case LayoutAttribute::Top: return r.minY();
    case LayoutAttribute::Bottom: return r.maxY();
    case LayoutAttribute::CenterX: return r.midX();
    case LayoutAttribute::CenterY: return r.midY();
    case LayoutAttribute::Width: return r.width();
    case LayoutAttribute::Height: return r.height();
    default: return 0;
    }
}

// The frame constraints work on: centre and bounds size, without the transform.
Rect layoutFrame(const View& v)
{
    Size s = v.bounds().size;
    return Rect(v.center().x - s.width / 2, v.center().y - s.height / 2, s.width, s.height);
}

std::string describe(const View& v)
{
    if (!v.debugName().empty())
        return v.debugName();
    int status = 0;
    const char* mangled = typeid(v).name();
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}

struct Term {
    Kind kind;
    LayoutRelation relation;
    double value;
    // relative to the view's own min edge (the constraint refers to a descendant)
    bool relative;
};

// What the equalities fix on one axis: any of the min edge, max edge, centre and length.
struct Pins {
    bool has[4] = {false, false, false, false};
    double val[4] = {0, 0, 0, 0};
    bool conflict = false;

    bool pinned(Kind k) const { return has[int(k)]; }
    double operator[](Kind k) const { return val[int(k)]; }
    int positions() const { return int(pinned(Kind::Min)) + int(pinned(Kind::Max)) + int(pinned(Kind::Center)); }
    // Two positions or a length leave nothing for the intrinsic size to say.
    bool fixLength() const { return pinned(Kind::Length) || positions() >= 2; }
    // The first value of a kind holds; a different later one is a conflict.
    void put(Kind k, double x)
    {
        int i = int(k);
        if (has[i]) {
            if (std::fabs(val[i] - x) > 0.001)
                conflict = true;
            return;
        }
        has[i] = true;
        val[i] = x;
    }
};

// Where the view's min edge and length end up on the axis.
struct Span {
    double min;
    double length;
    bool lengthFixed;
};

// Equalities pin edges, centre or length; relative ones (own edge = own min + x) can only tell a
// length. Returns the inequalities on the superview's side for the later bounding step.
std::vector<Term> pinEqualities(const std::vector<Term>& terms, Pins& pins)
{
    std::vector<Term> inequalities;
    for (auto& t : terms) {
        if (t.relation != LayoutRelation::Equal) {
            if (!t.relative)
                inequalities.push_back(t);
            continue;
        }
        if (t.relative) {
            // only the far edge and the centre tell a length
            if (t.kind == Kind::Max)
                pins.put(Kind::Length, t.value);
            else if (t.kind == Kind::Center)
                pins.put(Kind::Length, 2 * t.value);
            else if (t.kind == Kind::Min && std::fabs(t.value) > 0.001)
                pins.conflict = true;
            else if (t.kind == Kind::Length)
                pins.put(Kind::Length, t.value);
            continue;
        }
        pins.put(t.kind, t.value);
    }
    return inequalities;
}

// With the length known, one position places the span (the min edge wins over the max edge
// over the centre); with none it stays where it is.
void anchorSpan(const Pins& pins, Span& span)
{
    if (pins.pinned(Kind::Min))
        span.min = pins[Kind::Min];
    else if (pins.pinned(Kind::Max))
        span.min = pins[Kind::Max] - span.length;
    else if (pins.pinned(Kind::Center))
        span.min = pins[Kind::Center] - span.length / 2;
}

// The span the pins give: a pinned length, else two positions, else the intrinsic length
// (negative: none, the current length stays) placed by the one position there is.
void placeByPins(Pins& pins, Span& span, double intrinsic)
{
    span.lengthFixed = pins.fixLength();
    if (pins.pinned(Kind::Length)) {
        span.length = pins[Kind::Length];
        if (pins.positions() >= 2)
            pins.conflict = true;
        anchorSpan(pins, span);
    } else if (pins.positions() >= 2) {
        if (pins.pinned(Kind::Min) && pins.pinned(Kind::Max)) {
            span.min = pins[Kind::Min];
            span.length = pins[Kind::Max] - pins[Kind::Min];
            if (pins.pinned(Kind::Center) && std::fabs(span.min + span.length / 2 - pins[Kind::Center]) > 0.001)
                pins.conflict = true;
        } else if (pins.pinned(Kind::Min)) {
            span.min = pins[Kind::Min];
            span.length = 2 * (pins[Kind::Center] - pins[Kind::Min]);
        } else {
            span.length = 2 * (pins[Kind::Max] - pins[Kind::Center]);
            span.min = pins[Kind::Max] - span.length;
        }
    } else {
        if (intrinsic >= 0)
            span.length = intrinsic;
        anchorSpan(pins, span);
    }
}

// Inequalities bound the length when it is free, else move the view; one that can do
// neither is a conflict.
void applyInequalities(const std::vector<Term>& inequalities, Pins& pins, Span& span)
{
    const bool hasMin = pins.pinned(Kind::Min), hasMax = pins.pinned(Kind::Max), hasCen = pins.pinned(Kind::Center);
    double& mn = span.min;
    double& len = span.length;
    const bool lenFixed = span.lengthFixed;
    for (auto& t : inequalities) {
        double x = t.kind == Kind::Min ? mn
            : t.kind == Kind::Max      ? mn + len
            : t.kind == Kind::Center   ? mn + len / 2
                                       : len;
        bool violated = t.relation == LayoutRelation::GreaterThanOrEqual ? x < t.value - 0.001 : x > t.value + 0.001;
        if (!violated)
            continue;
        double d = t.value - x;
        switch (t.kind) {
        case Kind::Length:
            if (!lenFixed) {
                double anchorMax = mn + len, anchorCen = mn + len / 2;
                len = t.value;
                if (!hasMin && hasMax)
                    mn = anchorMax - len;
                else if (!hasMin && hasCen)
                    mn = anchorCen - len / 2;
            } else {
                pins.conflict = true;
            }
            break;
        case Kind::Min:
            if (!hasMin && !lenFixed && (hasMax || hasCen)) {
                mn += d;
                len -= hasCen ? 2 * d : d;
            } else if (!hasMin) {
                mn += d;
            } else {
                pins.conflict = true;
            }
            break;
        case Kind::Max:
            if (!hasMax && !lenFixed && (hasMin || hasCen))
                len += hasCen ? 2 * d : d, mn -= hasCen ? d : 0;
            else if (!hasMax && !hasMin && !hasCen)
                mn += d;
            else if (!hasMax && !lenFixed)
                len += d;
            else
                pins.conflict = true;
            break;
        case Kind::Center:
            if (!hasCen && !hasMin && !hasMax)
                mn += d;
            else
                pins.conflict = true;
            break;
        }
    }
}

// Sets the view's centre and size on the axis from the span.
void applySpan(View& v, int axis, const Span& span)
{
    double mn = span.min, len = span.length;
    if (axis == 0) {
        v.setCenter(Point{mn + len / 2, v.center().y});
        if (len != v.bounds().width())
            v.setBounds(Rect(v.bounds().origin, Size{len, v.bounds().height()}));
    } else {
        v.setCenter(Point{v.center().x, mn + len / 2});
        if (len != v.bounds().height())
            v.setBounds(Rect(v.bounds().origin, Size{v.bounds().width(), len}));
    }
}

// Solves one axis of a view: checks the pass (a view met again while in progress is a cycle),
// collects its constraints as terms (solving what they refer to first, depth first), pins the
// equalities, places the span (the intrinsic size filling a missing length), bounds it by the
// inequalities and applies it.
class AxisSolver {
public:
    explicit AxisSolver(LayoutSolverKey key)
        : m_key(key)
    {
    }

    bool solve(View& v, int axis)
    {
        auto& st = slot(v);
        if (st.pass[axis] == g_pass)
            return revisit(v, axis);
        st.pass[axis] = g_pass;
        st.state[axis] = InProgress;
        if (!v.superviewPtr())
            return settle(v, axis, Solved);

        std::vector<Term> terms;
        if (!collectTerms(v, axis, terms))
            return settle(v, axis, Failed);
        if (terms.empty())
            return settle(v, axis, Solved);

        Pins pins;
        std::vector<Term> inequalities = pinEqualities(terms, pins);
        Rect current = layoutFrame(v);
        Span span{axis ? current.minY() : current.minX(), axis ? current.height() : current.width(), false};
        placeByPins(pins, span, pins.fixLength() ? -1 : intrinsicLength(v, axis));
        applyInequalities(inequalities, pins, span);

        if (pins.conflict)
            reportOnce(v, "conflicting constraints on ", axis, "some are not satisfied");
        if (!std::isfinite(span.min) || !std::isfinite(span.length))
            return settle(v, axis, Failed);
        if (span.length < 0)
            span.length = 0;
        applySpan(v, axis, span);
        return settle(v, axis, Solved);
    }

private:
    enum class Found { Value, Skip, Cycle };

    LayoutSolverState& slot(View& v) const { return v.layoutSolverState(m_key); }

    bool inProgress(View& v, int axis) const
    {
        auto& st = slot(v);
        return st.pass[axis] == g_pass && st.state[axis] == InProgress;
    }

    bool settle(View& v, int axis, SolveState state)
    {
        slot(v).state[axis] = state;
        return state == Solved;
    }

    // A view already met in this pass: solved, failed, or (still in progress) a cycle.
    bool revisit(View& v, int axis)
    {
        switch (slot(v).state[axis]) {
        case InProgress:
            g_cycle = true;
            reportOnce(v, "circular constraints through ", axis, "keeping the last frames");
            return false;
        case Solved: return true;
        default: return false;
        }
    }

    // One warning per view until its constraints change, not one per pass.
    void reportOnce(View& v, const char* what, int axis, const char* outcome)
    {
        auto& st = slot(v);
        if (st.problemReported)
            return;
        st.problemReported = true;
        base::logWarning(std::string("layout: ") + what + describe(v) + " (" + (axis ? "vertical" : "horizontal")
                         + "); " + outcome);
    }

    // Views without constraints (or a superview) stay where they are.
    bool ensureResolved(View& v, int axis)
    {
        if (!v.hasConstraints() || !v.superviewPtr())
            return true;
        return solve(v, axis);
    }

    // Resolving a view the value depends on stops the solve only when that ran into a cycle.
    bool cycleResolving(View& v, int axis) { return !ensureResolved(v, axis) && g_cycle; }

    // Every constraint of this axis as a term; false when a cycle stopped the collection.
    bool collectTerms(View& v, int axis, std::vector<Term>& terms)
    {
        // copy: solving others may change this view's list (updateConstraints hooks do not run here, but be safe)
        auto constraints = v.installedConstraints();
        for (auto& c : constraints) {
            LayoutAttribute a = c->firstAttribute();
            if (axisOf(a) != axis || a == LayoutAttribute::None)
                continue;
            Term t{};
            switch (termFor(v, axis, *c, t)) {
            case Found::Value: terms.push_back(t); break;
            case Found::Skip: break;
            case Found::Cycle: return false;
            }
        }
        return true;
    }

    // The value one constraint gives an own edge, centre or length, by what it refers to.
    Found termFor(View& v, int axis, const Constraint& c, Term& out)
    {
        LayoutAttribute a = c.firstAttribute();
        Kind kind = kindOf(a);
        double m = c.multiplier(), k = c.constant();
        LayoutAttribute b = c.secondAttribute();
        View* S = v.superviewPtr();
        std::shared_ptr<View> held;
        View* R = nullptr;
        if (c.hasSecondView()) {
            held = c.secondView();
            if (!held)
                return Found::Skip; // the view it referred to is gone
            R = held.get();
        } else if (kind == Kind::Length) {
            out = {kind, c.relation(), k, false};
            return Found::Value;
        } else {
            R = S;
        }
        if (b == LayoutAttribute::None)
            b = a;

        double value = 0;
        bool relative = false;
        Found found;
        if (kindOf(b) == Kind::Length)
            found = lengthOf(v, axis, *R, b, value);
        else if (R == &v)
            found = Found::Skip; // an edge against itself says nothing
        else if (R == S)
            found = edgeOfSuperview(*S, b, value);
        else if (R->superviewPtr() == S)
            found = edgeOfSibling(*R, b, value);
        else if ((relative = R->isDescendantOf(&v)))
            found = edgeOfDescendant(v, axis, *R, b, value);
        else
            found = edgeInOtherSubtree(*S, *R, b, value);
        if (found == Found::Value)
            out = {kind, c.relation(), value * m + k, relative};
        return found;
    }

    // A length of this view's other axis or of another view, once that is solved.
    Found lengthOf(View& v, int axis, View& R, LayoutAttribute b, double& value)
    {
        int axisB = axisOf(b);
        if (&R == &v) {
            if (axisB == axis)
                return Found::Skip; // width = own width: nothing to learn
            if (!solve(v, axisB) && g_cycle)
                return Found::Cycle;
            value = layoutEngineRectValue(layoutFrame(v), b);
        } else {
            if (cycleResolving(R, axisB))
                return Found::Cycle;
            value = layoutEngineRectValue(R.bounds(), b);
        }
        return Found::Value;
    }

    // The superview's content area: a scrolled view's subviews stay put.
    Found edgeOfSuperview(View& S, LayoutAttribute b, double& value)
    {
        if (kindOf(b) != Kind::Min && cycleResolving(S, axisOf(b)))
            return Found::Cycle;
        value = layoutEngineRectValue(Rect(Point{}, S.bounds().size), b);
        return Found::Value;
    }

    // A sibling's edge, in the coordinates the view is placed in already.
    Found edgeOfSibling(View& R, LayoutAttribute b, double& value)
    {
        if (cycleResolving(R, axisOf(b)))
            return Found::Cycle;
        value = layoutEngineRectValue(layoutFrame(R), b);
        return Found::Value;
    }

    // A descendant's edge, relative to the view's own min edge (the chain up to the view solved first).
    Found edgeOfDescendant(View& v, int axis, View& R, LayoutAttribute b, double& value)
    {
        for (View* x = &R; x && x != &v; x = x->superviewPtr()) {
            if (cycleResolving(*x, axisOf(b)))
                return Found::Cycle;
        }
        Rect r = R.convertRectTo(R.bounds(), &v);
        value = layoutEngineRectValue(r, b) - (axis ? v.bounds().minY() : v.bounds().minX());
        return Found::Value;
    }

    // Another subtree: both chains up to the common ancestor solved, then the rectangle brought
    // into the superview's coordinates. A view not in the same tree (yet) says nothing.
    Found edgeInOtherSubtree(View& S, View& R, LayoutAttribute b, double& value)
    {
        int axisB = axisOf(b);
        const View* common = nullptr;
        for (View* x = &S; x; x = x->superviewPtr()) {
            if (R.isDescendantOf(x)) {
                common = x;
                break;
            }
        }
        if (!common)
            return Found::Skip;
        for (View* x = &R; x && x != common; x = x->superviewPtr()) {
            if (cycleResolving(*x, axisB))
                return Found::Cycle;
        }
        for (View* x = &S; x && x != common; x = x->superviewPtr()) {
            if (inProgress(*x, axisB))
                continue; // an ancestor being solved now: its position does not change our value
            if (cycleResolving(*x, axisB))
                return Found::Cycle;
        }
        Rect r = R.convertRectTo(R.bounds(), &S);
        value = layoutEngineRectValue(r, b);
        return Found::Value;
    }

    // The natural length on the axis (negative: none). Text's height depends on the width, so
    // the width is settled first unless it is the one being solved now.
    double intrinsicLength(View& v, int axis)
    {
        Size is = v.intrinsicContentSize();
        if (axis == 0)
            return is.width;
        if (is.height < 0)
            return -1;
        if (!inProgress(v, 0)) {
            bool saved = g_cycle;
            solve(v, 0);
            g_cycle = saved;
        }
        return v.intrinsicHeightForWidth(v.bounds().width());
    }

    LayoutSolverKey m_key;
};

} // namespace

void LayoutEngine::beginPass()
{
    ++g_pass;
}

View* LayoutEngine::solvingParent()
{
    return g_solvingParent;
}

void LayoutEngine::solveSubviews(View& parent)
{
    View* saved = g_solvingParent;
    g_solvingParent = &parent;
    AxisSolver solver{LayoutSolverKey{}};
    auto children = parent.subviews();
    for (auto& child : children) {
        if (!child->hasConstraints() || child->superviewPtr() != &parent)
            continue;
        for (int axis = 0; axis < 2; ++axis) {
            g_cycle = false;
            solver.solve(*child, axis);
        }
    }
    g_cycle = false;
    g_solvingParent = saved;
}

} // namespace ui
