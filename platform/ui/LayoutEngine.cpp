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

double rectValue(const Rect& r, LayoutAttribute a)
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

} // namespace

void LayoutEngine::beginPass()
{
    ++g_pass;
}

View* LayoutEngine::solvingParent()
{
    return g_solvingParent;
}

bool LayoutEngine::ensureResolved(View& view, int axis)
{
    if (view.m_constraints.empty() || !view.m_superview)
        return true;
    return solveAxis(view, axis);
}

bool LayoutEngine::solveAxis(View& v, int axis)
{
    if (v.m_solvePass[axis] == g_pass) {
        switch (v.m_solveState[axis]) {
        case InProgress:
            g_cycle = true;
            if (!v.m_constraintProblemReported) {
                v.m_constraintProblemReported = true;
                base::logWarning("layout: circular constraints through " + describe(v) + " ("
                                 + (axis ? "vertical" : "horizontal") + "); keeping the last frames");
            }
            return false;
        case Solved: return true;
        default: return false;
        }
    }
    v.m_solvePass[axis] = g_pass;
    v.m_solveState[axis] = InProgress;
    View* S = v.m_superview;
    auto fail = [&] {
        v.m_solveState[axis] = Failed;
        return false;
    };
    if (!S) {
        v.m_solveState[axis] = Solved;
        return true;
    }

    std::vector<Term> terms;
    // copy: solving others may change this view's list (updateConstraints hooks do not run here, but be safe)
    auto constraints = v.m_constraints;
    for (auto& c : constraints) {
        LayoutAttribute a = c->firstAttribute();
        if (axisOf(a) != axis || a == LayoutAttribute::None)
            continue;
        Kind kind = kindOf(a);
        double m = c->multiplier(), k = c->constant();
        LayoutAttribute b = c->secondAttribute();
        std::shared_ptr<View> held;
        View* R = nullptr;
        if (c->hasSecondView()) {
            held = c->secondView();
            if (!held)
                continue; // the view it referred to is gone
            R = held.get();
        } else if (kind == Kind::Length) {
            terms.push_back({kind, c->relation(), k, false});
            continue;
        } else {
            R = S;
        }
        if (b == LayoutAttribute::None)
            b = a;
        int axisB = axisOf(b);
        Kind kindB = kindOf(b);

        if (kindB == Kind::Length) {
            double len = 0;
            if (R == &v) {
                if (axisB == axis)
                    continue; // width = own width: nothing to learn
                if (!solveAxis(v, axisB) && g_cycle)
                    return fail();
                len = rectValue(layoutFrame(v), b);
            } else {
                if (!ensureResolved(*R, axisB) && g_cycle)
                    return fail();
                len = rectValue(R->bounds(), b);
            }
            terms.push_back({kind, c->relation(), len * m + k, false});
            continue;
        }

        if (R == &v)
            continue; // an edge against itself says nothing
        double value = 0;
        bool relative = false;
        if (R == S) {
            if (kindB != Kind::Min && !ensureResolved(*S, axisB) && g_cycle)
                return fail();
            // the superview's content area: a scrolled view's subviews stay put
            value = rectValue(Rect(Point{}, S->bounds().size), b);
        } else if (R->m_superview == S) {
            if (!ensureResolved(*R, axisB) && g_cycle)
                return fail();
            value = rectValue(layoutFrame(*R), b);
        } else if (R->isDescendantOf(&v)) {
            for (View* x = R; x && x != &v; x = x->m_superview) {
                if (!ensureResolved(*x, axisB) && g_cycle)
                    return fail();
            }
            Rect r = R->convertRectTo(R->bounds(), &v);
            value = rectValue(r, b) - (axis ? v.bounds().minY() : v.bounds().minX());
            relative = true;
        } else {
            // another subtree: bring its rectangle into the superview's coordinates
            const View* common = nullptr;
            for (View* x = S; x; x = x->m_superview) {
                if (R->isDescendantOf(x)) {
                    common = x;
                    break;
                }
            }
            if (!common)
                continue; // not in the same tree (yet)
            for (View* x = R; x && x != common; x = x->m_superview) {
                if (!ensureResolved(*x, axisB) && g_cycle)
                    return fail();
            }
            for (View* x = S; x && x != common; x = x->m_superview) {
                if (x->m_solvePass[axisB] == g_pass && x->m_solveState[axisB] == InProgress)
                    continue; // an ancestor being solved now: its position does not change our value
                if (!ensureResolved(*x, axisB) && g_cycle)
                    return fail();
            }
            Rect r = R->convertRectTo(R->bounds(), S);
            value = rectValue(r, b);
        }
        terms.push_back({kind, c->relation(), value * m + k, relative});
    }

    if (terms.empty()) {
        v.m_solveState[axis] = Solved;
        return true;
    }

    Rect current = layoutFrame(v);
    double curMin = axis ? current.minY() : current.minX();
    double curLen = axis ? current.height() : current.width();

    bool has[4] = {false, false, false, false};
    double val[4] = {0, 0, 0, 0};
    bool conflict = false;
    auto put = [&](Kind kd, double x) {
        int i = int(kd);
        if (has[i]) {
            if (std::fabs(val[i] - x) > 0.001)
                conflict = true;
            return;
        }
        has[i] = true;
        val[i] = x;
    };
    std::vector<Term> inequalities;
    for (auto& t : terms) {
        if (t.relation != LayoutRelation::Equal) {
            if (!t.relative)
                inequalities.push_back(t);
            continue;
        }
        if (t.relative) {
            // own edge = own min + x: only the far edge and the centre tell a length
            if (t.kind == Kind::Max)
                put(Kind::Length, t.value);
            else if (t.kind == Kind::Center)
                put(Kind::Length, 2 * t.value);
            else if (t.kind == Kind::Min && std::fabs(t.value) > 0.001)
                conflict = true;
            else if (t.kind == Kind::Length)
                put(Kind::Length, t.value);
            continue;
        }
        put(t.kind, t.value);
    }

    const int MIN = int(Kind::Min), MAX = int(Kind::Max), CEN = int(Kind::Center), LEN = int(Kind::Length);
    int positions = int(has[MIN]) + int(has[MAX]) + int(has[CEN]);
    double mn = curMin, len = curLen;
    bool lenFixed = has[LEN];
    if (has[LEN]) {
        len = val[LEN];
        if (positions >= 2)
            conflict = true;
        if (has[MIN])
            mn = val[MIN];
        else if (has[MAX])
            mn = val[MAX] - len;
        else if (has[CEN])
            mn = val[CEN] - len / 2;
    } else if (positions >= 2) {
        lenFixed = true;
        if (has[MIN] && has[MAX]) {
            mn = val[MIN];
            len = val[MAX] - val[MIN];
            if (has[CEN] && std::fabs(mn + len / 2 - val[CEN]) > 0.001)
                conflict = true;
        } else if (has[MIN]) {
            mn = val[MIN];
            len = 2 * (val[CEN] - val[MIN]);
        } else {
            len = 2 * (val[MAX] - val[CEN]);
            mn = val[MAX] - len;
        }
    } else {
        double intrinsic = -1;
        Size is = v.intrinsicContentSize();
        if (axis == 0) {
            intrinsic = is.width;
        } else if (is.height >= 0) {
            // the text's height depends on the width: settle the width first
            if (!(v.m_solvePass[0] == g_pass && v.m_solveState[0] == InProgress)) {
                bool saved = g_cycle;
                solveAxis(v, 0);
                g_cycle = saved;
            }
            intrinsic = v.intrinsicHeightForWidth(v.bounds().width());
        }
        if (intrinsic >= 0)
            len = intrinsic;
        if (has[MIN])
            mn = val[MIN];
        else if (has[MAX])
            mn = val[MAX] - len;
        else if (has[CEN])
            mn = val[CEN] - len / 2;
    }

    // inequalities bound the length when it is free, else move the view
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
                if (!has[MIN] && has[MAX])
                    mn = anchorMax - len;
                else if (!has[MIN] && has[CEN])
                    mn = anchorCen - len / 2;
            } else {
                conflict = true;
            }
            break;
        case Kind::Min:
            if (!has[MIN] && !lenFixed && (has[MAX] || has[CEN])) {
                mn += d;
                len -= has[CEN] ? 2 * d : d;
            } else if (!has[MIN]) {
                mn += d;
            } else {
                conflict = true;
            }
            break;
        case Kind::Max:
            if (!has[MAX] && !lenFixed && (has[MIN] || has[CEN]))
                len += has[CEN] ? 2 * d : d, mn -= has[CEN] ? d : 0;
            else if (!has[MAX] && !has[MIN] && !has[CEN])
                mn += d;
            else if (!has[MAX] && !lenFixed)
                len += d;
            else
                conflict = true;
            break;
        case Kind::Center:
            if (!has[CEN] && !has[MIN] && !has[MAX])
                mn += d;
            else
                conflict = true;
            break;
        }
    }

    if (conflict && !v.m_constraintProblemReported) {
        v.m_constraintProblemReported = true;
        base::logWarning("layout: conflicting constraints on " + describe(v) + " (" + (axis ? "vertical" : "horizontal")
                         + "); some are not satisfied");
    }
    if (!std::isfinite(mn) || !std::isfinite(len))
        return fail();
    if (len < 0)
        len = 0;

    if (axis == 0) {
        v.setCenter(Point{mn + len / 2, v.center().y});
        if (len != v.bounds().width())
            v.setBounds(Rect(v.bounds().origin, Size{len, v.bounds().height()}));
    } else {
        v.setCenter(Point{v.center().x, mn + len / 2});
        if (len != v.bounds().height())
            v.setBounds(Rect(v.bounds().origin, Size{v.bounds().width(), len}));
    }
    v.m_solveState[axis] = Solved;
    return true;
}

void LayoutEngine::solveSubviews(View& parent)
{
    View* saved = g_solvingParent;
    g_solvingParent = &parent;
    auto children = parent.m_subviews;
    for (auto& child : children) {
        if (child->m_constraints.empty() || child->m_superview != &parent)
            continue;
        for (int axis = 0; axis < 2; ++axis) {
            g_cycle = false;
            solveAxis(*child, axis);
        }
    }
    g_cycle = false;
    g_solvingParent = saved;
}

} // namespace ui
