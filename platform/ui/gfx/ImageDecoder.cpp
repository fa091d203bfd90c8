#include "platform/ui/gfx/ImageDecoder.h"

#include <bit>
#include <cairo.h>
#include <cstring>
#include <stb/stb_image.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageCairo.h"

namespace ui {

namespace {

bool startsWith(std::string_view b, std::string_view magic)
{
    return b.size() >= magic.size() && b.substr(0, magic.size()) == magic;
}

uint32_t readBE32(std::string_view b, size_t at)
{
    auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + k])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

bool sizeAllowed(int64_t w, int64_t h, int64_t frames = 1)
{
    int64_t budget = frames > 1 ? ImageDecoder::kMaxAnimationPixels : ImageDecoder::kMaxPixels;
    return w > 0 && h > 0 && w <= 32767 && h <= 32767 && frames >= 1 && w * h <= budget / frames;
}

uint32_t premultiply(const unsigned char* rgba)
{
    uint32_t a = rgba[3];
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pm(rgba[0]) << 16) | (pm(rgba[1]) << 8) | pm(rgba[2]);
}

std::shared_ptr<Image> fromRgba(const unsigned char* rgba, int w, int h, double scale)
{
    auto img = Image::create(w, h, scale);
    uint32_t* out = img->mutableData();
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i)
        out[i] = premultiply(rgba + i * 4);
    return img;
}

struct Reader {
    std::string_view bytes;
    size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes.size() - r->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<Image> decodePng(std::string_view bytes, double scale)
{
    // IHDR comes first: check the size before libpng allocates anything.
    if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR")
        return nullptr;
    if (!sizeAllowed(readBE32(bytes, 16), readBE32(bytes, 20)))
        return nullptr;
    Reader reader{bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &reader);
    std::shared_ptr<Image> img;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        img = imagecairo::fromSurface(s, scale);
    cairo_surface_destroy(s);
    return img;
}

std::shared_ptr<Image> decodeJpeg(std::string_view bytes, double scale)
{
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    auto* buf = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(buf, len, &w, &h, &comp) || !sizeAllowed(w, h))
        return nullptr;
    stbi_uc* rgba = stbi_load_from_memory(buf, len, &w, &h, &comp, 4);
    if (!rgba)
        return nullptr;
    auto img = sizeAllowed(w, h) ? fromRgba(rgba, w, h, scale) : nullptr;
    stbi_image_free(rgba);
    return img;
}

// Frames a GIF holds, by walking its blocks (-1 when the structure is broken). The
// decoder builds every frame at once, so the count is checked against the limit first.
int64_t gifFrameCount(std::string_view b)
{
    auto byte = [&](size_t at) { return static_cast<unsigned char>(b[at]); };
    size_t at = 13;
    if (b.size() < at)
        return -1;
    if (byte(10) & 0x80)
        at += 3u * (1u << ((byte(10) & 0x07) + 1));
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            size_t len = byte(at);
            at += 1 + len;
            if (len == 0)
                return true;
        }
        return false;
    };
    int64_t frames = 0;
    while (at < b.size()) {
        unsigned char tag = byte(at);
        if (tag == 0x3B)
            break;
        if (tag == 0x21) {
            at += 2;
            if (!skipSubBlocks())
                return frames > 0 ? frames : -1;
        } else if (tag == 0x2C) {
            if (at + 10 > b.size())
                return -1;
            unsigned char packed = byte(at + 9);
            at += 10;
            if (packed & 0x80)
                at += 3u * (1u << ((packed & 0x07) + 1));
            at += 1; // LZW code size
            ++frames;
            if (!skipSubBlocks())
                return frames;
        } else {
            return frames > 0 ? frames : -1;
        }
    }
    return frames;
}

