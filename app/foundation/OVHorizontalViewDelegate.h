#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/gfx/Geometry.h"

class OVHorizontalView;
class OVScrollContentView;

// Gives a horizontal strip its items and hears its taps (the two tap calls are optional).
class OVHorizontalViewDelegate {
public:
    virtual ~OVHorizontalViewDelegate() = default;
    virtual uint64_t numberOfHorizontalScroll() = 0;
    virtual ui::Size horizontalContentViewSizeWitIndex(int index) = 0;
    // Fills the new item view, as a rule with setContent().
    virtual void horizontalContentView(OVScrollContentView& view, int index) = 0;
    virtual void horizontalViewDidSelect(OVHorizontalView& /*view*/, int /*index*/) { }
    // The button wired to the strip was tapped.
    virtual void horizontalViewButtonSelect(OVHorizontalView& /*view*/) { }
};
