/*
 * Turns a parsed predicate tree into a folded Node tree, then renders that tree both as SQL with
 * bound values and as an in-memory check on a row. The constructor runs build, which resolves
 * arguments, turns constants into each column's type, checks keys and folds constant parts, and
 * then runs emit, which writes m_sql and appends to m_binds in the same order as its "?" marks.
 * matches walks the same tree through eval. Null is handled two-valued in both: only == and != can
 * be true with a null. Every error goes through fail as a std::logic_error.
 */
#include "platform/store/detail/CompiledPredicate.h"

#include "platform/store/detail/Schema.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace store::detail {

namespace {

// A text that is wholly a number, read as one; anything else stays text and so
// never equals a number (as SQLite compares a numeric column with a text).
FieldValue numberFromText(const std::string& s)
{
    // Leading and trailing whitespace is skipped, so " 42 " reads as the integer 42; a text of
    // only spaces stays text. On failure the untrimmed original is returned.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    if (b == e)
        return FieldValue(s);
    std::string t = s.substr(b, e - b);
    char* end = nullptr;
    errno = 0;
    // Integer parsing comes first so "42" stays an integer. errno catches overflow: a value past
    // 64 bits fails here and falls through to strtod as a double.
    long long i = std::strtoll(t.c_str(), &end, 10);
    if (end && *end == '\0' && errno == 0)
        return FieldValue(static_cast<int64_t>(i));
    double d = std::strtod(t.c_str(), &end);
    // Texts that strtod accepts but that contain x or n, such as hexadecimal "0x10" or "nan", stay
    // text. isfinite turns away infinities.
    if (end && *end == '\0' && std::isfinite(d) && t.find_first_of("xXnN") == std::string::npos)
        return FieldValue(d);
    return FieldValue(s);
}

// A constant of a comparison, brought to the compared column's type.
FieldValue coerceConstant(const FieldValue& v, const Column& col)
{
    // A null constant is kept as null for every column type.
    if (v.isNull())
        return v;
    // A key or relation column gets the number a text holds, as with integer columns.
    if (col.kind != ColumnKind::Attribute)
        return v.isText() ? numberFromText(v.text()) : v;
    switch (col.type) {
    case AttributeType::Text: return v.isText() ? v : FieldValue(v.toText());
    case AttributeType::Binary: return coerce(v, AttributeType::Binary);
    // Bool columns take "yes"/"true" and "no"/"false" in any case. Any other text is read as a
    // number, so "1" becomes the integer 1.
    case AttributeType::Bool:
        if (v.isText()) {
            std::string u;
            for (char c : v.text())
                u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u == "YES" || u == "TRUE")
                return FieldValue(true);
            if (u == "NO" || u == "FALSE")
                return FieldValue(false);
            return numberFromText(v.text());
        }
        return v;
    case AttributeType::Float:
        if (v.isText())
            return coerceConstant(numberFromText(v.text()), Column{});
        if (v.isNumber())
            return FieldValue(static_cast<double>(static_cast<float>(v.toDouble())));
        return v;
    default:
        if (v.isText())
            return numberFromText(v.text());
        return v;
    }
}

bool isTextOp(CompareOp op)
{
    return op == CompareOp::Contains || op == CompareOp::BeginsWith || op == CompareOp::EndsWith;
}

// Used when the key is moved to the left side, so "5 < key" becomes "key > 5". Eq, Ne and the
// other operators are unchanged.
CompareOp mirrored(CompareOp op)
{
    switch (op) {
    case CompareOp::Lt: return CompareOp::Gt;
    case CompareOp::Le: return CompareOp::Ge;
    case CompareOp::Gt: return CompareOp::Lt;
    case CompareOp::Ge: return CompareOp::Le;
    default: return op;
    }
}

// For == and !=, null equals only null. The ordering operators are false whenever either side is
// null.
bool compareValues(CompareOp op, const FieldRef& a, const FieldRef& b)
{
    switch (op) {
    case CompareOp::Eq: return a.isNull() || b.isNull() ? a.isNull() && b.isNull() : FieldRef::compare(a, b) == 0;
    case CompareOp::Ne: return a.isNull() || b.isNull() ? a.isNull() != b.isNull() : FieldRef::compare(a, b) != 0;
    case CompareOp::Lt: return !a.isNull() && !b.isNull() && FieldRef::compare(a, b) < 0;
    case CompareOp::Le: return !a.isNull() && !b.isNull() && FieldRef::compare(a, b) <= 0;
    case CompareOp::Gt: return !a.isNull() && !b.isNull() && FieldRef::compare(a, b) > 0;
    case CompareOp::Ge: return !a.isNull() && !b.isNull() && FieldRef::compare(a, b) >= 0;
    default: break;
    }
    // The text operators need a non-empty text needle; an empty needle never matches, which emit
    // mirrors with "0".
    if (a.isNull() || b.isNull() || !b.isText() || b.bytes().empty())
        return false;
    std::string number;
    // A numeric haystack is searched in its text form. `number` keeps that text alive while the
    // string_view points into it.
    std::string_view hay = a.isNumber() ? std::string_view(number = a.toText()) : a.bytes();
    std::string_view needle = b.bytes();
    switch (op) {
    case CompareOp::Contains: return hay.find(needle) != std::string_view::npos;
    case CompareOp::BeginsWith: return hay.starts_with(needle);
    case CompareOp::EndsWith: return hay.ends_with(needle);
    default: return false;
    }
}

} // namespace

