#pragma once

// A predicate resolved against one entity: the SQL condition with its bound values,
// and the same condition evaluated on a row's values in memory (for rows whose
// changes are not saved yet). Both give the same answer for every row. Internal.

#include "platform/store/FieldValue.h"
#include "platform/store/Predicate.h"
#include "platform/store/detail/PredicateTree.h"
#include "platform/store/detail/Row.h"

#include <string>
#include <vector>

namespace store::detail {

struct Entity;

class CompiledPredicate {
public:
    // Throws std::logic_error for a key the entity does not have or a comparison it cannot make.
    // rowKeys lets relations be compared with row keys (the store's own queries).
    CompiledPredicate(const Predicate& predicate, const Entity& entity, bool rowKeys = false);

    bool matchesAll() const { return m_root.kind == Node::Kind::True; }
    bool matchesNone() const { return m_root.kind == Node::Kind::False; }
    // The condition for a WHERE clause ("1" when it matches all rows).
    const std::string& sql() const { return m_sql; }
    const std::vector<FieldValue>& binds() const { return m_binds; }
    // row holds the entity's columns in schema order.
    bool matches(const Row& row) const;

private:
    struct Node {
        enum class Kind { True, False, And, Or, Not, Compare };
        Kind kind = Kind::True;
        std::vector<Node> children;
        CompareOp op = CompareOp::Eq;
        int column = -1;
        FieldValue value;
        std::vector<FieldValue> list;
    };

    Node build(const PredicateNode& n);
    Node buildCompare(const PredicateNode& n);
    FieldValue resolve(const Operand& o) const;
    std::vector<FieldValue> resolveList(const Operand& o) const;
    void emit(const Node& n, std::string& out);
    static bool eval(const Node& n, const Row& row);
    [[noreturn]] void fail(const std::string& why) const;

    const Entity& m_entity;
    const Predicate& m_predicate;
    bool m_rowKeys = false;
    Node m_root;
    std::string m_sql;
    std::vector<FieldValue> m_binds;
};

} // namespace store::detail
