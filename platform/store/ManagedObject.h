#pragma once

#include "platform/base/Object.h"
#include "platform/store/FieldValue.h"
#include "platform/store/detail/Row.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Context;
namespace detail {
struct Entity;
struct Schema;
}

// One stored row. Rows are made by a Context (create, import, fetch); an entity
// declared with objectClass<T>() makes its rows as T, so app entity classes derive
// from this one and give its attributes named accessors. Values are read and set by
// attribute name; a name the entity does not declare is a programming error and
// throws std::logic_error. Setting converts the value to the attribute's type. A
// row stays readable after it is deleted and after its store is closed.
class ManagedObject : public base::Object {
public:
    ManagedObject();
    ~ManagedObject() override;

    const std::string& entityName() const;
    // The row's key, fixed when the row is made.
    int64_t objectID() const { return m_id; }
    bool isInserted() const;
    bool isUpdated() const;
    bool isDeleted() const;
    bool hasChanges() const;
    std::shared_ptr<Context> context() const { return m_context.lock(); }
    // An attribute or relation of that name exists.
    bool hasKey(std::string_view key) const;

    // Attributes.
    FieldValue value(std::string_view key) const;
    bool isNull(std::string_view key) const;
    std::string getString(std::string_view key, const std::string& fallback = "") const;
    std::optional<std::string> getOptString(std::string_view key) const;
    // A text value where it is kept, without a copy ("" when not text): for checking or
    // measuring a text that may be large. Valid until a value of the row is set.
    std::string_view textView(std::string_view key) const;
    int64_t getInt(std::string_view key, int64_t fallback = 0) const;
    std::optional<int64_t> getOptInt(std::string_view key) const;
    double getDouble(std::string_view key, double fallback = 0) const;
    std::optional<double> getOptDouble(std::string_view key) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    std::optional<bool> getOptBool(std::string_view key) const;
    // Seconds since 1970.
    std::optional<double> getDate(std::string_view key) const;
    Blob getBlob(std::string_view key) const;

    void setValue(std::string_view key, FieldValue value);
    void setString(std::string_view key, std::string v) { setValue(key, FieldValue(std::move(v))); }
    void setOptString(std::string_view key, const std::optional<std::string>& v)
    {
        setValue(key, v ? FieldValue(*v) : FieldValue());
    }
    void setInt(std::string_view key, int64_t v) { setValue(key, FieldValue(v)); }
    void setDouble(std::string_view key, double v) { setValue(key, FieldValue(v)); }
    void setBool(std::string_view key, bool v) { setValue(key, FieldValue(v)); }
    void setDate(std::string_view key, double secondsSince1970) { setValue(key, FieldValue(secondsSince1970)); }
    void setNull(std::string_view key) { setValue(key, FieldValue()); }

    // Relations. A to-many relation is ordered; setting it replaces its members (rows
    // taken out keep existing, unlinked), adding appends. Rows of a closed store
    // have no related rows.
    std::shared_ptr<ManagedObject> getObject(std::string_view key) const;
    template <class T> std::shared_ptr<T> getObject(std::string_view key) const
    {
        return std::dynamic_pointer_cast<T>(getObject(key));
    }
    std::vector<std::shared_ptr<ManagedObject>> getObjects(std::string_view key) const;
    template <class T> std::vector<std::shared_ptr<T>> getObjects(std::string_view key) const
    {
        std::vector<std::shared_ptr<T>> out;
        for (auto& o : getObjects(key))
            if (auto t = std::dynamic_pointer_cast<T>(o))
                out.push_back(std::move(t));
        return out;
    }
    void setObject(std::string_view key, const std::shared_ptr<ManagedObject>& target);
    void setObjects(std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& targets);
    template <class T> void setObjects(std::string_view key, const std::vector<std::shared_ptr<T>>& targets)
    {
        setObjects(key, std::vector<std::shared_ptr<ManagedObject>>(targets.begin(), targets.end()));
    }
    void addObject(std::string_view key, const std::shared_ptr<ManagedObject>& target);

private:
    friend class Context;
    enum class State : uint8_t { Clean, Inserted, Updated, Deleted, Gone };

    const detail::Entity& entity() const;
    int attributeColumn(std::string_view key) const;
    // Sets a column (attribute or relation key) and tells the context it changed.
    void setColumn(int column, const FieldValue& value) { setColumn(column, value.ref()); }
    void setColumn(int column, const FieldRef& value);

    std::shared_ptr<const detail::Schema> m_schema;
    const detail::Entity* m_entity = nullptr;
    std::weak_ptr<Context> m_context;
    int64_t m_id = 0;
    State m_state = State::Clean;
    detail::Row m_values;
};

using ObjectPtr = std::shared_ptr<ManagedObject>;
using ObjectList = std::vector<ObjectPtr>;

template <class T> std::vector<std::shared_ptr<T>> castAll(const ObjectList& list)
{
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const auto& o : list)
        if (auto t = std::dynamic_pointer_cast<T>(o))
            out.push_back(std::move(t));
    return out;
}

} // namespace store