// With no template, m_root keeps its default kind True, so sql() is "1" and every row matches.
CompiledPredicate::CompiledPredicate(const Predicate& predicate, const Entity& entity, bool rowKeys)
    : m_entity(entity)
    , m_predicate(predicate)
    , m_rowKeys(rowKeys)
{
    if (const PredicateTemplate* t = predicate.predicateTemplate())
        m_root = build(t->root);
    // A constant root gives "0" or "1" and no binds.
    if (m_root.kind == Node::Kind::True)
        m_sql.assign(1, '1');
    else if (m_root.kind == Node::Kind::False)
        m_sql.assign(1, '0');
    else
        emit(m_root, m_sql);
}

void CompiledPredicate::fail(const std::string& why) const
{
    throw std::logic_error("predicate \"" + m_predicate.text() + "\" on " + m_entity.name + ": " + why);
}

FieldValue CompiledPredicate::resolve(const Operand& o) const
{
    if (o.kind == Operand::Kind::Constant)
        return o.constant;
    // at() throws std::out_of_range for an argument index past the arguments given.
    const Argument& arg = m_predicate.arguments().at(static_cast<size_t>(o.argIndex));
    if (arg.isList())
        fail("a list argument is only allowed after IN");
    // A null argument passes untouched. 3.0 becomes 3. The bound accepts -2^63 and rejects 2^63,
    // the first value past int64.
    if (o.integerArg && !arg.value().isNull()) {
        // An integer marker takes a number that is one: text, NaN or a value past 64 bits
        // would match nothing without a word, so they are the caller's mistake.
        const FieldValue& v = arg.value();
        if (v.isInt())
            return v;
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        if (!v.isDouble() || !std::isfinite(v.doubleValue()) || v.doubleValue() >= kLimit || v.doubleValue() < -kLimit)
            fail("the argument of an integer marker (%d, %i, %u) is not an integer");
        return FieldValue(v.toInt());
    }
    return arg.value();
}

// A literal list resolves each item in turn. An argument used after IN must itself be a list
// argument.
std::vector<FieldValue> CompiledPredicate::resolveList(const Operand& o) const
{
    if (o.kind == Operand::Kind::List) {
        std::vector<FieldValue> out;
        for (const auto& item : o.items)
            out.push_back(resolve(item));
        return out;
    }
    if (o.kind == Operand::Kind::Argument) {
        const Argument& arg = m_predicate.arguments().at(static_cast<size_t>(o.argIndex));
        if (!arg.isList())
            fail("IN needs a list argument");
        return arg.list();
    }
    fail("IN needs a list");
}

CompiledPredicate::Node CompiledPredicate::build(const PredicateNode& n)
{
    Node out;
    switch (n.kind) {
    case PredicateNode::Kind::True: out.kind = Node::Kind::True; return out;
    case PredicateNode::Kind::False: out.kind = Node::Kind::False; return out;
    // NOT of a constant folds to the opposite constant, so no Not node ever wraps True or False.
    case PredicateNode::Kind::Not: {
        Node child = build(n.children.at(0));
        if (child.kind == Node::Kind::True || child.kind == Node::Kind::False) {
            out.kind = child.kind == Node::Kind::True ? Node::Kind::False : Node::Kind::True;
            return out;
        }
        out.kind = Node::Kind::Not;
        out.children.push_back(std::move(child));
        return out;
    }
    case PredicateNode::Kind::And:
    case PredicateNode::Kind::Or: {
        bool isAnd = n.kind == PredicateNode::Kind::And;
        out.kind = isAnd ? Node::Kind::And : Node::Kind::Or;
        for (const auto& c : n.children) {
            Node child = build(c);
            // Constant parts fold away: TRUE in AND and FALSE in OR drop out, the others decide.
            if (child.kind == Node::Kind::True || child.kind == Node::Kind::False) {
                bool v = child.kind == Node::Kind::True;
                if (v != isAnd) {
                    Node decided;
                    decided.kind = v ? Node::Kind::True : Node::Kind::False;
                    // Keep checking the rest for errors.
                    for (const auto& rest : n.children)
                        (void)build(rest);
                    return decided;
                }
                continue;
            }
            out.children.push_back(std::move(child));
        }
        // When every child folds away, an AND becomes True and an OR becomes False. A lone
        // surviving child replaces its parent, so "a AND TRUE" compiles to just the comparison a.
        if (out.children.empty())
            out.kind = isAnd ? Node::Kind::True : Node::Kind::False;
        else if (out.children.size() == 1)
            return std::move(out.children.front());
        return out;
    }
    case PredicateNode::Kind::Compare: return buildCompare(n);
    }
    return out;
}

