#pragma once

#include <cstdint>

namespace ui {

class View;

// Solves constraints in the layout pass. Each constrained view's two axes are solved
// separately (two of min/max/centre/length fix an axis; the intrinsic size fills in
// a missing length), depth first over what they refer to, in the superview's
// coordinates. A cycle or a contradiction is logged once and leaves the last frames.
class LayoutEngine {
public:
    // Solves the constraints of parent's subviews for the current pass.
    static void solveSubviews(View& parent);
    // Starts a new pass (each iteration of a layout run).
    static void beginPass();
    // The view whose subviews are being solved (its own layout flag is not raised again).
    static View* solvingParent();
};

} // namespace ui
