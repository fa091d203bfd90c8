/*
 * Turns predicate format text into a shared, immutable PredicateTemplate. A Lexer splits the text
 * into tokens that end in an End token, and a recursive-descent Parser builds a node tree in which
 * OR binds loosest, then AND, then NOT, numbering each % marker as the next argument. Parsed
 * templates are cached per text behind a mutex, so a format used repeatedly is lexed and parsed
 * once. Predicate pairs a template with its bound arguments; syntax errors and argument-count
 * mismatches throw std::logic_error quoting the text. equal() builds a single-comparison template
 * directly and caches it per key.
 */
#include "platform/store/Predicate.h"

#include "platform/store/detail/PredicateTree.h"

#include "platform/base/Limits.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace store {

using detail::CompareOp;
using detail::Operand;
using detail::PredicateNode;
using detail::PredicateTemplate;

namespace {

// And, Or and Not come both from the symbols and from the case-insensitive words, so the parser
// handles one kind for each spelling.
enum class Tok {
    End,
    Ident,
    String,
    Number,
    Marker,
    LParen,
    RParen,
    LBrace,
    RBrace,
    Comma,
    Op, // comparison operators
    And,
    Or,
    Not,
};

// offset is the byte position where the token starts and is quoted in error messages.
// integerMarker is set only for %d, %i and %u markers, including their l/h/q length forms.
struct Token {
    Tok kind = Tok::End;
    std::string text; // identifier, string contents, number text, operator
    size_t offset = 0;
    bool integerMarker = false;
};

// Every syntax error goes through here. For example, "a ==" yields "malformed predicate "a ==":
// expected a key or a value at the end at offset 4", because the End token sits at the text's
// length.
[[noreturn]] void malformed(std::string_view text, const std::string& why, size_t offset)
{
    throw std::logic_error("malformed predicate \"" + std::string(text) + "\": " + why + " at offset "
                           + std::to_string(offset));
}

// Keywords are matched case-insensitively through this. The cast to unsigned char keeps toupper
// defined for bytes above 127.
std::string upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

class Lexer {
public:
    explicit Lexer(std::string_view text)
        : m_text(text)
    {
    }

    // The result always ends with exactly one End token, so the parser can peek at the next token
    // without checking bounds.
    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            out.push_back(t);
            if (t.kind == Tok::End)
                return out;
        }
    }