CompiledPredicate::Node CompiledPredicate::buildCompare(const PredicateNode& n)
{
    const Operand* key = &n.lhs;
    const Operand* other = &n.rhs;
    CompareOp op = n.op;
    // Moves the key to the left and mirrors the operator. IN and the text operators have no
    // mirror, so a key on their right is refused.
    if (key->kind != Operand::Kind::Key && other->kind == Operand::Kind::Key) {
        if (op == CompareOp::In || isTextOp(op))
            fail("the key must stand on the left of IN, CONTAINS, BEGINSWITH and ENDSWITH");
        std::swap(key, other);
        op = mirrored(op);
    }
    Node out;
    // With no key on either side, the outcome is fixed at build time. For IN, a null value is
    // never found, as in eval.
    if (key->kind != Operand::Kind::Key) {
        // Two values: decided here.
        if (op == CompareOp::In) {
            FieldValue v = resolve(*key);
            bool found = false;
            for (const auto& item : resolveList(*other))
                found = found || (!v.isNull() && compareValues(CompareOp::Eq, v.ref(), item.ref()));
            out.kind = found ? Node::Kind::True : Node::Kind::False;
        } else {
            out.kind =
                compareValues(op, resolve(*key).ref(), resolve(*other).ref()) ? Node::Kind::True : Node::Kind::False;
        }
        return out;
    }
    if (other->kind == Operand::Kind::Key)
        fail("comparing two keys is not supported");

    // A to-many relation is refused before the column lookup, which would otherwise report it as
    // an unknown key.
    if (m_entity.relation(key->key) && m_entity.relation(key->key)->toMany)
        fail("to-many relation '" + key->key + "' cannot be compared");
    int col = m_entity.column(key->key);
    if (col < 0)
        fail("unknown key '" + key->key + "'");
    const Column& column = m_entity.columns[static_cast<size_t>(col)];
    out.kind = Node::Kind::Compare;
    out.op = op;
    out.column = col;

    // Without rowKeys, a relation column cannot take part in IN. Each list item is brought to the
    // column's type.
    if (op == CompareOp::In) {
        if (column.kind != ColumnKind::Attribute && !m_rowKeys)
            fail("relation '" + key->key + "' can only be compared with nil");
        for (const auto& item : resolveList(*other))
            out.list.push_back(coerceConstant(item, column));
        return out;
    }
    if (other->kind == Operand::Kind::List)
        fail("a list is only allowed after IN");
    FieldValue v = resolve(*other);
    // Without rowKeys, a relation allows only "== nil" and "!= nil".
    if (column.kind != ColumnKind::Attribute && !m_rowKeys
        && !(v.isNull() && (op == CompareOp::Eq || op == CompareOp::Ne)))
        fail("relation '" + key->key + "' can only be compared with nil");
    // The text operators accept only Text columns, and the constant is turned into text.
    if (isTextOp(op)) {
        if (column.type != AttributeType::Text)
            fail("'" + key->key + "' is not a text attribute");
        out.value = v.isNull() ? v : FieldValue(v.toText());
        return out;
    }
    out.value = coerceConstant(v, column);
    return out;
}

