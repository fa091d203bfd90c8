#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace base {

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    HeldValue userInfo;
};

// Named notifications, delivered synchronously on the posting thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Observes name (every name when empty), from `object` only when it is given.
    // `observer` is an identity used to remove all of an owner's observations at once.
    uint64_t addObserver(const void* observer, const std::string& name, const std::shared_ptr<Object>& object,
                         Handler handler);
    uint64_t addObserver(const std::string& name, Handler handler)
    {
        return addObserver(nullptr, name, nullptr, std::move(handler));
    }
    void removeObserver(uint64_t token);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    void post(const std::string& name, const std::shared_ptr<Object>& object = nullptr);
    void post(const std::string& name, const std::shared_ptr<Object>& object, const Value& userInfo);
    void post(const Notification& n);

    size_t observerCount(const std::string& name) const;
    // Drops every observation (between tests).
    void reset();

private:
    struct Entry {
        uint64_t token;
        const void* observer;
        std::string name;
        std::weak_ptr<Object> object;
        const Object* objectId;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    uint64_t m_next = 1;
};

} // namespace base
