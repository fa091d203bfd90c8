#pragma once

// The parsed form of a predicate format, shared by every predicate made from the
// same text. Internal to the store.

#include "platform/store/FieldValue.h"

#include <string>
#include <vector>

namespace store::detail {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, In, Contains, BeginsWith, EndsWith };

struct Operand {
    enum class Kind { Key, Constant, Argument, List };
    Kind kind = Kind::Constant;
    std::string key;
    FieldValue constant;
    int argIndex = -1;
    bool integerArg = false; // %d and friends
    std::vector<Operand> items;
};

struct PredicateNode {
    enum class Kind { True, False, And, Or, Not, Compare };
    Kind kind = Kind::True;
    std::vector<PredicateNode> children;
    CompareOp op = CompareOp::Eq;
    Operand lhs;
    Operand rhs;
};

struct PredicateTemplate {
    std::string text;
    PredicateNode root;
    int argumentCount = 0;
};

} // namespace store::detail
