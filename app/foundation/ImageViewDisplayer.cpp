/*
 * Stores a carousel slot number in each image view's attachment under kImageIndex and rotates it
 * modulo 3.
 */
#include "app/foundation/ImageViewDisplayer.h"

#include "platform/ui/ImageView.h"

namespace ImageViewDisplayer {

std::optional<int> imgIndex(const ui::ImageView& view)
{
    const std::any& a = view.attachment(kImageIndex);
    if (const int* v = std::any_cast<int>(&a))
        return *v;
    return std::nullopt;
}

void setImgIndex(ui::ImageView& view, int index)
{
    view.setAttachment(kImageIndex, index);
}

void increaseImageIndex(ui::ImageView& view)
{
    // A view without a slot counts as 0. Reduce adds 2 rather than subtracting 1, so the remainder
    // never goes negative.
    setImgIndex(view, (imgIndex(view).value_or(0) + 1) % 3);
}

void reduceImageIndex(ui::ImageView& view)
{
    setImgIndex(view, (imgIndex(view).value_or(0) + 2) % 3);
}

} // namespace ImageViewDisplayer
