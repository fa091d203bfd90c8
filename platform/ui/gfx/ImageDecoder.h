#pragma once

#include "platform/base/Limits.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {

class Image;

enum class ImageFormat { Unknown, Png, Jpeg, Gif, WebP };

// Decodes pictures from bytes, safely on any thread. Corrupt, truncated or
// oversized input gives nullptr, never a crash.
class ImageDecoder {
public:
    static ImageFormat sniff(std::string_view bytes);
    static std::shared_ptr<Image> decode(std::string_view bytes, double scale = 1);
    // Largest still picture accepted, in pixels, and largest animation, in frames x pixels.
    static constexpr int64_t kMaxPixels = base::limits::kMaxPicturePixels;
    static constexpr int64_t kMaxAnimationPixels = base::limits::kMaxAnimationPixels;
};

} // namespace ui