std::shared_ptr<Image> decodeGif(std::string_view bytes, double scale)
{
    if (bytes.size() < 13 || bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    // logical screen size from the header
    auto u16 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at])
                                | (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    int64_t count = gifFrameCount(bytes);
    if (count <= 0 || !sizeAllowed(u16(6), u16(8), count))
        return nullptr;
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, comp = 0;
    stbi_uc* data = stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &delays, &w, &h, &frames, &comp, 4);
    std::shared_ptr<Image> result;
    if (data && frames > 0 && sizeAllowed(w, h, frames)) {
        size_t frameBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (frames == 1) {
            result = fromRgba(data, w, h, scale);
        } else {
            std::vector<std::shared_ptr<Image>> list;
            std::vector<double> secs;
            for (int i = 0; i < frames; ++i) {
                list.push_back(fromRgba(data + frameBytes * static_cast<size_t>(i), w, h, scale));
                int ms = delays ? delays[i] : 0;
                // as browsers do: a delay of 10 ms or less plays at 100 ms
                secs.push_back(ms <= 10 ? 0.1 : ms / 1000.0);
            }
            result = Image::animated(std::move(list), std::move(secs));
        }
    }
    if (data)
        stbi_image_free(data);
    if (delays)
        stbi_image_free(delays);
    return result;
}

std::shared_ptr<Image> decodeWebp(std::string_view bytes, double scale)
{
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    int w = 0, h = 0;
    if (!WebPGetInfo(data.bytes, data.size, &w, &h) || !sizeAllowed(w, h))
        return nullptr;
    WebPAnimDecoderOptions opts;
    if (!WebPAnimDecoderOptionsInit(&opts))
        return nullptr;
    // premultiplied B,G,R,A bytes are Cairo's ARGB32 on a little-endian machine
    opts.color_mode = std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;
    opts.use_threads = 0;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opts);
    if (!dec)
        return nullptr;
    WebPAnimInfo info;
    std::shared_ptr<Image> result;
    if (WebPAnimDecoderGetInfo(dec, &info) && sizeAllowed(info.canvas_width, info.canvas_height, info.frame_count)) {
        int cw = static_cast<int>(info.canvas_width), ch = static_cast<int>(info.canvas_height);
        std::vector<std::shared_ptr<Image>> frames;
        std::vector<double> delays;
        int prev = 0;
        bool ok = true;
        while (WebPAnimDecoderHasMoreFrames(dec)) {
            uint8_t* buf = nullptr;
            int ts = 0;
            if (!WebPAnimDecoderGetNext(dec, &buf, &ts)) {
                ok = false;
                break;
            }
            auto img = Image::create(cw, ch, scale);
            std::memcpy(img->mutableData(), buf, static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
            frames.push_back(std::move(img));
            int ms = ts - prev;
            prev = ts;
            delays.push_back(ms <= 10 ? 0.1 : ms / 1000.0);
        }
        if (ok && frames.size() == 1)
            result = frames.front();
        else if (ok && frames.size() > 1)
            result = Image::animated(std::move(frames), std::move(delays));
    }
    WebPAnimDecoderDelete(dec);
    return result;
}

} // namespace

ImageFormat ImageDecoder::sniff(std::string_view b)
{
    if (startsWith(b, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (startsWith(b, "\xff\xd8\xff"))
        return ImageFormat::Jpeg;
    if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a"))
        return ImageFormat::Gif;
    if (b.size() >= 12 && startsWith(b, "RIFF") && b.substr(8, 4) == "WEBP")
        return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

std::shared_ptr<Image> ImageDecoder::decode(std::string_view bytes, double scale)
{
    if (!(scale > 0))
        scale = 1;
    switch (sniff(bytes)) {
    case ImageFormat::Png: return decodePng(bytes, scale);
    case ImageFormat::Jpeg: return decodeJpeg(bytes, scale);
    case ImageFormat::Gif: return decodeGif(bytes, scale);
    case ImageFormat::WebP: return decodeWebp(bytes, scale);
    default: return nullptr;
    }
}

} // namespace ui
