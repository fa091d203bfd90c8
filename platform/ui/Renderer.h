#pragma once

#include <memory>
#include <string>

#include "platform/ui/gfx/Image.h"

namespace ui {

class View;
class GraphicsContext;

// Draws a view tree with Cairo: background fills, rounded clipping, each view's own
// draw(), subviews, borders, alpha, transforms and shadows; a window also gets its
// status bar. A Renderer keeps its pixel buffer between frames when the caller has let
// go of the last image.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Lays the tree out if needed and draws it at the scale (0: the screen's) into an
    // image the size of the view's bounds.
    std::shared_ptr<Image> render(View& root, double scale = 0);

    // Draws a view (its frame in the context's current coordinates) and its subtree.
    static void drawView(GraphicsContext& ctx, View& view);
    // The status bar of a window at the top of the context.
    static void drawStatusBar(GraphicsContext& ctx, View& window);

    // A renderer per thread, for the one-off calls.
    static std::shared_ptr<Image> renderToImage(View& root, double scale = 0);

private:
    std::shared_ptr<Image> m_last;
};

// Writes a PNG of the view (a window with its status bar) at the scale (0: the
// screen's). Returns false when it cannot be written.
bool snapshot(View& view, const std::string& pngPath, double scale = 0);

} // namespace ui
