#pragma once

// Encoders for test pictures: each makes a solid-colour picture of a size in a format,
// so decoding can be checked for size and a known pixel.

#include <stb/stb_image_write.h>
#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagetest {

struct Rgba {
    uint8_t r, g, b, a;
};

inline std::vector<uint8_t> solid(int w, int h, Rgba c)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return px;
}

inline void appendTo(void* ctx, void* data, int size)
{
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string png(int w, int h, Rgba c)
{
    std::string out;
    auto px = solid(w, h, c);
    stbi_write_png_to_func(appendTo, &out, w, h, 4, px.data(), w * 4);
    return out;
}

inline std::string jpeg(int w, int h, Rgba c)
{
    std::string out;
    auto px = solid(w, h, c);
    stbi_write_jpg_to_func(appendTo, &out, w, h, 4, px.data(), 95);
    return out;
}

inline std::string webp(int w, int h, Rgba c)
{
    auto px = solid(w, h, c);
    uint8_t* data = nullptr;
    size_t n = WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &data);
    std::string out(reinterpret_cast<const char*>(data), n);
    WebPFree(data);
    return out;
}

// A GIF with one solid frame per colour; delays in hundredths of a second. LZW is
// written "uncompressed": a clear code every two pixels keeps codes 3 bits wide.
inline std::string gif(int w, int h, const std::vector<Rgba>& frames, const std::vector<int>& delays)
{
    std::string out = "GIF89a";
    auto u16 = [&](int v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    u16(w);
    u16(h);
    out.push_back(static_cast<char>(0xF1)); // global table of 4 colours
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 4; ++i) {
        Rgba c = i < static_cast<int>(frames.size()) ? frames[i] : Rgba{0, 0, 0, 255};
        out.push_back(static_cast<char>(c.r));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.b));
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        out += "\x21\xF9\x04";
        out.push_back(0);
        u16(f < delays.size() ? delays[f] : 10);
        out.push_back(0);
        out.push_back(0);
        out.push_back(0x2C);
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out.push_back(0);
        out.push_back(2); // minimum code size
        std::vector<int> codes;
        int n = w * h;
        for (int p = 0; p < n; ++p) {
            if (p % 2 == 0)
                codes.push_back(4); // clear
            codes.push_back(static_cast<int>(f));
        }
        codes.push_back(5); // end
        std::string bytes;
        uint32_t acc = 0;
        int bits = 0;
        for (int c : codes) {
            acc |= static_cast<uint32_t>(c) << bits;
            bits += 3;
            while (bits >= 8) {
                bytes.push_back(static_cast<char>(acc & 0xff));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0)
            bytes.push_back(static_cast<char>(acc & 0xff));
        for (size_t at = 0; at < bytes.size(); at += 255) {
            size_t len = std::min<size_t>(255, bytes.size() - at);
            out.push_back(static_cast<char>(len));
            out += bytes.substr(at, len);
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

} // namespace imagetest
