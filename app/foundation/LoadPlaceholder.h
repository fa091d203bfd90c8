#pragma once

#include <memory>

#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {
class View;
class Label;
class ImageView;
} // namespace ui

// What the load-failure and waiting views share: the sizes that depend on the screen,
// the text look and the icon-over-text layout inside a vertically centred block.
namespace LoadPlaceholder {

// Screen-dependent values, by the main screen's pixel mode.
struct Metrics {
    double failFontSize;
    double waitingFontSize;
    double blockHeight;
    double titleHeight;
};
Metrics currentMetrics();

// Grey 159/159/159, the colour of both texts.
ui::Color textColor();

// A centred single-line label of the given point size, laid out by constraints.
std::shared_ptr<ui::Label> makeTitleLabel(const std::string& text, double fontSize);

// Lays out block, icon and title inside view: the block spans the view's width with the
// block height, centred vertically; the square icon sits centred at the block's top and
// the title line under it.
void layout(ui::View& view, const std::shared_ptr<ui::View>& block, const std::shared_ptr<ui::ImageView>& icon,
            const std::shared_ptr<ui::Label>& title);

} // namespace LoadPlaceholder
