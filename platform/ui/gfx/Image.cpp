/*
 * Image keeps its pixels in a shared PixelBuffer whose memory comes zeroed from allocatePixels.
 * Drawing, repainting and PNG encoding all work through a Cairo image surface laid directly over
 * that buffer by surfaceOf. named() maps a resource name to a file under the resource root, trying
 * PNGs by scale and then an SVG. The result is kept in a cache that, like the root, is guarded by
 * one mutex. Derived images such as resizable, withScale and animated copies share their source's
 * buffer rather than copying pixels.
 */
#include "platform/ui/gfx/Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/DeviceProfile.h"
#include "platform/base/Files.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/ImageCairo.h"
#include "platform/ui/gfx/ImageDecoder.h"

namespace ui {

namespace detail {

namespace {

// The size at which pixel blocks switch from calloc to their own mapping, and the alignment and
// rounding unit of those mappings; the mask arithmetic below relies on it being a power of two.
constexpr size_t kHugePage = size_t(2) << 20;

// The mapped length of a large block: whole huge pages when they add at most a quarter,
// else whole small pages (the aligned start still gets huge pages where they fit).
size_t mappedLength(size_t bytes)
{
    // Example: 7 MB rounds to 8 MB, and the extra 1 MB is within 7/4 MB, so huge pages are kept. 3
    // MB rounds to 4 MB, but the extra 1 MB exceeds 0.75 MB, so it falls back to small pages.
    const size_t huge = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    if (huge - bytes <= bytes / 4)
        return huge;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void* allocatePixels(size_t bytes) noexcept
{
    // calloc of zero bytes may return null, which the allocator would treat as lack of memory, so
    // at least one byte is requested.
    if (bytes < kHugePage)
        return std::calloc(bytes ? bytes : 1, 1);
    const size_t length = mappedLength(bytes);
    // Keeps length + kHugePage below from wrapping around.
    if (length > SIZE_MAX - kHugePage)
        return nullptr;
    // one huge page more than needed, trimmed to a 2 MB-aligned start
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    // mmap gives only page alignment, so start is the first 2 MB boundary inside the extra huge
    // page. Example: a mapping 0.5 MB past a boundary has a head of 1.5 MB unmapped before start
    // and 0.5 MB unmapped after start + length.
    const uintptr_t at = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (at + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    const size_t head = start - at;
    if (head)
        ::munmap(raw, head);
    if (kHugePage - head)
        ::munmap(reinterpret_cast<void*>(start + length), kHugePage - head);
    // advice only: without huge pages the block is ordinary zeroed memory
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    // freePixels later unmaps mappedLength(bytes) from this address, so the caller must pass the
    // same byte count back.
    return reinterpret_cast<void*>(start);
}

void freePixels(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
    // The branch repeats allocatePixels' threshold; a different byte count could send a calloc
    // block to munmap or the reverse.
    if (bytes < kHugePage)
        std::free(block);
    else
        ::munmap(block, mappedLength(bytes));
}

} // namespace detail

namespace {

// stat follows links, so a link to a regular file counts as a file.
bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One mutex serves both the named cache and the root override, so setResourceRoot can swap the
// root and clear the cache as one step.
std::mutex& namedMutex()
{
    static std::mutex m;
    return m;
}

// Keys are the name without extension plus "@" and the screen scale, so a scale change looks up
// fresh entries.
std::map<std::string, std::shared_ptr<Image>>& namedCache()
{
    static std::map<std::string, std::shared_ptr<Image>> cache;
    return cache;
}

// Empty means not yet resolved; resourceRoot fills it on first use.
std::string& rootOverride()
{
    static std::string root;
    return root;
}

// Tries in order: LANYU_RESOURCES as given (not checked to exist), LANYU_SOURCE_DIR/app/resources,
// the tree this file was compiled from, up to four parents of the executable, then a relative
// path.
std::string defaultRoot()
{
    if (const char* env = std::getenv("LANYU_RESOURCES"); env && *env)
        return env;
    if (const char* src = std::getenv("LANYU_SOURCE_DIR"); src && *src && isDir(std::string(src) + "/app/resources"))
        return std::string(src) + "/app/resources";
    // the source tree this library was built from
    std::string file = __FILE__;
    auto cut = file.rfind("/platform/ui/");
    if (cut != std::string::npos && isDir(file.substr(0, cut) + "/app/resources"))
        return file.substr(0, cut) + "/app/resources";
    // next to the executable, for an installed layout
    char buf[4096];
    // readlink does not null-terminate, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string dir(buf, static_cast<size_t>(n));
        // Each pass drops one component. Example: /opt/x/bin/app checks /opt/x/bin, /opt/x, /opt
        // and finally "" for app/resources.
        for (int up = 0; up < 4; ++up) {
            dir = dir.substr(0, dir.rfind('/'));
            if (isDir(dir + "/app/resources"))
                return dir + "/app/resources";
        }
    }
    // A relative path, resolved against the working directory when files are opened.
    return "app/resources";
}

std::shared_ptr<Image> loadSvg(const std::string& path, double scale)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        if (error)
            g_error_free(error);
        return nullptr;
    }
    gdouble w = 0, h = 0;
    // Without a usable intrinsic size, the document's logical extent in a 100×100 viewport gives
    // the size instead.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        RsvgRectangle viewport{0, 0, 100, 100}, ink, logical;
        if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr)) {
            w = logical.width;
            h = logical.height;
        }
    }
    std::shared_ptr<Image> img;
    // Each side must stay under 8192 device pixels; otherwise null. Example: a 24×24 document at
    // scale 2 becomes a 48×48 image of scale 2.
    if (w > 0 && h > 0 && w * scale < 8192 && h * scale < 8192) {
        int pw = static_cast<int>(std::ceil(w * scale)), ph = static_cast<int>(std::ceil(h * scale));
        img = Image::create(pw, ph, scale);
        cairo_surface_t* s = imagecairo::surfaceOf(*img);
        cairo_t* cr = cairo_create(s);
        // The Cairo context is unscaled, so the viewport is given in device pixels.
        RsvgRectangle viewport{0, 0, pw * 1.0, ph * 1.0};
        // A render error discards the image, so a half-drawn picture is never returned or cached.
        if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
            if (error)
                g_error_free(error);
            img = nullptr;
        }
        cairo_destroy(cr);
        // Flushing after the context is gone makes the rendered pixels land in the image's buffer;
        // destroying the surface leaves that buffer with the image.
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
    }
    g_object_unref(handle);
    return img;
}

} // namespace

