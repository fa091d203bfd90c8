#pragma once

#include "platform/base/Limits.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {

class Image;

enum class ImageFormat { Unknown, Png, Jpeg, Gif, WebP };

// The pixel size a decoded picture has to cover; 0 x 0 asks for the picture's own size.
struct PixelBound {
    int width = 0;
    int height = 0;
    bool isNone() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBound&) const = default;
};

// Decodes pictures from bytes, safely on any thread. Corrupt, truncated or
// oversized input gives nullptr, never a crash.
class ImageDecoder {
public:
    static ImageFormat sniff(std::string_view bytes);
    // A still picture larger than the bound in both directions comes out reduced, keeping
    // its aspect, to the smallest size that still covers the bound (JPEG and WebP scale
    // while decoding, the others right after); its source size stays readable on the image.
    // Animations keep their size.
    static std::shared_ptr<Image> decode(std::string_view bytes, double scale = 1, PixelBound bound = {});
    // The size a picture of w x h pixels decodes to under the bound.
    static PixelBound reducedSize(int w, int h, PixelBound bound);
    // Largest still picture accepted, in pixels, and largest animation, in frames x pixels.
    static constexpr int64_t kMaxPixels = base::limits::kMaxPicturePixels;
    static constexpr int64_t kMaxAnimationPixels = base::limits::kMaxAnimationPixels;
};

} // namespace ui
