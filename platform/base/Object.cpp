/*
 * Keeps values of any type under string keys on each object. A lookup of an absent key returns one
 * shared static empty std::any and does not insert anything.
 */
#include "platform/base/Object.h"

namespace base {

Object::~Object() = default;

const std::any& Object::attachment(const std::string& key) const
{
    static const std::any empty;
    auto it = m_attachments.find(key);
    return it == m_attachments.end() ? empty : it->second;
}

void Object::setAttachment(const std::string& key, std::any value)
{
    // Overwrites any earlier value stored under the same key.
    m_attachments[key] = std::move(value);
}

bool Object::hasAttachment(const std::string& key) const
{
    return m_attachments.count(key) != 0;
}

void Object::removeAttachment(const std::string& key)
{
    m_attachments.erase(key);
}

} // namespace base
