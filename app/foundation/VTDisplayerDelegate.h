#pragma once

#include <cstdint>

class VTDisplayer;

// Hears which item a carousel shows and which one was tapped; both are optional.
class VTDisplayerDelegate {
public:
    virtual ~VTDisplayerDelegate() = default;
    virtual void displayerDidDisplayImageWithIndex(VTDisplayer& /*displayer*/, int64_t /*index*/) { }
    virtual void displayerDidSelectedImageAtIndex(VTDisplayer& /*displayer*/, int64_t /*index*/) { }
};
