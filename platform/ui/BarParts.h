#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Image;
class ImageView;
class View;

// The parts navigation bars and tab bars share.
namespace barparts {

// How a bar's background looks.
struct BarLook {
    std::optional<Color> tint;
    bool translucent = true;
    std::shared_ptr<Image> backgroundImage;
    std::shared_ptr<Image> shadowImage;
};

// Colours the bar's background view (or shows the background picture in pictureView, made
// on first need) and lays the hairline (the shadow picture's colour and height, or a thin
// dark line) along the bar's edge at edgeY: hanging below it, or above it when `above`.
void layoutBackground(View& background, std::shared_ptr<ImageView>& pictureView, View& hairline, const BarLook& look,
                      double width, double edgeY, bool above);

// Takes the non-null items of `fresh` in place of `current`, whose change handlers are let go.
template <class Item>
void replaceItems(std::vector<std::shared_ptr<Item>>& current, std::vector<std::shared_ptr<Item>> fresh)
{
    for (auto& old : current) {
        if (old)
            old->setChangeHandler(nullptr);
    }
    current.clear();
    for (auto& item : fresh) {
        if (item)
            current.push_back(std::move(item));
    }
}

} // namespace barparts

} // namespace ui