private:
    Token next()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        Token t;
        t.offset = m_pos;
        // The End token keeps the offset of the text's end, so "at the end" errors point just past
        // the last character.
        if (m_pos >= m_text.size())
            return t;
        char c = m_text[m_pos];
        auto peek = [&](size_t k) { return m_pos + k < m_text.size() ? m_text[m_pos + k] : '\0'; };
        auto simple = [&](Tok kind, size_t len) {
            t.kind = kind;
            t.text = std::string(m_text.substr(m_pos, len));
            m_pos += len;
            return t;
        };
        switch (c) {
        case '(': return simple(Tok::LParen, 1);
        case ')': return simple(Tok::RParen, 1);
        case '{': return simple(Tok::LBrace, 1);
        case '}': return simple(Tok::RBrace, 1);
        case ',': return simple(Tok::Comma, 1);
        // '=' also starts "==", "=<" and "=>", which the parser maps to Eq, Le and Ge.
        case '=':
            if (peek(1) == '=')
                return simple(Tok::Op, 2);
            if (peek(1) == '<' || peek(1) == '>')
                return simple(Tok::Op, 2);
            return simple(Tok::Op, 1);
        // A lone '!' is NOT; only "!=" is a comparison.
        case '!':
            if (peek(1) == '=')
                return simple(Tok::Op, 2);
            return simple(Tok::Not, 1);
        // "<>" is lexed as one operator and means not-equal.
        case '<':
            if (peek(1) == '=' || peek(1) == '>')
                return simple(Tok::Op, 2);
            return simple(Tok::Op, 1);
        case '>':
            if (peek(1) == '=')
                return simple(Tok::Op, 2);
            return simple(Tok::Op, 1);
        case '&':
            if (peek(1) == '&')
                return simple(Tok::And, 2);
            // malformed never returns, so these cases do not fall through into the next label.
            malformed(m_text, "single '&'", m_pos);
        case '|':
            if (peek(1) == '|')
                return simple(Tok::Or, 2);
            malformed(m_text, "single '|'", m_pos);
        case '\'':
        case '"': return quoted(c);
        case '%': return marker();
        default: break;
        }
        // A sign or dot starts a number only when a digit follows. So "-5" and ".5" are numbers,
        // while a lone '-' reaches the unexpected-character error.
        if (std::isdigit(static_cast<unsigned char>(c))
            || ((c == '-' || c == '+' || c == '.') && std::isdigit(static_cast<unsigned char>(peek(1)))))
            return number();
        // Identifiers may contain '.' so that a key path lexes as one token, which operand() then
        // rejects with a clear message.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$') {
            size_t start = m_pos;
            if (c == '#')
                ++m_pos; // '#' lets a reserved word stand as a key
            while (m_pos < m_text.size()
                   && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'
                       || m_text[m_pos] == '.' || m_text[m_pos] == '$'))
                ++m_pos;
            t.kind = Tok::Ident;
            t.text = std::string(m_text.substr(start, m_pos - start));
            // Only unprefixed words become And, Or or Not. "#and" stays an identifier with its
            // '#', and operand() strips that to the key "and".
            if (c != '#') {
                std::string u = upper(t.text);
                if (u == "AND")
                    t.kind = Tok::And;
                else if (u == "OR")
                    t.kind = Tok::Or;
                else if (u == "NOT")
                    t.kind = Tok::Not;
            } else if (t.text.size() == 1) {
                // The '#' stays on the text, which keeps the key apart from keywords.
                malformed(m_text, "empty key after '#'", start);
            }
            return t;
        }
        malformed(m_text, std::string("unexpected character '") + c + "'", m_pos);
    }

    // A quote is closed only by its own kind, so "it's" can be written in double quotes. A
    // backslash takes the next character: n, t and r become control characters, and any other
    // character stands for itself, so \' gives '.
    Token quoted(char q)
    {
        Token t;
        t.kind = Tok::String;
        t.offset = m_pos;
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != q) {
            char c = m_text[m_pos++];
            if (c == '\\' && m_pos < m_text.size()) {
                char e = m_text[m_pos++];
                switch (e) {
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                case 'r': t.text += '\r'; break;
                default: t.text += e; break;
                }
            } else {
                t.text += c;
            }
        }
        // The loop ran off the end without finding the closing quote.
        if (m_pos >= m_text.size())
            malformed(m_text, "unterminated quoted text", t.offset);
        ++m_pos;
        return t;
    }

    // Scanning is deliberately loose. Letters and dots are taken, so "0x1F" and "1e-3" each form
    // one token, and a sign is accepted only right after e or E. parseNumber decides whether the
    // text is a valid number.
    Token number()
    {
        Token t;
        t.kind = Tok::Number;
        t.offset = m_pos;
        size_t start = m_pos;
        if (m_text[m_pos] == '-' || m_text[m_pos] == '+')
            ++m_pos;
        while (m_pos < m_text.size()
               && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.'
                   || ((m_text[m_pos] == '-' || m_text[m_pos] == '+')
                       && (m_text[m_pos - 1] == 'e' || m_text[m_pos - 1] == 'E'))))
            ++m_pos;
        t.text = std::string(m_text.substr(start, m_pos - start));
        return t;
    }

    // Length letters are skipped, and lengthGiven checks whether any were present. "%@" ends at
    // start+2, so it is not length-given; "%l@" ends at start+3 and is refused; "%lld" ends at
    // start+4 and is an integer marker.
    Token marker()
    {
        Token t;
        t.kind = Tok::Marker;
        t.offset = m_pos;
        size_t start = m_pos++;
        while (m_pos < m_text.size() && (m_text[m_pos] == 'l' || m_text[m_pos] == 'h' || m_text[m_pos] == 'q'))
            ++m_pos;
        if (m_pos >= m_text.size())
            malformed(m_text, "incomplete format marker", start);
        char conv = m_text[m_pos++];
        bool lengthGiven = m_pos - start > 2;
        switch (conv) {
        case '@':
            if (lengthGiven)
                malformed(m_text, "bad format marker", start);
            break;
        case 'd':
        case 'i':
        case 'u': t.integerMarker = true; break;
        // malformed does not return, so %K never reaches the default case.
        case 'K': malformed(m_text, "key-path markers (%K) are not supported", start);
        default: malformed(m_text, "unsupported format marker", start);
        }
        t.text = std::string(m_text.substr(start, m_pos - start));
        return t;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

class Parser {
public:
    Parser(std::string_view text, std::vector<Token> tokens)
        : m_text(text)
        , m_tokens(std::move(tokens))
    {
    }

    // Tokens left after the top-level expression, such as the ")" in "a == 1)", are reported as
    // unexpected. argumentCount is the number of markers met.
    PredicateTemplate run()
    {
        PredicateTemplate t;
        t.text = std::string(m_text);
        if (peek().kind == Tok::End)
            malformed(m_text, "empty predicate", 0);
        t.root = orExpr();
        if (peek().kind != Tok::End)
            malformed(m_text, "unexpected '" + peek().text + "'", peek().offset);
        t.argumentCount = m_args;
        return t;
    }

private:
    // One level of parentheses, NOT or list; refuses a format nested past any real one
    // before the recursion (and the tree's later walks) can exhaust the stack.
    struct Level {
        // The constructor raises the depth and the destructor lowers it. The count therefore stays
        // right while unwinding, even when malformed throws out of a nested level.
        Level(Parser& p, size_t offset)
            : parser(p)
        {
            if (++parser.m_depth > base::limits::kMaxPredicateDepth)
                malformed(parser.m_text,
                          "nested deeper than " + std::to_string(base::limits::kMaxPredicateDepth) + " levels", offset);
        }
        ~Level() { --parser.m_depth; }
        Parser& parser;
    };

    const Token& peek() const { return m_tokens[m_pos]; }
    const Token& take() { return m_tokens[m_pos++]; }

    // "a OR b OR c" becomes one Or node with three children rather than nested pairs. A single
    // operand is returned without a wrapping node.
    PredicateNode orExpr()
    {
        PredicateNode left = andExpr();
        if (peek().kind != Tok::Or)
            return left;
        PredicateNode node;
        node.kind = PredicateNode::Kind::Or;
        node.children.push_back(std::move(left));
        while (peek().kind == Tok::Or) {
            take();
            node.children.push_back(andExpr());
        }
        return node;
    }

    // orExpr calls this for each side, so "a OR b AND c" groups as a OR (b AND c).
    PredicateNode andExpr()
    {
        PredicateNode left = notExpr();
        if (peek().kind != Tok::And)
            return left;
        PredicateNode node;
        node.kind = PredicateNode::Kind::And;
        node.children.push_back(std::move(left));
        while (peek().kind == Tok::And) {
            take();
            node.children.push_back(notExpr());
        }
        return node;
    }

    // NOT recurses into itself, so "NOT NOT x" nests two Not nodes, and each one counts as a
    // level.
    PredicateNode notExpr()
    {
        if (peek().kind == Tok::Not) {
            Level level(*this, take().offset);
            PredicateNode node;
            node.kind = PredicateNode::Kind::Not;
            node.children.push_back(notExpr());
            return node;
        }
        return primary();
    }

    PredicateNode primary()
    {
        // Parentheses add no node; they only change the grouping.
        if (peek().kind == Tok::LParen) {
            Level level(*this, take().offset);
            PredicateNode inner = orExpr();
            if (peek().kind != Tok::RParen)
                malformed(m_text, "missing ')'", peek().offset);
            take();
            return inner;
        }
        if (peek().kind == Tok::Ident) {
            std::string u = upper(peek().text);
            // These arrive as plain identifiers because the lexer has no token kind for them.
            if (u == "TRUEPREDICATE" || u == "FALSEPREDICATE") {
                take();
                PredicateNode node;
                node.kind = u == "TRUEPREDICATE" ? PredicateNode::Kind::True : PredicateNode::Kind::False;
                return node;
            }
        }
        PredicateNode node;
        node.kind = PredicateNode::Kind::Compare;
        node.lhs = operand();
        const Token& opTok = peek();
        if (opTok.kind == Tok::Op) {
            const std::string& o = opTok.text;
            if (o == "==" || o == "=")
                node.op = CompareOp::Eq;
            else if (o == "!=" || o == "<>")
                node.op = CompareOp::Ne;
            else if (o == "<")
                node.op = CompareOp::Lt;
            else if (o == "<=" || o == "=<")
                node.op = CompareOp::Le;
            else if (o == ">")
                node.op = CompareOp::Gt;
            else if (o == ">=" || o == "=>")
                node.op = CompareOp::Ge;
            else
                malformed(m_text, "unknown operator '" + o + "'", opTok.offset);
        } else if (opTok.kind == Tok::Ident) {
            // Word operators arrive as identifiers and are matched case-insensitively.
            std::string u = upper(opTok.text);
            if (u == "IN")
                node.op = CompareOp::In;
            else if (u == "CONTAINS")
                node.op = CompareOp::Contains;
            else if (u == "BEGINSWITH")
                node.op = CompareOp::BeginsWith;
            else if (u == "ENDSWITH")
                node.op = CompareOp::EndsWith;
            else if (u == "LIKE" || u == "MATCHES" || u == "BETWEEN")
                malformed(m_text, u + " is not supported", opTok.offset);
            else
                malformed(m_text, "expected an operator, found '" + opTok.text + "'", opTok.offset);
        } else {
            malformed(m_text, opTok.kind == Tok::End ? "expected an operator at the end" : "expected an operator",
                      opTok.offset);
        }
        // This consumes the operator token that was accepted above.
        take();
        // A brace list after any operator other than IN is refused here, before operand() would
        // parse it.
        if (peek().kind == Tok::LBrace && node.op != CompareOp::In)
            malformed(m_text, "a list is only allowed after IN", peek().offset);
        node.rhs = operand();
        return node;
    }

    // Each call consumes exactly one token or one whole brace list. A constant operand keeps the
    // default Operand kind and stores its value in constant.
    Operand operand()
    {
        const Token& t = peek();
        Operand o;
        switch (t.kind) {
        case Tok::Ident: {
            std::string u = upper(t.text);
            if (u == "YES" || u == "TRUE") {
                o.constant = FieldValue(true);
            } else if (u == "NO" || u == "FALSE") {
                o.constant = FieldValue(false);
            } else if (u == "NIL" || u == "NULL") {
                o.constant = FieldValue();
            } else if (u == "ANY" || u == "ALL" || u == "NONE" || u == "SOME" || u == "SELF" || u == "IN"
                       || u == "CONTAINS" || u == "BEGINSWITH" || u == "ENDSWITH" || u == "LIKE" || u == "MATCHES"
                       || u == "BETWEEN" || u == "TRUEPREDICATE" || u == "FALSEPREDICATE") {
                // Reserved words cannot be keys unless written with '#'. "#in" upper-cases to
                // "#IN", misses this list, and becomes the key "in".
                malformed(m_text, "'" + t.text + "' cannot stand here", t.offset);
            } else {
                o.kind = Operand::Kind::Key;
                o.key = t.text[0] == '#' ? t.text.substr(1) : t.text;
                if (o.key.find('.') != std::string::npos)
                    malformed(m_text, "key paths through relations are not supported ('" + o.key + "')", t.offset);
            }
            take();
            return o;
        }
        case Tok::String:
            o.constant = FieldValue(t.text);
            take();
            return o;
        case Tok::Number:
            o.constant = parseNumber(t);
            take();
            return o;
        case Tok::Marker:
            o.kind = Operand::Kind::Argument;
            // Markers are numbered in the order they appear, including inside lists. "a IN {%@,
            // %d} AND b == %@" uses indices 0, 1 and 2 and takes three arguments.
            o.argIndex = m_args++;
            o.integerArg = t.integerMarker;
            take();
            return o;
        case Tok::LBrace: {
            Level level(*this, take().offset);
            o.kind = Operand::Kind::List;
            if (peek().kind != Tok::RBrace) {
                for (;;) {
                    Operand item = operand();
                    // Lists are flat and hold only constants and markers. The error points at the
                    // opening brace.
                    if (item.kind == Operand::Kind::Key || item.kind == Operand::Kind::List)
                        malformed(m_text, "a list holds only constants and arguments", t.offset);
                    o.items.push_back(std::move(item));
                    if (peek().kind == Tok::Comma) {
                        take();
                        continue;
                    }
                    break;
                }
            }
            if (peek().kind != Tok::RBrace)
                malformed(m_text, "missing '}'", peek().offset);
            take();
            return o;
        }
        case Tok::End: malformed(m_text, "expected a key or a value at the end", t.offset);
        default: malformed(m_text, "expected a key or a value, found '" + t.text + "'", t.offset);
        }
    }

    // "12" gives int 12, and "0x1F" skips the float path despite its 'F'-free "e" check, so base 0
    // reads it as 31. "1.5" and "1e3" go to strtod. An integer that overflows sets ERANGE and
    // falls through to strtod, so it becomes a double. Trailing junk such as "12ab" fails both
    // conversions and throws.
    FieldValue parseNumber(const Token& t)
    {
        const std::string& s = t.text;
        char* end = nullptr;
        bool isFloat = s.find_first_of(".eE") != std::string::npos && s.find("0x") == std::string::npos;
        if (!isFloat) {
            errno = 0;
            long long v = std::strtoll(s.c_str(), &end, 0);
            if (end && *end == '\0' && errno == 0)
                return FieldValue(static_cast<int64_t>(v));
        }
        double d = std::strtod(s.c_str(), &end);
        if (!end || *end != '\0')
            malformed(m_text, "bad number '" + s + "'", t.offset);
        return FieldValue(d);
    }

    std::string_view m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_args = 0;
    int m_depth = 0;
};

// One cache serves all threads for the life of the process, keyed by the exact format text.
std::shared_ptr<const PredicateTemplate> cachedTemplate(std::string_view text)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const PredicateTemplate>> cache;
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(std::string(text));
        if (it != cache.end())
            return it->second;
    }
    // Parsing runs outside the lock so that a long parse does not block other lookups. If two
    // threads parse the same text, emplace keeps the entry already stored, and each caller gets
    // its own parse.
    auto parsed = std::make_shared<PredicateTemplate>(Parser(text, Lexer(text).run()).run());
    std::lock_guard lock(mutex);
    // Formats are constants of the code, so the cache stays small; the bound is a guard.
    if (cache.size() > 4096)
        cache.clear();
    cache.emplace(std::string(text), parsed);
    return parsed;
}

} // namespace

