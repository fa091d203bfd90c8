#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class View;

enum class LayoutAttribute { None, Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };
enum class LayoutRelation { Equal, LessThanOrEqual, GreaterThanOrEqual };

// A view's attribute as the right-hand side of a constraint: other->bottomAnchor().
class ConstraintItem {
public:
    ConstraintItem() = default;
    ConstraintItem(std::weak_ptr<View> view, LayoutAttribute attribute)
        : m_view(std::move(view))
        , m_attribute(attribute)
    {
    }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    LayoutAttribute attribute() const { return m_attribute; }

private:
    std::weak_ptr<View> m_view;
    LayoutAttribute m_attribute = LayoutAttribute::None;
};

// One linear relation: first.attribute (relation) second.attribute * multiplier + constant.
// Without a second view the constant alone is the target (sizes) or, for edges and
// centres, the constant is measured from the superview's matching attribute.
class Constraint : public base::Object {
public:
    Constraint(View* first, LayoutAttribute firstAttribute, LayoutRelation relation, std::weak_ptr<View> second,
               LayoutAttribute secondAttribute, double multiplier, double constant);

    View* firstView() const { return m_first; }
    LayoutAttribute firstAttribute() const { return m_firstAttribute; }
    LayoutRelation relation() const { return m_relation; }
    std::shared_ptr<View> secondView() const { return m_second.lock(); }
    bool hasSecondView() const { return m_hasSecond; }
    LayoutAttribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }
    double constant() const { return m_constant; }
    double priority() const { return m_priority; }

    // Changing the constant lays out again (inside View::animate the frames animate).
    void setConstant(double constant);
    void setOffset(double offset) { setConstant(offset); }
    // Edge inset as the platform's builder means it: positive moves the edge inwards.
    void setInset(double inset);
    void setPriority(double priority) { m_priority = priority; }

    bool isActive() const { return m_installed; }
    // Removes the constraint from its view.
    void uninstall();
    // Same relation, attributes, target and multiplier (what update matches on).
    bool sameShape(const Constraint& other) const;

private:
    friend class View;
    friend class ConstraintMaker;
    friend class ConstraintDescription;
    View* m_first;
    LayoutAttribute m_firstAttribute;
    LayoutRelation m_relation;
    std::weak_ptr<View> m_second;
    bool m_hasSecond;
    LayoutAttribute m_secondAttribute;
    double m_multiplier;
    double m_constant;
    double m_priority = 1000;
    bool m_installed = false;
};

// The chain after equalTo(): .offset(10), .insets({...}), .multipliedBy(0.5)...
// One description may stand for several constraints (edges, size, center).
class ConstraintDescription {
public:
    ConstraintDescription& offset(double value);
    ConstraintDescription& inset(double value);
    ConstraintDescription& insets(const EdgeInsets& insets);
    ConstraintDescription& sizeOffset(Size offset);
    ConstraintDescription& centerOffset(Point offset);
    ConstraintDescription& multipliedBy(double factor);
    ConstraintDescription& dividedBy(double divisor);
    ConstraintDescription& priority(double value);

    // The constraints made (installed when the make block ends); keep one to change its
    // constant later.
    std::shared_ptr<Constraint> constraint() const { return m_constraints.empty() ? nullptr : m_constraints.front(); }
    const std::vector<std::shared_ptr<Constraint>>& constraints() const { return m_constraints; }
    operator std::shared_ptr<Constraint>() const { return constraint(); }

private:
    friend class ConstraintAttribute;
    friend class ConstraintMaker;
    std::vector<std::shared_ptr<Constraint>> m_constraints;
};

// make.left, make.edges, ...: one attribute or a group of them on the view being made.
class ConstraintAttribute {
public:
    ConstraintAttribute(class ConstraintMaker& maker, std::vector<LayoutAttribute> attributes)
        : m_maker(maker)
        , m_attributes(std::move(attributes))
    {
    }
    ConstraintAttribute(const ConstraintAttribute&) = delete;
    ConstraintAttribute& operator=(const ConstraintAttribute&) = delete;

