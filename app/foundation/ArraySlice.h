#pragma once

#include <cstddef>
#include <vector>

namespace ArraySlice {

// The first n elements; all of them when there are fewer.
template <class T> std::vector<T> head(const std::vector<T>& array, size_t n)
{
    if (array.size() <= n)
        return array;
    return std::vector<T>(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace ArraySlice
