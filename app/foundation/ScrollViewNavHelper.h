#pragma once

namespace ui {
class ScrollView;
}

// Whether a list scrolled far enough down to hide the navigation bar; remembers the
// offset it last saw on the scroll view.
namespace ScrollViewNavHelper {

double oldOffsetY(const ui::ScrollView& scrollView);
void setOldOffsetY(ui::ScrollView& scrollView, double offsetY);
// true when the content offset is past the top and not above the remembered offset;
// then remembers min(offset, content height - bounds height).
bool shouldHideNavigationBar(ui::ScrollView& scrollView);

} // namespace ScrollViewNavHelper
