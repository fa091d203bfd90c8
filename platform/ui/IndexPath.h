#pragma once

#include <compare>
#include <string>

namespace ui {

// A row (or item) within a section of a table or collection.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section_, int row_)
        : section(section_)
        , row(row_)
    {
    }
    static constexpr IndexPath forRow(int row, int section) { return IndexPath(section, row); }
    static constexpr IndexPath forItem(int item, int section) { return IndexPath(section, item); }

    // Collections call the row an item.
    constexpr int item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;

    std::string description() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};

} // namespace ui
