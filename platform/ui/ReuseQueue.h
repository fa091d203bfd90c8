#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ui {

// Views that left the screen, waiting by key (a reuse identifier, or a kind and an
// identifier) for the next dequeue, and the factories that make new ones when none waits.
// T has reuseIdentifier() and prepareForReuse(). Tables and collections keep their cells here.
template <class Key, class T> class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    void registerFactory(const Key& key, Factory factory) { m_factories[key] = std::move(factory); }

    // The view that waited last under the key, prepared for reuse; else a new one of the
    // key's factory; else null.
    std::shared_ptr<T> dequeue(const Key& key)
    {
        auto it = m_waiting.find(key);
        if (it != m_waiting.end() && !it->second.empty()) {
            auto view = std::move(it->second.back());
            it->second.pop_back();
            view->prepareForReuse();
            return view;
        }
        auto f = m_factories.find(key);
        if (f == m_factories.end() || !f->second)
            return nullptr;
        auto view = f->second();
        if (view)
            ++m_created;
        return view;
    }

    // A view without a reuse identifier is let go; one already waiting is not added twice.
    void enqueue(const Key& key, const std::shared_ptr<T>& view)
    {
        if (view->reuseIdentifier().empty())
            return;
        auto& list = m_waiting[key];
        if (std::find(list.begin(), list.end(), view) == list.end())
            list.push_back(view);
    }

    size_t waiting() const
    {
        size_t n = 0;
        for (auto& [key, list] : m_waiting)
            n += list.size();
        return n;
    }
    // Views made by the factories so far.
    size_t created() const { return m_created; }

private:
    std::map<Key, Factory> m_factories;
    std::map<Key, std::vector<std::shared_ptr<T>>> m_waiting;
    size_t m_created = 0;
};

// The views on screen, as a map from where they show (index path, section, kind and
// index path) to the view.
namespace onscreen {

// Takes out the entries whose key gone(key) picks, handing each to leave(key, view)
// once it is out of the map.
template <class Map, class Gone, class Leave> void removeIf(Map& shown, Gone gone, Leave leave)
{
    for (auto it = shown.begin(); it != shown.end();) {
        if (!gone(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto view = it->second;
        it = shown.erase(it);
        leave(key, view);
    }
}

// Empties the map first, then hands every entry to leave(key, view).
template <class Map, class Leave> void removeAll(Map& shown, Leave leave)
{
    auto all = std::move(shown);
    shown.clear();
    for (auto& [key, view] : all)
        leave(key, view);
}

// A view the data source keeps for itself may come back for another key: it leaves its old one.
template <class Map> void forget(Map& shown, const typename Map::mapped_type& view)
{
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (it->second == view) {
            shown.erase(it);
            return;
        }
    }
}

template <class Map, class V> std::optional<typename Map::key_type> keyOf(const Map& shown, const V& view)
{
    for (auto& [key, v] : shown) {
        if (v.get() == &view)
            return key;
    }
    return std::nullopt;
}

template <class Map> std::vector<typename Map::mapped_type> views(const Map& shown)
{
    std::vector<typename Map::mapped_type> out;
    out.reserve(shown.size());
    for (auto& [key, view] : shown)
        out.push_back(view);
    return out;
}

template <class Map> std::vector<typename Map::key_type> keys(const Map& shown)
{
    std::vector<typename Map::key_type> out;
    out.reserve(shown.size());
    for (auto& [key, view] : shown)
        out.push_back(key);
    return out;
}

} // namespace onscreen

// What a tap does to a selection: in multiple selection a selected key is dropped;
// otherwise the key is selected, in single selection after every other key was dropped.
// deselect(key) and select(key) change the set and tell the delegate.
template <class Key, class Deselect, class Select>
void tapSelection(const std::set<Key>& selected, const Key& key, bool multiple, Deselect deselect, Select select)
{
    if (multiple && selected.count(key)) {
        deselect(key);
        return;
    }
    if (!multiple) {
        // a copy: deselect changes the set
        for (auto& other : std::set<Key>(selected)) {
            if (other != key)
                deselect(other);
        }
    }
    select(key);
}

} // namespace ui
