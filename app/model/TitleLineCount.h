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
// The list font's size in points (medium, 18, 17 or 16 by screen mode).
float fontSize();
// Lines of the title in the list font. A list row shows kMostLinesShown lines of its
// title at most, and a long title costs no more to count than a short one:
// - a title with measuredLength(width) characters that take room (see takesRoom) within
//   its first 2 * measuredLength(width) UTF-16 units surely takes more lines than a row
//   shows, and counts as kMostLinesShown + 1 without being laid out;
// - any other title is laid out on a slice about one line more than a row shows, longer
//   slices only while the slice still fits the row, and at most on its first
//   measuredLength(width) units: a title a row shows whole gets the count of all of it,
//   a longer one that of the first slice taking more lines than the row shows.
inline constexpr int kMostLinesShown = 3;
// No glyph of the list font that takes room is narrower than this part of its size
// (thin spaces and punctuation included).
inline constexpr double kNarrowestAdvance = 0.2;
// The most UTF-16 units laid out, whatever the width.
inline constexpr size_t kMeasuredLength = 1000;
// The UTF-16 units of a title laid out for a width at most: as many of the narrowest
// glyphs as fill one line more than a row shows, a few hundred for the widest row.
size_t measuredLength(double width);
// A printing character of the Latin letters and signs or of the Chinese, Japanese and
// Korean scripts: never narrower than kNarrowestAdvance of the font size, never joined
// with others into one glyph.
bool takesRoom(char32_t c);
int count(std::string_view title, Layout layout);
int countForWidth(std::string_view title, double width);
// Lines of text laid out whole in the list font at a width.
int layoutLines(std::string_view text, double width);

} // namespace TitleLineCount