namespace imagecairo {

cairo_surface_t* surfaceOf(const Image& image)
{
    // The surface writes straight into the image's buffer; the image must outlive it, and each
    // caller destroys it afterwards.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(),
                                               image.stride());
}

std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale)
{
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0)
        return nullptr;
    auto img = Image::create(w, h, scale);
    // Pending drawing on the source must reach memory before its data is read.
    cairo_surface_flush(surface);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        const unsigned char* src = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        uint32_t* out = img->mutableData();
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
            // RGB24 leaves the top byte unspecified, so it is forced to opaque. The source stride
            // may exceed w × 4, so rows are copied one by one.
            if (format == CAIRO_FORMAT_RGB24)
                for (int x = 0; x < w; ++x)
                    out[static_cast<size_t>(y) * w + x] = row[x] | 0xff000000u;
            else
                std::copy(row, row + w, out + static_cast<size_t>(y) * w);
        }
    } else {
        // Any other format is converted by letting Cairo paint it onto the new ARGB32 pixels.
        cairo_surface_t* dst = surfaceOf(*img);
        cairo_t* cr = cairo_create(dst);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        cairo_surface_destroy(dst);
    }
    return img;
}

} // namespace imagecairo

std::shared_ptr<Image> Image::draw(Size size, double scale, const std::function<void(GraphicsContext&)>& draw)
{
    // The negated tests also reject NaN.
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    // The small subtraction keeps float noise from adding a pixel. Example: 33.333333 pt × 3 =
    // 99.999999 still gives 100, not 101. Each side is limited to 32768 pixels.
    double pw = std::ceil(size.width * scale - 1e-6), ph = std::ceil(size.height * scale - 1e-6);
    if (pw < 1 || ph < 1 || pw > 1 << 15 || ph > 1 << 15)
        return nullptr;
    auto image = create(static_cast<int>(pw), static_cast<int>(ph), scale);
    image->drawOver(draw);
    return image;
}

