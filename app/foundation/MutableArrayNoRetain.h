#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// Plain add, remove and remove-all on a list of shared objects.
namespace MutableArrayNoRetain {

template <class T> void addObjectNoRetain(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object)
{
    if (object)
        array.push_back(std::move(object));
}

// Every occurrence of the object goes.
template <class T> void removeObjectNoRelease(std::vector<std::shared_ptr<T>>& array, const std::shared_ptr<T>& object)
{
    array.erase(std::remove(array.begin(), array.end(), object), array.end());
}

template <class T> void removeAllObjectsNoRelease(std::vector<std::shared_ptr<T>>& array)
{
    array.clear();
}

} // namespace MutableArrayNoRetain
