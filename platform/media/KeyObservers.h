#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// Observers of named properties ("status", "rate", ...) of an owner, by token. The
// owner hands out the tokens, so they may share a counter with its other observers.
template <class Owner> class KeyObservers {
public:
    using Observer = std::function<void(Owner&)>;

    void add(uint64_t token, const std::string& key, Observer observer)
    {
        if (observer)
            m_entries.push_back({token, key, std::make_shared<Observer>(std::move(observer))});
    }

    void remove(uint64_t token)
    {
        std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
    }

    // Calls the observers of the key registered now, in order; one that an earlier
    // observer removed is not called.
    void notify(std::string_view key, Owner& owner)
    {
        std::vector<Entry> matching;
        for (const auto& e : m_entries) {
            if (e.key == key)
                matching.push_back(e);
        }
        for (const auto& e : matching) {
            bool still =
                std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& o) { return o.token == e.token; });
            if (still)
                (*e.fn)(owner);
        }
    }

private:
    struct Entry {
        uint64_t token;
        std::string key;
        std::shared_ptr<Observer> fn;
    };
    std::vector<Entry> m_entries;
};

} // namespace media
