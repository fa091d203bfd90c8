/*
 * Implements the row object's reads, writes and relation calls. Each attribute access first maps
 * the name to a column through the entity, which throws for unknown names and for objects no
 * context made, then reads or writes the row's stored value. Writes go through setColumn, which
 * tells the owning context only when a clean row changes. Relation calls go to the context held by
 * weak pointer; once that context is gone they give empty results or do nothing.
 */
#include "platform/store/ManagedObject.h"

#include "platform/store/Context.h"
#include "platform/store/detail/Schema.h"

#include <stdexcept>

namespace store {

ManagedObject::ManagedObject() = default;
ManagedObject::~ManagedObject() = default;

const detail::Entity& ManagedObject::entity() const
{
    // Objects made outside a context have no entity, so entityName, hasKey and every attribute
    // read or write throw for them.
    if (!m_entity)
        throw std::logic_error("store: this object was not made by a store context");
    return *m_entity;
}

const std::string& ManagedObject::entityName() const
{
    return entity().name;
}

bool ManagedObject::isInserted() const
{
    return m_state == State::Inserted;
}

bool ManagedObject::isUpdated() const
{
    return m_state == State::Updated;
}

bool ManagedObject::isDeleted() const
{
    // Gone counts as deleted but, as hasChanges shows, not as a pending change.
    return m_state == State::Deleted || m_state == State::Gone;
}

bool ManagedObject::hasChanges() const
{
    return m_state == State::Inserted || m_state == State::Updated || m_state == State::Deleted;
}

bool ManagedObject::hasKey(std::string_view key) const
{
    const detail::Entity& e = entity();
    return e.column(key) >= 0 || e.relation(key) != nullptr;
}

int ManagedObject::attributeColumn(std::string_view key) const
{
    const detail::Entity& e = entity();
    int c = e.column(key);
    // A negative column means the entity has no such name; a column at or past attributeCount is
    // not an attribute. Both throw before the row is indexed.
    if (c < 0 || static_cast<size_t>(c) >= e.attributeCount)
        throw std::logic_error("store: " + e.name + " has no attribute '" + std::string(key) + "'");
    return c;
}

FieldValue ManagedObject::value(std::string_view key) const
{
    return m_values[static_cast<size_t>(attributeColumn(key))].value();
}

bool ManagedObject::isNull(std::string_view key) const
{
    return m_values[static_cast<size_t>(attributeColumn(key))].isNull();
}

std::string ManagedObject::getString(std::string_view key, const std::string& fallback) const
{
    // A null gives fallback; any other kind is rendered as text, so integer 7 gives "7".
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return fallback;
    return v.toText();
}

std::string_view ManagedObject::textView(std::string_view key) const
{
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    return v.isText() ? v.bytes() : std::string_view();
}

std::optional<std::string> ManagedObject::getOptString(std::string_view key) const
{
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return std::nullopt;
    return v.toText();
}

int64_t ManagedObject::getInt(std::string_view key, int64_t fallback) const
{
    return m_values[static_cast<size_t>(attributeColumn(key))].toInt(fallback);
}

std::optional<int64_t> ManagedObject::getOptInt(std::string_view key) const
{
    // Unlike getInt, a null comes back as nullopt rather than a fallback, so a stored zero and a
    // missing value stay apart.
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

double ManagedObject::getDouble(std::string_view key, double fallback) const
{
    return m_values[static_cast<size_t>(attributeColumn(key))].toDouble(fallback);
}

std::optional<double> ManagedObject::getOptDouble(std::string_view key) const
{
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

bool ManagedObject::getBool(std::string_view key, bool fallback) const
{
    return m_values[static_cast<size_t>(attributeColumn(key))].toBool(fallback);
}

std::optional<bool> ManagedObject::getOptBool(std::string_view key) const
{
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return std::nullopt;
    return v.toBool();
}

std::optional<double> ManagedObject::getDate(std::string_view key) const
{
    return getOptDouble(key);
}

Blob ManagedObject::getBlob(std::string_view key) const
{
    FieldRef v = m_values[static_cast<size_t>(attributeColumn(key))];
    if (v.isNull())
        return Blob();
    // A blob's bytes are copied; any other kind becomes the bytes of its text form, so integer 42
    // gives the two bytes of "42".
    if (v.isBlob())
        return Blob(v.bytes().begin(), v.bytes().end());
    std::string s = v.toText();
    return Blob(s.begin(), s.end());
}

void ManagedObject::setValue(std::string_view key, FieldValue value)
{
    int c = attributeColumn(key);
    // Before it is stored, the value passes through detail::coerce with the column's declared
    // type.
    setColumn(c, detail::coerce(std::move(value), m_entity->columns[static_cast<size_t>(c)].type));
}

void ManagedObject::setColumn(int column, const FieldRef& value)
{
    if (!m_values.set(static_cast<size_t>(column), value))
        return;
    // Only a clean row is reported, so noteChanged runs once per row while it stays pending;
    // inserted, updated and deleted rows are already tracked. With the context gone, the value
    // still changes but nothing records it.
    if (m_state == State::Clean) {
        if (auto ctx = m_context.lock())
            ctx->noteChanged(*this);
    }
}

std::shared_ptr<ManagedObject> ManagedObject::getObject(std::string_view key) const
{
    auto ctx = m_context.lock();
    if (!ctx) {
        // Keeps the logic_error for an object that no context made; a row whose context has closed
        // just gets nullptr.
        entity(); // still reports a misuse
        return nullptr;
    }
    return ctx->related(*this, key);
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::getObjects(std::string_view key) const
{
    auto ctx = m_context.lock();
    if (!ctx) {
        entity();
        return {};
    }
    return ctx->relatedList(*this, key);
}

void ManagedObject::setObject(std::string_view key, const std::shared_ptr<ManagedObject>& target)
{
    // The setters likewise do nothing once the context is gone, apart from that check.
    if (auto ctx = m_context.lock())
        ctx->setRelated(*this, key, target);
    else
        entity();
}

void ManagedObject::setObjects(std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& targets)
{
    if (auto ctx = m_context.lock())
        ctx->setRelatedList(*this, key, targets);
    else
        entity();
}

void ManagedObject::addObject(std::string_view key, const std::shared_ptr<ManagedObject>& target)
{
    if (auto ctx = m_context.lock())
        ctx->addRelated(*this, key, target);
    else
        entity();
}

} // namespace store
