#pragma once

#include <cstddef>
#include <string_view>

// The number of lines a row's title takes in a list, computed once when the row is
// stored so that list rows are sized without laying text out again. It follows the
// running device profile and the layout-metrics table.
namespace TitleLineCount {

enum class Layout {
    PictureBeside, // a picture beside the title
    FullWidth, // the title across the row
};

// The portrait width of the main screen in points.
double screenWidth();
// The width the title is laid out in.
double titleWidth(Layout layout);
// Lines of the title in the list font (medium, 18, 17 or 16 points by screen mode).
// A list row shows a few lines at most, so only the first kMeasuredLength UTF-16 units
// of a longer title are laid out: its count is that of the prefix, already far past
// what a row shows, and a huge title costs no more than that.
inline constexpr size_t kMeasuredLength = 1000;
int count(std::string_view title, Layout layout);
int countForWidth(std::string_view title, double width);

} // namespace TitleLineCount
