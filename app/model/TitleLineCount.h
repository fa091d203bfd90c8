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
// A list row shows kMostLinesShown lines of its title at most, so only as much of a
// longer title is laid out as one line more than that can hold (measuredLength): its
// count is that of the prefix, past what a row shows, and a huge title costs no more.
inline constexpr int kMostLinesShown = 3;
// No glyph of the list font that takes room is narrower than this part of its size
// (thin spaces and punctuation included).
inline constexpr double kNarrowestAdvance = 0.2;
// The most UTF-16 units laid out, whatever the width.
inline constexpr size_t kMeasuredLength = 1000;
// The UTF-16 units of a title laid out for a width: a few hundred for the widest row.
size_t measuredLength(double width);
int count(std::string_view title, Layout layout);
int countForWidth(std::string_view title, double width);

} // namespace TitleLineCount
