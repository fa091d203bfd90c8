#pragma once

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
    // Largest picture accepted, in pixels summed over all frames.
    static constexpr int64_t kMaxPixels = 40LL * 1000 * 1000;
};

} // namespace ui
