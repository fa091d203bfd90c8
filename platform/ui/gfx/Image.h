#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class GraphicsContext;

namespace detail {
// Zeroed pixel memory. Small blocks come from calloc; a block of 2 MB or more is mapped on
// its own, aligned to 2 MB and offered to the system as huge pages, so a screen-sized
// picture costs a couple of page faults rather than a thousand (its length rounded up to
// whole huge pages when that adds no more than a quarter). Null when there is no memory.
void* allocatePixels(size_t bytes) noexcept;
// Gives back a block of allocatePixels (the same byte count).
void freePixels(void* block, size_t bytes) noexcept;
} // namespace detail

// Pixel storage that comes zeroed, as fresh pages the system zeroes as they are first
// touched: a picture drawn over whole (a launch picture, a screen) is written once, not
// zeroed first and then drawn.
template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept { }
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        if (void* p = detail::allocatePixels(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) noexcept { detail::freePixels(p, n * sizeof(T)); }
    // elements made without a value keep the zeroes
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};
using PixelBuffer = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

// A decoded picture: premultiplied ARGB32 pixels in Cairo's layout (native-endian
// uint32 per pixel, stride = width × 4), a scale (pixels per point), and optionally
// animation frames with their delays, or cap insets that make it stretchable.
// Images are immutable once shared; copies share their pixels.
class Image : public base::Object {
public:
    // A transparent image of the pixel size.
    Image(int pixelWidth, int pixelHeight, double scale = 1);

    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, double scale = 1);
    // Artwork from app/resources/images: name.png, name@2x.png, name@3x.png (the one of
    // the screen's scale first) or name.svg (drawn at the screen's scale). Cached.
    static std::shared_ptr<Image> named(const std::string& name);
    // PNG, JPEG, GIF (all frames) or WebP; nullptr for anything else, corrupt or cut short.
    static std::shared_ptr<Image> decode(std::string_view bytes, double scale = 1);
    // Decoded to cover at most `boundWidth` x `boundHeight` pixels (see ImageDecoder).
    static std::shared_ptr<Image> decode(std::string_view bytes, double scale, int boundWidth, int boundHeight);
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 1);
    // An image of the size (points) filled with the colour.
    static std::shared_ptr<Image> fromColor(const Color& color, Size size = {1, 1}, double scale = 1);
    // A new transparent image of the size in points at the scale (pixels rounded up), drawn
    // by `draw` in points; nullptr for an empty size or a scale that is not positive.
    static std::shared_ptr<Image> draw(Size size, double scale, const std::function<void(GraphicsContext&)>& draw);
    // An animated image; it shows its first frame when drawn still. Delays in seconds.
    static std::shared_ptr<Image> animated(std::vector<std::shared_ptr<Image>> frames, std::vector<double> delays);

    // Where named images are looked up: $LANYU_RESOURCES, else the source tree's app/resources.
    static std::string resourceRoot();
    static void setResourceRoot(const std::string& path);
    // Drops the cache of named images (memory warning).
    static void purgeNamedCache();

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    int stride() const { return m_width * 4; }
    double scale() const { return m_scale; }
    // Size in points.
    Size size() const { return {m_width / m_scale, m_height / m_scale}; }
    const uint32_t* data() const { return m_pixels->data(); }
    // Writable pixels: only for an image nobody else holds yet.
    uint32_t* mutableData() { return m_pixels->data(); }
    // Premultiplied ARGB of a pixel (0 outside).
    uint32_t pixel(int x, int y) const;
    // The colour of a pixel, not premultiplied.
    Color colorAt(int x, int y) const;
    // Identity of the pixel buffer (shared by copies), for caches of derived pictures.
    std::shared_ptr<const void> pixelOwner() const { return m_pixels; }
    // Bytes held, for cache budgets (all frames).
    size_t byteCost() const;
    // The pixel size of the picture this one was decoded from (its own size unless the
    // decoder reduced it), and whether it was reduced.
    int sourcePixelWidth() const { return m_sourceWidth > 0 ? m_sourceWidth : m_width; }
    int sourcePixelHeight() const { return m_sourceHeight > 0 ? m_sourceHeight : m_height; }
    bool isReduced() const { return sourcePixelWidth() > m_width || sourcePixelHeight() > m_height; }
    // Only for an image nobody else holds yet (the decoder).
    void setSourcePixelSize(int w, int h)
    {
        m_sourceWidth = w;
        m_sourceHeight = h;
    }

    bool isAnimated() const { return m_frames.size() > 1; }
    const std::vector<std::shared_ptr<Image>>& frames() const { return m_frames; }
    const std::vector<double>& frameDelays() const { return m_delays; }
    double duration() const;

    // Stretchable form: the caps keep their size, the middle stretches.
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets) const;
    bool isResizable() const { return m_resizable; }
    const EdgeInsets& capInsets() const { return m_caps; }

    // Draws over the image's own pixels, in points: only for an image nobody else holds yet.
    void drawOver(const std::function<void(GraphicsContext&)>& draw);
    // Three box passes of the width in pixels (odd) over all four channels, edges extended:
    // only for an image nobody else holds yet.
    void boxBlur(int width);

    // A copy drawn at the alpha (a disabled look), or with black at the alpha laid over its
    // opaque parts (a pressed look); a stretchable image stays stretchable.
    std::shared_ptr<Image> faded(double alpha) const;
    std::shared_ptr<Image> darkened(double alpha) const;

    // The same pixels read at another scale.
    std::shared_ptr<Image> withScale(double scale) const;

    // Blurred (three box passes of radius × screen scale, edges extended), saturated
    // and tinted copy, the way the app's blurred backgrounds are made. A radius of 0
    // skips the blur; saturation 1 leaves colours; the mask limits where the blur shows.
    std::shared_ptr<Image> blurred(double radius, std::optional<Color> tint = std::nullopt, double saturation = 1,
                                   const std::shared_ptr<Image>& mask = nullptr) const;
    // The app's standard blur: white at the alpha as tint.
    std::shared_ptr<Image> blurredWithLight(double alpha = 0.1, double radius = 8, double saturation = 1) const
    {
        return blurred(radius, Color::white(1, alpha), saturation);
    }

    bool writePng(const std::string& path) const;
    // PNG bytes of the (first frame of the) image; empty for an empty image.
    std::string encodePng() const;

private:
    std::shared_ptr<PixelBuffer> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    double m_scale = 1;
    std::vector<std::shared_ptr<Image>> m_frames;
    std::vector<double> m_delays;
    EdgeInsets m_caps;
    bool m_resizable = false;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace ui
