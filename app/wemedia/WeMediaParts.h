#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/Font.h"

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// What the self-media rows, headers and screens share: layout metrics, the screen classes
// their type sizes follow, their fonts and colours, and the follower line.
namespace WeMediaParts {

// A layout-metrics value in points (0 for a key the table does not hold).
double key(std::string_view name);
// 1242 × 2208 is large; 750 × 1334 and 1125 × 2001 middle; any other mode (or none) small.
bool isLarge();
double bySize(double large, double middle, double small);
// The shorter and the longer side of the main screen.
double screenWidth();
double screenHeight();

// The regular system font of the size.
ui::Font font(double size);
ui::Color rgb(int r, int g, int b);

// A one-line label cut at its tail on a clear background, left-aligned.
std::shared_ptr<ui::Label> oneLineLabel();

// "<count>订阅" with the count as play counts are shown (tens of thousands as "万").
std::string followerLine(std::string_view followNo);
// A follower count worth a line: non-empty, and not a number worth 0.
bool hasFollowers(std::string_view followNo);
// The whole number a count text starts with (0 when it starts with none).
long long countValue(std::string_view followNo);

// A subscribe button in its followed (selected) or not followed look.
void setSubscribeButton(ui::Button& button, bool followed);
// A new custom subscribe button: "sub_icon", and "has_sub_icon" when selected.
std::shared_ptr<ui::Button> subscribeButton();

// The nearest view of the kind that holds the view (itself included), or null: how a
// part's action finds the row it belongs to.
template <class T> T* enclosing(ui::View* view)
{
    for (; view; view = view->superviewPtr())
        if (auto* found = dynamic_cast<T*>(view))
            return found;
    return nullptr;
}

} // namespace WeMediaParts
