#pragma once

#include <optional>

namespace ui {
class ImageView;
}

// The slot number (0 left, 1 middle, 2 right) a carousel attaches to each of its
// recycled image views.
namespace ImageViewDisplayer {

inline constexpr const char* kImageIndex = "kImageIndex";

// Nothing while no slot was given.
std::optional<int> imgIndex(const ui::ImageView& view);
void setImgIndex(ui::ImageView& view, int index);
// 0 → 1 → 2 → 0.
void increaseImageIndex(ui::ImageView& view);
// 2 → 1 → 0 → 2.
void reduceImageIndex(ui::ImageView& view);

} // namespace ImageViewDisplayer
