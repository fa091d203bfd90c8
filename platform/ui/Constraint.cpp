/*
 * Turns the builder calls made inside a view's constraint block into installed constraints.
 * ConstraintMaker hands out ConstraintAttribute groups; each equalTo-style call goes through
 * relate(), which makes one Constraint per attribute and collects them in a ConstraintDescription
 * owned by the maker. The description's modifiers adjust constants, multipliers and priorities by
 * writing fields directly, with no layout request, so they belong inside the block, before
 * View::makeConstraints or updateConstraints installs everything and calls constraintsDidChange
 * once. Installing also records the view in the target view's weak list of dependents.
 */
#include "platform/ui/Constraint.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/View.h"

namespace ui {

// --- Constraint -------------------------------------------------------------------------

Constraint::Constraint(View* first, LayoutAttribute firstAttribute, LayoutRelation relation, std::weak_ptr<View> second,
                       LayoutAttribute secondAttribute, double multiplier, double constant)
    : m_first(first)
    , m_firstAttribute(firstAttribute)
    , m_relation(relation)
    , m_second(std::move(second))
    , m_hasSecond(!m_second.expired())
    , m_secondAttribute(secondAttribute)
    , m_multiplier(multiplier)
    , m_constant(constant)
{
}

void Constraint::setConstant(double constant)
{
    // An unchanged constant returns here, so no layout pass is requested.
    if (constant == m_constant)
        return;
    m_constant = constant;
    // A constraint that is not installed, or whose view has been cleared, only stores the value;
    // it takes effect when it is installed.
    if (m_installed && m_first)
        m_first->constraintsDidChange();
}

void Constraint::setInset(double inset)
{
    // Right and Bottom are negated so that a positive inset moves the edge inwards: setInset(8) on
    // Right stores -8. Size and centre attributes ignore the call.
    switch (m_firstAttribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Top: setConstant(inset); break;
    case LayoutAttribute::Right:
    case LayoutAttribute::Bottom: setConstant(-inset); break;
    default: break;
    }
}

void Constraint::uninstall()
{
    // Does nothing on an inactive constraint; the view's uninstallConstraint clears the flag and
    // the owner pointer.
    if (m_installed && m_first)
        m_first->uninstallConstraint(this);
}

bool Constraint::sameShape(const Constraint& o) const
{
    // The constant and the first view are left out. The targets are compared by the views they
    // point to now, and m_hasSecond keeps a constraint made without a target apart from one whose
    // target has gone. Priority is part of the shape, so an update that changes priority installs
    // a second constraint instead of editing the first.
    return m_firstAttribute == o.m_firstAttribute && m_relation == o.m_relation && m_hasSecond == o.m_hasSecond
        && m_second.lock() == o.m_second.lock() && m_secondAttribute == o.m_secondAttribute
        && m_multiplier == o.m_multiplier && m_priority == o.m_priority;
}

// --- ConstraintDescription ----------------------------------------------------------------

ConstraintDescription& ConstraintDescription::offset(double value)
{
    // Every constraint of the description gets the same constant: edges.equalTo(v).offset(5) gives
    // 5 to all four edges, where insets would negate the right and bottom ones.
    for (auto& c : m_constraints)
        c->m_constant = value;
    return *this;
}

ConstraintDescription& ConstraintDescription::inset(double value)
{
    return insets(EdgeInsets{value, value, value, value});
}

ConstraintDescription& ConstraintDescription::insets(const EdgeInsets& e)
{
    // With top=10, left=20, bottom=30 and right=40 the edge constants become 10, 20, -30 and -40;
    // width, height and centre constraints keep theirs.
    for (auto& c : m_constraints) {
        switch (c->m_firstAttribute) {
        case LayoutAttribute::Left: c->m_constant = e.left; break;
        case LayoutAttribute::Top: c->m_constant = e.top; break;
        case LayoutAttribute::Right: c->m_constant = -e.right; break;
        case LayoutAttribute::Bottom: c->m_constant = -e.bottom; break;
        default: break;
        }
    }
    return *this;
}

ConstraintDescription& ConstraintDescription::sizeOffset(Size offset)
{
    for (auto& c : m_constraints) {
        if (c->m_firstAttribute == LayoutAttribute::Width)
            c->m_constant = offset.width;
        else if (c->m_firstAttribute == LayoutAttribute::Height)
            c->m_constant = offset.height;
    }
    return *this;
}

ConstraintDescription& ConstraintDescription::centerOffset(Point offset)
{
    for (auto& c : m_constraints) {
        if (c->m_firstAttribute == LayoutAttribute::CenterX)
            c->m_constant = offset.x;
        else if (c->m_firstAttribute == LayoutAttribute::CenterY)
            c->m_constant = offset.y;
    }
    return *this;
}

ConstraintDescription& ConstraintDescription::multipliedBy(double factor)
{
    // Replaces the multiplier rather than compounding it: multipliedBy(2).multipliedBy(3) leaves
    // 3.
    for (auto& c : m_constraints)
        c->m_multiplier = factor;
    return *this;
}

ConstraintDescription& ConstraintDescription::dividedBy(double divisor)
{
    // dividedBy(4) gives 0.25; a zero divisor gives multiplier 0 instead of dividing by zero.
    return multipliedBy(divisor == 0 ? 0 : 1.0 / divisor);
}

ConstraintDescription& ConstraintDescription::priority(double value)
{
    for (auto& c : m_constraints)
        c->m_priority = value;
    return *this;
}

// --- ConstraintAttribute ------------------------------------------------------------------

namespace {
bool isSizeAttribute(LayoutAttribute a)
{
    return a == LayoutAttribute::Width || a == LayoutAttribute::Height;
}
} // namespace

ConstraintDescription& ConstraintAttribute::relate(LayoutRelation relation, const View* view,
                                                   LayoutAttribute otherAttribute, const double* constant,
                                                   const Size* size, const Point* point)
{
    // Each call adds a description to the maker; it is held by unique_ptr, so the returned
    // reference stays valid while the vector grows, but only as long as the maker lives.
    auto desc = std::make_unique<ConstraintDescription>();
    View& first = m_maker.m_view;
    std::weak_ptr<View> target;
    // The target is held weakly, so a constraint does not keep the other view alive.
    if (view)
        target = std::static_pointer_cast<View>(const_cast<View*>(view)->weak_from_this().lock());
    for (LayoutAttribute a : m_attributes) {
        // Callers pass at most one of constant, size or point. A size gives each attribute its
        // width or height (0 for others); a point gives x to CenterX, Left and Right and y to the
        // rest, so center.equalTo(Point{5, 7}) yields CenterX 5 and CenterY 7.
        double c = 0;
        if (constant)
            c = *constant;
        if (size)
            c = a == LayoutAttribute::Width ? size->width : a == LayoutAttribute::Height ? size->height : 0;
        if (point)
            c = a == LayoutAttribute::CenterX || a == LayoutAttribute::Left || a == LayoutAttribute::Right ? point->x
                                                                                                           : point->y;
        LayoutAttribute second = LayoutAttribute::None;
        // With a view, an explicit attribute wins, else the same attribute is matched. Without
        // one, sizes keep None, which makes width.equalTo(100.0) an absolute width of 100.
        if (view)
            second = otherAttribute == LayoutAttribute::None ? a : otherAttribute;
        else if (!isSizeAttribute(a))
            second = a; // measured from the superview's same attribute
        desc->m_constraints.push_back(std::make_shared<Constraint>(&first, a, relation, target, second, 1.0, c));
    }
    m_maker.m_descriptions.push_back(std::move(desc));
    return *m_maker.m_descriptions.back();
}

ConstraintDescription& ConstraintAttribute::equalTo(const View& view)
{
    return relate(LayoutRelation::Equal, &view, LayoutAttribute::None, nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::equalTo(const ConstraintItem& item)
{
    // If the item's view has gone, v is null and relate treats the call as having no view: an
    // offset from the superview, or an absolute size.
    auto v = item.view();
    return relate(LayoutRelation::Equal, v.get(), item.attribute(), nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::equalTo(double value)
{
    return relate(LayoutRelation::Equal, nullptr, LayoutAttribute::None, &value, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::equalTo(Size size)
{
    return relate(LayoutRelation::Equal, nullptr, LayoutAttribute::None, nullptr, &size, nullptr);
}

ConstraintDescription& ConstraintAttribute::equalTo(Point offset)
{
    return relate(LayoutRelation::Equal, nullptr, LayoutAttribute::None, nullptr, nullptr, &offset);
}

ConstraintDescription& ConstraintAttribute::greaterThanOrEqualTo(const View& view)
{
    return relate(LayoutRelation::GreaterThanOrEqual, &view, LayoutAttribute::None, nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::greaterThanOrEqualTo(const ConstraintItem& item)
{
    auto v = item.view();
    return relate(LayoutRelation::GreaterThanOrEqual, v.get(), item.attribute(), nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::greaterThanOrEqualTo(double value)
{
    return relate(LayoutRelation::GreaterThanOrEqual, nullptr, LayoutAttribute::None, &value, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::lessThanOrEqualTo(const View& view)
{
    return relate(LayoutRelation::LessThanOrEqual, &view, LayoutAttribute::None, nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::lessThanOrEqualTo(const ConstraintItem& item)
{
    auto v = item.view();
    return relate(LayoutRelation::LessThanOrEqual, v.get(), item.attribute(), nullptr, nullptr, nullptr);
}

ConstraintDescription& ConstraintAttribute::lessThanOrEqualTo(double value)
{
    return relate(LayoutRelation::LessThanOrEqual, nullptr, LayoutAttribute::None, &value, nullptr, nullptr);
}

// --- ConstraintMaker ------------------------------------------------------------------------

ConstraintMaker::ConstraintMaker(View& view)
    : m_view(view)
{
}

ConstraintAttribute& ConstraintMaker::attributes(std::initializer_list<LayoutAttribute> list)
{
    // Groups are owned by the maker through unique_ptr so the reference handed back stays valid
    // for the whole block.
    m_groups.push_back(std::make_unique<ConstraintAttribute>(*this, std::vector<LayoutAttribute>(list)));
    return *m_groups.back();
}

ConstraintAttribute& ConstraintMaker::attributes(std::vector<LayoutAttribute> list)
{
    m_groups.push_back(std::make_unique<ConstraintAttribute>(*this, std::move(list)));
    return *m_groups.back();
}

ConstraintAttribute& operator|(ConstraintAttribute& a, ConstraintAttribute& b)
{
    // Takes the union in order, first a's attributes then b's new ones, dropping repeats: edges |
    // left is still the four edges.
    std::vector<LayoutAttribute> list = a.attributes();
    for (LayoutAttribute x : b.attributes()) {
        if (std::find(list.begin(), list.end(), x) == list.end())
            list.push_back(x);
    }
    return a.maker().attributes(std::move(list));
}

std::vector<std::shared_ptr<Constraint>> ConstraintMaker::constraints() const
{
    std::vector<std::shared_ptr<Constraint>> out;
    for (auto& d : m_descriptions)
        out.insert(out.end(), d->m_constraints.begin(), d->m_constraints.end());
    return out;
}

// --- View's side ------------------------------------------------------------------------------

void View::makeConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    // The maker and its descriptions die when this returns; keep the shared_ptr from constraint(),
    // not the description reference. A null block just requests layout.
    ConstraintMaker maker(*this);
    if (block)
        block(maker);
    // New constraints are appended; earlier ones stay installed.
    for (auto& c : maker.constraints())
        installConstraint(c);
    constraintsDidChange();
}

void View::updateConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    ConstraintMaker maker(*this);
    if (block)
        block(maker);
    for (auto& c : maker.constraints()) {
        // The first installed constraint with the same shape takes the new constant and the
        // freshly made one is dropped; with no match the new one is installed.
        auto it = std::find_if(m_constraints.begin(), m_constraints.end(),
                               [&](const auto& old) { return old->sameShape(*c); });
        if (it != m_constraints.end())
            (*it)->m_constant = c->m_constant;
        else
            installConstraint(c);
    }
    constraintsDidChange();
}

void View::remakeConstraints(const std::function<void(ConstraintMaker&)>& block)
{
    removeAllConstraints();
    makeConstraints(block);
}

void View::removeAllConstraints()
{
    // The vector is moved out and then cleared so it is certainly empty. Detaching each old
    // constraint makes later setConstant or uninstall calls through a kept handle do nothing.
    auto old = std::move(m_constraints);
    m_constraints.clear();
    for (auto& c : old) {
        c->m_installed = false;
        c->m_first = nullptr;
    }
    constraintsDidChange();
}

void View::installConstraint(const std::shared_ptr<Constraint>& c)
{
    c->m_first = this;
    c->m_installed = true;
    m_constraints.push_back(c);
    // A constraint on the view itself registers nothing, nor does a view not held by a shared_ptr,
    // since lock() then yields null. Expired entries are pruned before the check, so the view
    // appears once.
    if (auto second = c->secondView(); second && second.get() != this) {
        auto me = std::static_pointer_cast<View>(weak_from_this().lock());
        if (me) {
            auto& deps = second->m_dependents;
            deps.erase(std::remove_if(deps.begin(), deps.end(), [](const auto& w) { return w.expired(); }), deps.end());
            if (std::none_of(deps.begin(), deps.end(), [&](const auto& w) { return w.lock() == me; }))
                deps.push_back(me);
        }
    }
}

void View::uninstallConstraint(Constraint* c)
{
    auto it = std::find_if(m_constraints.begin(), m_constraints.end(), [&](const auto& p) { return p.get() == c; });
    if (it == m_constraints.end())
        return;
    // The copy keeps the constraint alive after the erase drops the vector's reference, so the
    // writes below never touch a freed object.
    auto keep = *it;
    m_constraints.erase(it);
    keep->m_installed = false;
    keep->m_first = nullptr;
    constraintsDidChange();
}

void View::constraintsDidChange()
{
    // Clears the solver's problemReported flag whenever the constraint set changes.
    m_solver.problemReported = false;
    // The superview is marked as well, since constraints without a target are measured from its
    // attributes.
    if (m_superview)
        m_superview->setNeedsLayout();
    setNeedsLayout();
}

ConstraintItem View::leftAnchor()
{
    // A view not owned by a shared_ptr gives an item with no view, which equalTo then treats as
    // having no target.
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Left};
}
ConstraintItem View::rightAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Right};
}
ConstraintItem View::topAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Top};
}
ConstraintItem View::bottomAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Bottom};
}
ConstraintItem View::leadingAnchor()
{
    // Leading and trailing map to left and right, as in ConstraintMaker.
    return leftAnchor();
}
ConstraintItem View::trailingAnchor()
{
    return rightAnchor();
}
ConstraintItem View::widthAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Width};
}
ConstraintItem View::heightAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::Height};
}
ConstraintItem View::centerXAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::CenterX};
}
ConstraintItem View::centerYAnchor()
{
    return {std::static_pointer_cast<View>(weak_from_this().lock()), LayoutAttribute::CenterY};
}

} // namespace ui