void Image::drawOver(const std::function<void(GraphicsContext&)>& draw)
{
    if (!draw || m_width <= 0 || m_height <= 0)
        return;
    cairo_surface_t* surface = imagecairo::surfaceOf(*this);
    cairo_t* cr = cairo_create(surface);
    // The Cairo user space is scaled so the context draws in points.
    cairo_scale(cr, m_scale, m_scale);
    {
        // The inner scope ends the context before cairo_destroy, so it never outlives the Cairo
        // context it draws on.
        GraphicsContext ctx(cr, m_scale);
        draw(ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void Image::boxBlur(int width)
{
    imagecairo::boxBlur(*this, width);
}

namespace {

// A copy of the image painted at the alpha, then (for a shade) black at the shade's alpha
// over what was painted.
std::shared_ptr<Image> repainted(const Image& src, double alpha, double shade)
{
    // The new buffer starts transparent, so only the painted source shows.
    auto out = Image::create(src.pixelWidth(), src.pixelHeight(), src.scale());
    if (src.pixelWidth() > 0 && src.pixelHeight() > 0) {
        cairo_surface_t* d = imagecairo::surfaceOf(*out);
        cairo_surface_t* s = imagecairo::surfaceOf(src);
        cairo_t* cr = cairo_create(d);
        cairo_set_source_surface(cr, s, 0, 0);
        if (alpha < 1) {
            cairo_paint_with_alpha(cr, alpha);
        } else {
            cairo_paint(cr);
        }
        if (shade > 0) {
            // ATOP keeps the destination's alpha, so black darkens only painted parts and
            // transparent pixels stay transparent.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_set_source_rgba(cr, 0, 0, 0, shade);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        cairo_surface_flush(d);
        cairo_surface_destroy(d);
    }
    // Caps are carried over so a stretchable source stays stretchable.
    return src.isResizable() ? out->resizable(src.capInsets()) : out;
}

} // namespace

std::shared_ptr<Image> Image::faded(double alpha) const
{
    return repainted(*this, std::clamp(alpha, 0.0, 1.0), 0);
}

std::shared_ptr<Image> Image::darkened(double alpha) const
{
    return repainted(*this, 1, std::clamp(alpha, 0.0, 1.0));
}

// Negative sizes become 0 and a non-positive or NaN scale becomes 1. The element count is
// multiplied in size_t so large sizes do not overflow int.
Image::Image(int pixelWidth, int pixelHeight, double scale)
    : m_width(std::max(0, pixelWidth))
    , m_height(std::max(0, pixelHeight))
    , m_scale(scale > 0 ? scale : 1)
{
    // zeroed by the allocator, transparent
    m_pixels = std::make_shared<PixelBuffer>(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

std::shared_ptr<Image> Image::create(int pixelWidth, int pixelHeight, double scale)
{
    return std::make_shared<Image>(pixelWidth, pixelHeight, scale);
}

std::shared_ptr<Image> Image::decode(std::string_view bytes, double scale)
{
    return ImageDecoder::decode(bytes, scale);
}

std::shared_ptr<Image> Image::decode(std::string_view bytes, double scale, int boundWidth, int boundHeight)
{
    return ImageDecoder::decode(bytes, scale, PixelBound{boundWidth, boundHeight});
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale)
{
    // Artwork may be reached through the bundle's own links; anything but a regular file
    // of a picture's size is refused.
    auto bytes = base::fs::readFile(path, 64ull << 20, base::fs::Links::Follow);
    return bytes ? decode(*bytes, scale) : nullptr;
}

std::string Image::resourceRoot()
{
    std::lock_guard<std::mutex> lock(namedMutex());
    // Resolved once under the lock; a copy is returned so callers never see the string change.
    if (rootOverride().empty())
        rootOverride() = defaultRoot();
    return rootOverride();
}

void Image::setResourceRoot(const std::string& path)
{
    std::lock_guard<std::mutex> lock(namedMutex());
    rootOverride() = path;
    // Cached images came from the old root. An empty path makes the next resourceRoot resolve the
    // default again.
    namedCache().clear();
}

void Image::purgeNamedCache()
{
    std::lock_guard<std::mutex> lock(namedMutex());
    namedCache().clear();
}

std::shared_ptr<Image> Image::named(const std::string& rawName)
{
    // Rejects paths that could leave the images directory: parent steps and absolute names.
    if (rawName.empty() || rawName.find("..") != std::string::npos || rawName.front() == '/')
        return nullptr;
    std::string name = rawName;
    // Strips one trailing .png or .svg, and only from names longer than the extension.
    for (const char* ext : {".png", ".svg"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0)
            name.resize(name.size() - 4);
    double screen = base::DeviceProfile::current().scale;
    std::string key = name + "@" + std::to_string(screen);
    std::string root = resourceRoot();
    {
        // The lock is held only for the lookup. Two threads may both load the same name; the later
        // store replaces the earlier.
        std::lock_guard<std::mutex> lock(namedMutex());
        auto found = namedCache().find(key);
        if (found != namedCache().end())
            return found->second;
    }
    std::string dir = root + "/images/";
    std::shared_ptr<Image> img;
    // Example: a screen scale of 2.0 or 1.5 tries @2x, @3x and then the plain file; a scale of 3
    // tries @3x, @2x, plain.
    int preferred = static_cast<int>(std::lround(screen));
    std::vector<int> scales{preferred};
    for (int s : {3, 2, 1})
        if (s != preferred)
            scales.push_back(s);
    for (int s : scales) {
        std::string path = dir;
        path += name;
        if (s != 1) {
            path += '@';
            path += std::to_string(s);
            path += 'x';
        }
        path += ".png";
        // A file that fails to decode falls through to the next scale.
        if (isFile(path) && (img = fromFile(path, s)))
            break;
    }
    // The SVG is drawn at the exact screen scale, not the rounded one.
    if (!img && isFile(dir + name + ".svg"))
        img = loadSvg(dir + name + ".svg", screen);
    // Only successes are cached, so a missing name is searched again on each call.
    if (img) {
        std::lock_guard<std::mutex> lock(namedMutex());
        namedCache()[key] = img;
    }
    return img;
}

std::shared_ptr<Image> Image::fromColor(const Color& color, Size size, double scale)
{
    if (!(scale > 0))
        scale = 1;
    // Each side is at least one pixel.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    auto img = create(w, h, scale);
    double a = std::clamp(color.a, 0.0, 1.0);
    auto ch = [a](double c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * a * 255)); };
    // Premultiplied. Example: (1, 0.5, 0, 0.5) gives alpha 128, r 128, g 64 and b 0.
    uint32_t px =
        (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(color.r) << 16) | (ch(color.g) << 8) | ch(color.b);
    std::fill(img->m_pixels->begin(), img->m_pixels->end(), px);
    return img;
}

std::shared_ptr<Image> Image::animated(std::vector<std::shared_ptr<Image>> frames, std::vector<double> delays)
{
    // Null frames are dropped before the first frame is taken as the still picture.
    frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
    if (frames.empty())
        return nullptr;
    auto img = std::make_shared<Image>(0, 0, frames.front()->scale());
    // The still picture shares the first frame's buffer rather than copying it.
    img->m_pixels = frames.front()->m_pixels;
    img->m_width = frames.front()->m_width;
    img->m_height = frames.front()->m_height;
    // Missing delays are padded and non-positive or NaN ones replaced with 0.1 s. Example: three
    // frames with {0.2} get {0.2, 0.1, 0.1}.
    delays.resize(frames.size(), 0.1);
    for (double& d : delays)
        if (!(d > 0))
            d = 0.1;
    img->m_frames = std::move(frames);
    img->m_delays = std::move(delays);
    return img;
}

uint32_t Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Pixels are row-major with no row padding.
    return (*m_pixels)[static_cast<size_t>(y) * m_width + x];
}

Color Image::colorAt(int x, int y) const
{
    uint32_t p = pixel(x, y);
    double a = (p >> 24) / 255.0;
    if (a <= 0)
        return Color::clear();
    // Undoes premultiplying, capped at 1. Example: 0x80400000 has alpha 128/255, and red 64/255
    // divided by it gives about 0.5.
    auto c = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xff) / 255.0 / a); };
    return Color{c(16), c(8), c(0), a};
}

size_t Image::byteCost() const
{
    // The still shares the first frame's pixels, so summing the frames counts them once.
    if (m_frames.size() > 1) {
        size_t total = 0;
        for (const auto& f : m_frames)
            total += f->byteCost();
        return total;
    }
    return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4;
}

double Image::duration() const
{
    double d = 0;
    for (double x : m_delays)
        d += x;
    return d;
}

std::shared_ptr<Image> Image::resizable(const EdgeInsets& caps) const
{
    auto img = std::make_shared<Image>(0, 0, m_scale);
    // The buffer and frames are shared; no pixels are copied.
    img->m_pixels = m_pixels;
    img->m_width = m_width;
    img->m_height = m_height;
    img->m_sourceWidth = m_sourceWidth;
    img->m_sourceHeight = m_sourceHeight;
    img->m_frames = m_frames;
    img->m_delays = m_delays;
    img->m_caps = caps;
    img->m_resizable = true;
    return img;
}

std::shared_ptr<Image> Image::withScale(double scale) const
{
    // resizable() copies every field, then the original flag and the new scale are restored.
    auto img = resizable(m_caps);
    img->m_resizable = m_resizable;
    img->m_scale = scale > 0 ? scale : 1;
    return img;
}

std::string Image::encodePng() const
{
    std::string out;
    if (m_width <= 0 || m_height <= 0)
        return out;
    cairo_surface_t* s = imagecairo::surfaceOf(*this);
    // Cairo streams PNG data in pieces; each piece is appended to the output string.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    // A failed write returns empty rather than partial bytes.
    if (cairo_surface_write_to_png_stream(s, write, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    cairo_surface_destroy(s);
    return out;
}

namespace {

// Premultiplied ARGB pixels as a PNG file, written for speed (pictures of the screen, written
// while the app waits): libpng's fast settings take a fraction of the time of the usual ones,
// for somewhat larger files. Opaque pictures are written as RGB.
// Touches libpng only through plain values, so a longjmp out of it skips no destructor;
// `row` holds one row of the output (width × 4 bytes).
bool writePngRows(png_structp png, png_infop info, const uint32_t* pixels, int width, int height, bool opaque,
                  png_bytep row)
{
    // libpng reports errors by longjmp to this point, which returns false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // for speed: each row against the one above (a screen's flat areas become zeroes) and
    // run-length matching at the lowest level, several times faster than the usual settings
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        png_bytep out = row;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            const uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (opaque) {
                *out++ = static_cast<png_byte>(r), *out++ = static_cast<png_byte>(g), *out++ = static_cast<png_byte>(b);
            } else if (a == 0) {
                *out++ = 0, *out++ = 0, *out++ = 0, *out++ = 0;
            } else {
                // the colour before premultiplying, rounded as Cairo does
                *out++ = static_cast<png_byte>((r * 255 + a / 2) / a);
                *out++ = static_cast<png_byte>((g * 255 + a / 2) / a);
                *out++ = static_cast<png_byte>((b * 255 + a / 2) / a);
                *out++ = static_cast<png_byte>(a);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// Premultiplied ARGB pixels as a PNG file, written for speed (pictures of the screen, written
// while the app waits), row by row. Opaque pictures are written as RGB.
bool writePngFile(const uint32_t* pixels, int width, int height, std::FILE* file)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The whole picture is scanned first, because the colour type must be fixed before any row is
    // written.
    const bool opaque = std::all_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) == 0xff; });
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        // The row buffer lives in this frame, outside the setjmp frame, so a longjmp cannot skip
        // its destructor.
        std::vector<png_byte> row(static_cast<size_t>(width) * 4);
        png_init_io(png, file);
        ok = writePngRows(png, info, pixels, width, height, opaque, row.data());
    }
    // info is passed only when it was created.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

} // namespace

bool Image::writePng(const std::string& path) const
{
    if (m_width <= 0 || m_height <= 0)
        return false;
    // Writing to a side file and renaming keeps a partial PNG from ever appearing at the path; on
    // failure the side file is removed.
    std::string tmp = path + ".part";
    std::FILE* file = std::fopen(tmp.c_str(), "wb");
    bool ok = file && writePngFile(data(), m_width, m_height, file);
    // A failed close can mean data never reached the file, so it counts as failure.
    if (file && std::fclose(file) != 0)
        ok = false;
    if (ok)
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(tmp.c_str());
    return ok;
}

} // namespace ui
