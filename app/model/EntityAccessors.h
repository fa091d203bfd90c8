#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

#define OV_INT_ATTRIBUTE(name, setter)                                                                                 \
    int64_t name() const                                                                                               \
    {                                                                                                                  \
        return getInt(#name);                                                                                          \
    }                                                                                                                  \
    void setter(int64_t value)                                                                                         \
    {                                                                                                                  \
        setInt(#name, value);                                                                                          \
    }

#define OV_DOUBLE_ATTRIBUTE(name, setter)                                                                              \
    double name() const                                                                                                \
    {                                                                                                                  \
        return getDouble(#name);                                                                                       \
    }                                                                                                                  \
    void setter(double value)                                                                                          \
    {                                                                                                                  \
        setDouble(#name, value);                                                                                       \
    }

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