// Appends SQL for n to out. Each push to m_binds must happen in the same order as its "?" is
// written, or values bind to the wrong marks.
void CompiledPredicate::emit(const Node& n, std::string& out)
{
    switch (n.kind) {
    case Node::Kind::True: out += "1"; return;
    case Node::Kind::False: out += "0"; return;
    case Node::Kind::Not:
        // Two-valued, as the in-memory check: a comparison with null is false, so its negation is true.
        out += "NOT IFNULL((";
        emit(n.children.front(), out);
        // IFNULL turns a null result of the inner condition into 0, so the NOT gives 1, matching
        // eval's plain negation.
        out += "), 0)";
        return;
    case Node::Kind::And:
    case Node::Kind::Or:
        out += "(";
        for (size_t i = 0; i < n.children.size(); ++i) {
            if (i)
                out += n.kind == Node::Kind::And ? " AND " : " OR ";
            emit(n.children[i], out);
        }
        out += ")";
        return;
    case Node::Kind::Compare: break;
    }
    std::string col = quoteName(m_entity.columns[static_cast<size_t>(n.column)].name);
    switch (n.op) {
    case CompareOp::Eq:
        // IS rather than = so that a null constant matches null columns, as compareValues does.
        out += col + " IS ?";
        m_binds.push_back(n.value);
        return;
    case CompareOp::Ne:
        out += col + " IS NOT ?";
        m_binds.push_back(n.value);
        return;
    case CompareOp::Lt:
    case CompareOp::Le:
    case CompareOp::Gt:
    case CompareOp::Ge: {
        const char* sym = n.op == CompareOp::Lt ? " < ?"
            : n.op == CompareOp::Le             ? " <= ?"
            : n.op == CompareOp::Gt             ? " > ?"
                                                : " >= ?";
        // An ordering against null is always false. It is written as "0" with no bind, matching
        // compareValues.
        if (n.value.isNull()) {
            out += "0";
            return;
        }
        out += col + sym;
        m_binds.push_back(n.value);
        return;
    }
    case CompareOp::In: {
        std::string marks;
        for (const auto& v : n.list) {
            // Null items are left out, as eval skips them. An empty or all-null list gives "0"
            // rather than "IN ()".
            if (v.isNull())
                continue;
            marks += marks.empty() ? "?" : ", ?";
            m_binds.push_back(v);
        }
        out += marks.empty() ? std::string("0") : col + " IN (" + marks + ")";
        return;
    }
    case CompareOp::Contains:
    case CompareOp::BeginsWith:
    case CompareOp::EndsWith: break;
    }
    // A null or empty needle matches nothing, in step with compareValues.
    if (n.value.isNull() || n.value.text().empty()) {
        out += "0";
        return;
    }
    // Compared as bytes, as rows not saved yet are: SQLite's text functions stop at a NUL
    // character, its blob functions do not, and a byte prefix of UTF-8 is a character prefix.
    const std::string& text = n.value.text();
    // The needle is bound as a blob so that it is compared byte for byte with the blob cast of the
    // column.
    FieldValue needle(Blob(text.begin(), text.end()));
    int64_t len = static_cast<int64_t>(text.size());
    std::string bytes = "CAST(" + col + " AS BLOB)";
    if (n.op == CompareOp::Contains) {
        out += "instr(" + bytes + ", ?) > 0";
        m_binds.push_back(std::move(needle));
    } else if (n.op == CompareOp::BeginsWith) {
        // For needle "ab" this binds 2 and the blob "ab": the first 2 bytes must equal the needle.
        out += "substr(" + bytes + ", 1, ?) = ?";
        m_binds.push_back(FieldValue(len));
        m_binds.push_back(std::move(needle));
    } else {
        // For needle "lo" this binds 2, -2 and the blob "lo". A negative start in substr takes the
        // last 2 bytes, and they must equal the needle.
        out += "(length(" + bytes + ") >= ? AND substr(" + bytes + ", ?) = ?)";
        m_binds.push_back(FieldValue(len));
        m_binds.push_back(FieldValue(-len));
        m_binds.push_back(std::move(needle));
    }
}

bool CompiledPredicate::matches(const Row& row) const
{
    return eval(m_root, row);
}

// AND and OR stop at the first child that decides the result.
bool CompiledPredicate::eval(const Node& n, const Row& row)
{
    switch (n.kind) {
    case Node::Kind::True: return true;
    case Node::Kind::False: return false;
    case Node::Kind::Not: return !eval(n.children.front(), row);
    case Node::Kind::And:
        for (const auto& c : n.children)
            if (!eval(c, row))
                return false;
        return true;
    case Node::Kind::Or:
        for (const auto& c : n.children)
            if (eval(c, row))
                return true;
        return false;
    case Node::Kind::Compare: break;
    }
    // The row is indexed by the schema column index fixed in buildCompare.
    const FieldRef v = row[static_cast<size_t>(n.column)];
    // A null row value is never in the list, and null items are skipped, as in the SQL.
    if (n.op == CompareOp::In) {
        if (v.isNull())
            return false;
        for (const auto& item : n.list)
            if (!item.isNull() && FieldRef::compare(v, item.ref()) == 0)
                return true;
        return false;
    }
    return compareValues(n.op, v, n.value.ref());
}

} // namespace store::detail
