#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/base/Json.h"
#include "platform/base/Limits.h"

// Plain models made from a reply dictionary whose keys equal the property names, and
// written back as JSON. A model class lists its properties once:
//
//     static const JsonMapper<OVCurrentLiveScheduleInfo>& jsonMapper()
//     {
//         static const auto mapper = JsonMapper<OVCurrentLiveScheduleInfo>()
//                                        .text("programTitle", &OVCurrentLiveScheduleInfo::programTitle)
//                                        .text("startTime", &OVCurrentLiveScheduleInfo::startTime);
//         return mapper;
//     }
//
// Reading forgives: a missing key, a null or a value of another kind leaves the
// property as it is; numbers and texts convert into each other as the server mixes them.
template <class T> class JsonMapper {
public:
    // A text keeps at most maxBytes of the reply's (cut at a character boundary); titles
    // and names take base::limits::kMaxShortTextBytes.
    JsonMapper& text(std::string key, std::string T::*member, size_t maxBytes = base::limits::kMaxTextBytes)
    {
        return field(
            std::move(key),
            [member, maxBytes](T& o, const base::Value& v) {
                if (v.is_string())
                    o.*member = std::string(base::limits::utf8Prefix(v.get_ref<const std::string&>(), maxBytes));
                else if (v.is_number() || v.is_boolean())
                    o.*member = base::asString(v);
            },
            [member](const T& o) { return base::Value(o.*member); });
    }
    JsonMapper& integer(std::string key, int64_t T::*member)
    {
        return field(
            std::move(key),
            [member](T& o, const base::Value& v) {
                if (v.is_string() || v.is_number() || v.is_boolean())
                    o.*member = base::asInt(v);
            },
            [member](const T& o) { return base::Value(o.*member); });
    }
    JsonMapper& number(std::string key, double T::*member)
    {
        return field(
            std::move(key),
            [member](T& o, const base::Value& v) {
                if (v.is_string() || v.is_number() || v.is_boolean())
                    o.*member = base::asDouble(v);
            },
            [member](const T& o) { return base::Value(o.*member); });
    }
    JsonMapper& boolean(std::string key, bool T::*member)
    {
        return field(
            std::move(key),
            [member](T& o, const base::Value& v) {
                if (v.is_string() || v.is_number() || v.is_boolean())
                    o.*member = base::asBool(v);
            },
            [member](const T& o) { return base::Value(o.*member); });
    }
    // An array of sub-models; U lists its own properties with U::jsonMapper().
    template <class U> JsonMapper& models(std::string key, std::vector<std::shared_ptr<U>> T::*member)
    {
        return field(
            std::move(key),
            [member](T& o, const base::Value& v) {
                if (!v.is_array())
                    return;
                std::vector<std::shared_ptr<U>> list;
                for (const auto& item : v)
                    if (item.is_object()) {
                        auto sub = std::make_shared<U>();
                        U::jsonMapper().fill(*sub, item);
                        list.push_back(std::move(sub));
                    }
                o.*member = std::move(list);
            },
            [member](const T& o) {
                base::Value list = base::Value::array();
                for (const auto& sub : o.*member)
                    if (sub)
                        list.push_back(U::jsonMapper().toJSON(*sub));
                return list;
            });
    }

    void fill(T& object, const base::Value& dict) const
    {
        if (!dict.is_object())
            return;
        for (const auto& f : m_fields)
            if (const base::Value* v = base::find(dict, f.key); v && !v->is_null())
                f.read(object, *v);
    }
    base::Value toJSON(const T& object) const
    {
        base::Value dict = base::Value::object();
        for (const auto& f : m_fields)
            dict[f.key] = f.write(object);
        return dict;
    }

private:
    struct Field {
        std::string key;
        std::function<void(T&, const base::Value&)> read;
        std::function<base::Value(const T&)> write;
    };
    JsonMapper& field(std::string key, std::function<void(T&, const base::Value&)> read,
                      std::function<base::Value(const T&)> write)
    {
        m_fields.push_back({std::move(key), std::move(read), std::move(write)});
        return *this;
    }

    std::vector<Field> m_fields;
};

namespace JsonModel {

// A model from a dictionary, or nullptr for anything else.
template <class T> std::shared_ptr<T> modelWithDictionary(const base::Value& dict)
{
    if (!dict.is_object())
        return nullptr;
    auto model = std::make_shared<T>();
    T::jsonMapper().fill(*model, dict);
    return model;
}

// One model per dictionary of the array, in order (other elements are skipped).
template <class T> std::vector<std::shared_ptr<T>> modelsWithArray(const base::Value& array)
{
    std::vector<std::shared_ptr<T>> list;
    if (!array.is_array())
        return list;
    for (const auto& item : array)
        if (auto model = modelWithDictionary<T>(item))
            list.push_back(std::move(model));
    return list;
}

template <class T> base::Value toJSON(const T& model)
{
    return T::jsonMapper().toJSON(model);
}

} // namespace JsonModel
