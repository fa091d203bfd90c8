#pragma once

#include "platform/store/Predicate.h"

#include <cstddef>
#include <string>
#include <vector>

namespace store {

struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

// Rows of one entity that match a predicate, in the order of the sort keys (texts
// compare bytewise, an empty value first when ascending); rows that compare equal,
// and all rows when no key is given, keep the order in which they were stored.
struct FetchRequest {
    std::string entity;
    Predicate predicate;
    std::vector<SortDescriptor> sort;
    size_t limit = 0; // 0: no limit
    size_t offset = 0;
};

} // namespace store
