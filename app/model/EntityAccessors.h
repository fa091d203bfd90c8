/*
 * Macros turn each entity's single attribute list into two things: typed getter and setter pairs
 * inside the class, and the matching attribute entries of its store description. The same list is
 * included twice with OV_ATTRIBUTE defined differently each time, so the accessors and the
 * description are built from one source and cannot drift apart. Each accessor forwards to the
 * ManagedObject's string, integer, double, boolean or date getter and setter by attribute name.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Each entity's stored attributes are listed once, in Entity.def (see there). The header
// expands the list into accessors inside the class:
//     #define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
//     #include "app/model/Entity.def"
// and entityDescription() into the store's description of each attribute:
//     #define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
//     #define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
//     #include "app/model/Entity.def"
// The type is a store::AttributeType name; it picks the accessors' C++ type.
#define OV_ATTRIBUTE_ACCESSORS(type, name, setter, ...) OV_ACCESSORS_##type(name, setter)
// Expands to one complete statement with its own semicolon, so a list entry needs none. For
// example, OV_ATTRIBUTE(Text, title, setTitle, ...) becomes e.attribute("title",
// store::AttributeType::Text, store::AttributeOptions{...}); an entry with no options gives
// AttributeOptions{}. The description side drops the setter name, and OV_ATTRIBUTE_ACCESSORS drops
// the options.
#define OV_DESCRIBE_ATTRIBUTE(description, type, name, ...)                                                            \
    description.attribute(#name, store::AttributeType::type, store::AttributeOptions{__VA_ARGS__});

// The token pasting in OV_ATTRIBUTE_ACCESSORS picks one of these by the type's name; a type with
// no entry here stays an undefined macro-like call and does not compile.
#define OV_ACCESSORS_Text OV_TEXT_ATTRIBUTE
// All three integer widths share 64-bit accessors; nothing here checks that a value fits an Int16
// or Int32 attribute.
#define OV_ACCESSORS_Int16 OV_INT_ATTRIBUTE
#define OV_ACCESSORS_Int32 OV_INT_ATTRIBUTE
#define OV_ACCESSORS_Int64 OV_INT_ATTRIBUTE
// Float attributes are read and written as double too.
#define OV_ACCESSORS_Double OV_DOUBLE_ATTRIBUTE
#define OV_ACCESSORS_Float OV_DOUBLE_ATTRIBUTE
#define OV_ACCESSORS_Bool OV_BOOL_ATTRIBUTE
// Dates use optional accessors so an unset date can be told apart from 1970.
#define OV_ACCESSORS_Date OV_DATE_ATTRIBUTE

// Named accessors of a stored attribute, for entity classes derived from
// store::ManagedObject. The getter keeps the attribute's name, the setter is the
// phone's setter name; a missing text reads as "", a missing number as 0.
#define OV_TEXT_ATTRIBUTE(name, setter)                                                                                \
    std::string name() const                                                                                           \
    {                                                                                                                  \
        return getString(#name);                                                                                       \
    }                                                                                                                  \
    void setter(const std::string& value)                                                                              \
    {                                                                                                                  \
        setString(#name, value);                                                                                       \
    }

// Example: OV_INT_ATTRIBUTE(count, setCount) yields int64_t count() const reading getInt("count")
// and setCount(int64_t) writing setInt("count", value).
#define OV_INT_ATTRIBUTE(name, setter)                                                                                 \
    int64_t name() const                                                                                               \
    {                                                                                                                  \
        return getInt(#name);                                                                                          \
    }                                                                                                                  \
    void setter(int64_t value)                                                                                         \
    {                                                                                                                  \
        setInt(#name, value);                                                                                          \
    }

// The #name stringizing ties the stored key to the getter name, so renaming the getter renames the
// stored attribute.
#define OV_DOUBLE_ATTRIBUTE(name, setter)                                                                              \
    double name() const                                                                                                \
    {                                                                                                                  \
        return getDouble(#name);                                                                                       \
    }                                                                                                                  \
    void setter(double value)                                                                                          \
    {                                                                                                                  \
        setDouble(#name, value);                                                                                       \
    }

// The setter name comes from the list entry and is used as written, so it need not be "set" plus
// the getter name.
#define OV_BOOL_ATTRIBUTE(name, setter)                                                                                \
    bool name() const                                                                                                  \
    {                                                                                                                  \
        return getBool(#name);                                                                                         \
    }                                                                                                                  \
    void setter(bool value)                                                                                            \
    {                                                                                                                  \
        setBool(#name, value);                                                                                         \
    }

// Seconds since 1970; nothing when unset.
#define OV_DATE_ATTRIBUTE(name, setter)                                                                                \
    std::optional<double> name() const                                                                                 \
    {                                                                                                                  \
        return getDate(#name);                                                                                         \
    }                                                                                                                  \
    void setter(double secondsSince1970)                                                                               \
    {                                                                                                                  \
        setDate(#name, secondsSince1970);                                                                              \
    }
