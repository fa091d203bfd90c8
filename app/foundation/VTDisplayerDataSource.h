#pragma once

#include <cstdint>
#include <memory>

namespace ui {
class ImageView;
}

class VTDisplayer;

// Gives a carousel its item count and the pictures of its slots.
class VTDisplayerDataSource {
public:
    virtual ~VTDisplayerDataSource() = default;
    virtual int64_t numberOfImagesInDisplayer(VTDisplayer& displayer) = 0;
    // Puts the item's picture into the slot's view, now or later. The carousel keeps
    // its own view whatever is done with the reference.
    virtual void displayerLoadImage(VTDisplayer& displayer, std::shared_ptr<ui::ImageView>& imageView,
                                    int64_t index) = 0;
};
