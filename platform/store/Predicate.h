#pragma once

#include "platform/store/FieldValue.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

namespace detail {
struct PredicateTemplate;
}

// One argument of a predicate format: a value for "%@" or "%d", or a list for IN.
class Argument {
public:
    template <class T>
    requires std::constructible_from<FieldValue, T> Argument(T&& v)
        : m_value(std::forward<T>(v))
    {
    }
    Argument(const std::optional<std::string>& v)
        : m_value(v ? FieldValue(*v) : FieldValue())
    {
    }
    template <class T>
    requires(std::constructible_from<FieldValue, const T&> && !std::same_as<T, uint8_t>)
        Argument(const std::vector<T>& list)
        : m_isList(true)
    {
        for (const auto& v : list)
            m_list.emplace_back(v);
    }
    Argument(std::initializer_list<FieldValue> list)
        : m_isList(true)
        , m_list(list)
    {
    }

    bool isList() const { return m_isList; }
    const FieldValue& value() const { return m_value; }
    const std::vector<FieldValue>& list() const { return m_list; }

private:
    bool m_isList = false;
    FieldValue m_value;
    std::vector<FieldValue> m_list;
};

// A row filter written in the phone platform's predicate format, kept so that
// entity code reads like the texts it was written from:
//
//     Predicate::format("channelId == %@ AND isHeader == NO", channelId)
//
// Supported: == = != <> < > <= >= =< =>, IN (a list argument or {a, b}), CONTAINS,
// BEGINSWITH, ENDSWITH, AND && OR || NOT !, parentheses, YES NO TRUE FALSE, nil NULL,
// TRUEPREDICATE FALSEPREDICATE, quoted texts, numbers, and the markers %@ (any value)
// and %d / %i / %ld / %lld / %u (an integer). Keys are attribute names, or to-one
// relation names compared with nil. Arguments are always bound as SQL parameters,
// never spliced into SQL. The format must be a constant of the code: a malformed
// format, a wrong number of arguments or an unknown key is a programming error and
// throws std::logic_error naming the text, at format() or at the first fetch.
class Predicate {
public:
    // Matches every row.
    Predicate();

    template <class... A> static Predicate format(std::string_view text, A&&... args)
    {
        return formatArguments(text, std::vector<Argument>{Argument(std::forward<A>(args))...});
    }
    static Predicate formatArguments(std::string_view text, std::vector<Argument> args);
    // key == value, without parsing a format.
    static Predicate equal(std::string_view key, FieldValue value);

    bool matchesAll() const { return !m_template; }
    std::string text() const;

    const detail::PredicateTemplate* predicateTemplate() const { return m_template.get(); }
    const std::vector<Argument>& arguments() const { return m_args; }

private:
    std::shared_ptr<const detail::PredicateTemplate> m_template;
    std::vector<Argument> m_args;
};

} // namespace store
