#pragma once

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
int count(std::string_view title, Layout layout);
int countForWidth(std::string_view title, double width);

} // namespace TitleLineCount