    // The same attribute(s) of another view.
    ConstraintDescription& equalTo(const View& view);
    template <class T> ConstraintDescription& equalTo(const std::shared_ptr<T>& view)
    {
        return equalTo(static_cast<const View&>(*view));
    }
    // A given attribute of another view (single attributes only).
    ConstraintDescription& equalTo(const ConstraintItem& item);
    // A size constant, or for edges and centres an offset from the superview's.
    ConstraintDescription& equalTo(double value);
    ConstraintDescription& equalTo(Size size);
    ConstraintDescription& equalTo(Point offset);

    ConstraintDescription& greaterThanOrEqualTo(const View& view);
    ConstraintDescription& greaterThanOrEqualTo(const ConstraintItem& item);
    ConstraintDescription& greaterThanOrEqualTo(double value);
    ConstraintDescription& lessThanOrEqualTo(const View& view);
    ConstraintDescription& lessThanOrEqualTo(const ConstraintItem& item);
    ConstraintDescription& lessThanOrEqualTo(double value);

    const std::vector<LayoutAttribute>& attributes() const { return m_attributes; }
    ConstraintMaker& maker() const { return m_maker; }

private:
    ConstraintDescription& relate(LayoutRelation relation, const View* view, LayoutAttribute otherAttribute,
                                  const double* constant, const Size* size, const Point* point);
    ConstraintMaker& m_maker;
    std::vector<LayoutAttribute> m_attributes;
};

// The argument of View::makeConstraints / updateConstraints / remakeConstraints.
class ConstraintMaker {
public:
    explicit ConstraintMaker(View& view);
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    ConstraintAttribute left{*this, {LayoutAttribute::Left}};
    ConstraintAttribute right{*this, {LayoutAttribute::Right}};
    ConstraintAttribute top{*this, {LayoutAttribute::Top}};
    ConstraintAttribute bottom{*this, {LayoutAttribute::Bottom}};
    // The app's text runs left to right: leading is left, trailing is right.
    ConstraintAttribute leading{*this, {LayoutAttribute::Left}};
    ConstraintAttribute trailing{*this, {LayoutAttribute::Right}};
    ConstraintAttribute width{*this, {LayoutAttribute::Width}};
    ConstraintAttribute height{*this, {LayoutAttribute::Height}};
    ConstraintAttribute centerX{*this, {LayoutAttribute::CenterX}};
    ConstraintAttribute centerY{*this, {LayoutAttribute::CenterY}};
    ConstraintAttribute edges{
        *this, {LayoutAttribute::Top, LayoutAttribute::Left, LayoutAttribute::Bottom, LayoutAttribute::Right}};
    ConstraintAttribute size{*this, {LayoutAttribute::Width, LayoutAttribute::Height}};
    ConstraintAttribute center{*this, {LayoutAttribute::CenterX, LayoutAttribute::CenterY}};

    // Any group of attributes: make.attributes({LayoutAttribute::Left, LayoutAttribute::Top}).equalTo(x),
    // or (make.left | make.top).equalTo(x).
    ConstraintAttribute& attributes(std::initializer_list<LayoutAttribute> list);
    ConstraintAttribute& attributes(std::vector<LayoutAttribute> list);

    View& view() const { return m_view; }
    // Every constraint described in the block, in order.
    std::vector<std::shared_ptr<Constraint>> constraints() const;

private:
    friend class ConstraintAttribute;
    View& m_view;
    std::vector<std::unique_ptr<ConstraintDescription>> m_descriptions;
    std::vector<std::unique_ptr<ConstraintAttribute>> m_groups;
};

// Several attributes at once: (make.left | make.right).equalTo(superview).
ConstraintAttribute& operator|(ConstraintAttribute& a, ConstraintAttribute& b);

} // namespace ui
