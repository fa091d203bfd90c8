#pragma once

#include <cstdint>
#include <vector>

namespace media {

// One decoded picture in premultiplied ARGB32, native-endian 32-bit pixels
// (the layout Cairo's image surfaces use), rows `stride` bytes apart.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    double time = 0; // seconds on the item's timeline
    std::vector<uint8_t> pixels;

    bool isEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    uint32_t pixel(int x, int y) const
    {
        return *reinterpret_cast<const uint32_t*>(pixels.data() + static_cast<size_t>(y) * stride + x * 4);
    }
    // 0xAARRGGBB components of a pixel.
    static uint8_t red(uint32_t p) { return (p >> 16) & 0xff; }
    static uint8_t green(uint32_t p) { return (p >> 8) & 0xff; }
    static uint8_t blue(uint32_t p) { return p & 0xff; }
    static uint8_t alpha(uint32_t p) { return p >> 24; }
};

} // namespace media