Predicate::Predicate() = default;

// The argument count is checked at once. For example, "a == %@ AND b == %d" given one argument
// throws "takes 2 arguments, given 1". A list argument counts as one.
Predicate Predicate::formatArguments(std::string_view text, std::vector<Argument> args)
{
    Predicate p;
    p.m_template = cachedTemplate(text);
    if (static_cast<size_t>(p.m_template->argumentCount) != args.size())
        throw std::logic_error("predicate \"" + std::string(text) + "\" takes "
                               + std::to_string(p.m_template->argumentCount) + " arguments, given "
                               + std::to_string(args.size()));
    p.m_args = std::move(args);
    return p;
}

// This has its own cache keyed by the bare key, because the template depends only on the key. The
// value always binds as argument 0. The key is not parsed or checked here, so a key containing '.'
// or a reserved word is stored as written.
Predicate Predicate::equal(std::string_view key, FieldValue value)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const PredicateTemplate>> cache;
    std::shared_ptr<const PredicateTemplate> tmpl;
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(std::string(key));
        if (it != cache.end()) {
            tmpl = it->second;
        } else {
            auto t = std::make_shared<PredicateTemplate>();
            // text is kept so that text() and error messages read like a parsed format.
            t->text = std::string(key) + " == %@";
            t->argumentCount = 1;
            t->root.kind = PredicateNode::Kind::Compare;
            t->root.op = CompareOp::Eq;
            t->root.lhs.kind = Operand::Kind::Key;
            t->root.lhs.key = std::string(key);
            t->root.rhs.kind = Operand::Kind::Argument;
            t->root.rhs.argIndex = 0;
            if (cache.size() > 4096)
                cache.clear();
            cache.emplace(std::string(key), t);
            tmpl = t;
        }
    }
    Predicate p;
    p.m_template = std::move(tmpl);
    p.m_args.emplace_back(std::move(value));
    return p;
}

std::string Predicate::text() const
{
    // A default-constructed Predicate has no template and reports itself as TRUEPREDICATE.
    return m_template ? m_template->text : std::string("TRUEPREDICATE");
}

} // namespace store
