#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>

namespace base {

// Root of every model and view: shared ownership, kind tests and the attachment
// map in which category-style helpers keep the values they attach to an object.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    template <class T> bool isKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }

    template <class T> std::shared_ptr<T> self() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    template <class T> std::shared_ptr<const T> self() const
    {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }

    // Attached values by key; a missing key reads as an empty std::any.
    const std::any& attachment(const std::string& key) const;
    void setAttachment(const std::string& key, std::any value);
    bool hasAttachment(const std::string& key) const;
    void removeAttachment(const std::string& key);

    template <class T> T attachmentOr(const std::string& key, T fallback) const
    {
        const std::any& a = attachment(key);
        if (const T* v = std::any_cast<T>(&a))
            return *v;
        return fallback;
    }

private:
    std::unordered_map<std::string, std::any> m_attachments;
};

template <class T, class U> std::shared_ptr<T> cast(const std::shared_ptr<U>& p)
{
    return std::dynamic_pointer_cast<T>(p);
}

} // namespace base
