/*
 * Renders a flat perspective view, or two side-by-side views, from an equirectangular 0xAARRGGBB
 * frame. Setters store view size, split, yaw, pitch and field of view under m_mu; render snapshots
 * them, then under m_renderMu rebuilds the ray grid only when eye size, picture size or field of
 * view change, and the picture lookup only when pitch changes. Yaw needs no rebuild: it is a
 * constant horizontal shift added to each lookup. renderEye interpolates the lookup across cells
 * of kCell pixels and samples bilinearly, eight pixels at a time where AVX2 exists.
 */
#include "platform/media/PanoramaRenderer.h"

#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace media {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps a finite angle into [-180, 180): 190 gives fmod(370, 360) = 10, so -170; -190 gives -10,
// raised to 350, so 170. NaN and infinities become 0.
double wrapDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double d = std::fmod(degrees + 180.0, 360.0);
    if (d < 0)
        d += 360.0;
    return d - 180.0;
}

// Blends two 0xAARRGGBB pixels, f of 256 parts of b.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t f)
{
    // Red and blue share one word and alpha and green another, each channel in its own 16-bit
    // slot, so one multiply weights two channels; g and f sum to 256, so 255 * 256 stays under
    // 65536 and cannot carry into the next slot.
    uint32_t g = 256 - f;
    uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

} // namespace

void PanoramaRenderer::setViewSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_viewW = std::max(0, width);
    m_viewH = std::max(0, height);
}

void PanoramaRenderer::setSplit(bool split)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_split = split;
}

void PanoramaRenderer::setOrientation(double yaw, double pitch)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_yaw = wrapDegrees(yaw);
    // Pitch is clamped, not wrapped, at straight up or down; NaN or infinity resets it to level.
    m_pitch = std::isfinite(pitch) ? std::clamp(pitch, -90.0, 90.0) : 0.0;
}

void PanoramaRenderer::setFieldOfView(double degrees)
{
    std::lock_guard<std::mutex> lock(m_mu);
    m_fov = std::isfinite(degrees) ? std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView) : kDefaultFieldOfView;
}

int PanoramaRenderer::viewWidth() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_viewW;
}

int PanoramaRenderer::viewHeight() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_viewH;
}

bool PanoramaRenderer::isSplit() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_split;
}

double PanoramaRenderer::yaw() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_yaw;
}

double PanoramaRenderer::pitch() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_pitch;
}

double PanoramaRenderer::fieldOfView() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_fov;
}

int PanoramaRenderer::mapBuilds() const
{
    std::lock_guard<std::mutex> lock(m_renderMu);
    return m_builds;
}

// Rebuilds the grid of unit view rays only when one of its five inputs changes, counting each
// rebuild in m_builds. Nodes sit every kCell pixels with one more past the far edge: were kCell
// 16, a 100-pixel eye width would give (100 + 15) / 16 + 1 = 8 node columns.
void PanoramaRenderer::ensureMap(int eyeW, int eyeH, int picW, int picH, double fov)
{
    Map& m = m_map;
    if (m.viewW == eyeW && m.viewH == eyeH && m.picW == picW && m.picH == picH && m.fov == fov)
        return;
    m = Map{};
    m.viewW = eyeW;
    m.viewH = eyeH;
    m.picW = picW;
    m.picH = picH;
    m.fov = fov;
    m.nodesX = (eyeW + kCell - 1) / kCell + 1;
    m.nodesY = (eyeH + kCell - 1) / kCell + 1;
    // The camera looks down +z with y up; the field of view spans the view's height.
    double focal = (eyeH / 2.0) / std::tan(fov * kPi / 360.0);
    m.rays.resize(static_cast<size_t>(m.nodesX) * m.nodesY * 3);
    for (int j = 0; j < m.nodesY; ++j) {
        for (int i = 0; i < m.nodesX; ++i) {
            // node (i, j) stands at the centre of pixel (i * kCell, j * kCell)
            double x = i * kCell + 0.5 - eyeW / 2.0;
            double y = -(j * kCell + 0.5 - eyeH / 2.0);
            double len = std::sqrt(x * x + y * y + focal * focal);
            float* r = &m.rays[(static_cast<size_t>(j) * m.nodesX + i) * 3];
            r[0] = static_cast<float>(x / len);
            r[1] = static_cast<float>(y / len);
            r[2] = static_cast<float>(focal / len);
        }
    }
    // One u and one v a node, filled by ensureLookup.
    m.u.resize(static_cast<size_t>(m.nodesX) * m.nodesY);
    m.v.resize(m.u.size());
    ++m_builds;
}

// Turns each node's ray into a picture position in 16.16 fixed point. Longitude 0 lands on the
// centre column: with a 4096-wide picture, u = 0.5 * 4096 - 0.5 = 2047.5, stored as 134184960. The
// 0.5 offsets address pixel centres; u wraps once into [0, W) and v is clamped to the rows.
void PanoramaRenderer::ensureLookup(double pitch)
{
    Map& m = m_map;
    if (m.lookupPitch == pitch)
        return;
    m.lookupPitch = pitch;
    double p = pitch * kPi / 180.0;
    double cp = std::cos(p), sp = std::sin(p);
    double W = m.picW, H = m.picH;
    for (size_t n = 0; n < m.u.size(); ++n) {
        const float* r = &m.rays[n * 3];
        // turned up by the pitch (about the x axis)
        double x = r[0];
        double y = r[1] * cp + r[2] * sp;
        double z = -r[1] * sp + r[2] * cp;
        double lon = std::atan2(x, z); // 0 straight ahead, the picture's centre column
        double lat = std::asin(std::clamp(y, -1.0, 1.0));
        double u = (lon / (2 * kPi) + 0.5) * W - 0.5;
        double v = (0.5 - lat / kPi) * H - 0.5;
        if (u < 0)
            u += W;
        if (u >= W)
            u -= W;
        m.u[n] = static_cast<int32_t>(std::lround(u * 65536.0));
        m.v[n] = static_cast<int32_t>(std::lround(std::clamp(v, 0.0, H - 1) * 65536.0));
    }
}

namespace {

// One run of view pixels: the picture point moves from (u, v) by (du, dv) a pixel, in 16.16
// fixed point; u stays within [0, wrap) by wrapping, v within the rows by clamping.
struct Run {
    const uint8_t* base;
    size_t stride; // bytes
    int32_t picW, picH;
    int32_t wrap, maxV;
};

// The integer parts of u and v pick the top-left neighbour and the top 8 bits of each fraction
// give the weights. The right neighbour wraps to column 0 after the last column and the lower one
// repeats the last row, so the seam blends across and reads stay within the rows.
inline void sampleRun(const Run& r, uint32_t* out, int count, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    for (int px = 0; px < count; ++px) {
        if (u >= r.wrap)
            u -= r.wrap;
        else if (u < 0)
            u += r.wrap;
        int32_t vc = v < 0 ? 0 : (v > r.maxV ? r.maxV : v);
        int32_t xa = u >> 16;
        int32_t xb = xa + 1 == r.picW ? 0 : xa + 1;
        int32_t ya = vc >> 16;
        int32_t yb = ya + 1 < r.picH ? ya + 1 : ya;
        uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xff;
        uint32_t fy = (static_cast<uint32_t>(vc) >> 8) & 0xff;
        const auto* rowA = reinterpret_cast<const uint32_t*>(r.base + static_cast<size_t>(ya) * r.stride);
        const auto* rowB = reinterpret_cast<const uint32_t*>(r.base + static_cast<size_t>(yb) * r.stride);
        out[px] = blend(blend(rowA[xa], rowA[xb], fx), blend(rowB[xa], rowB[xb], fx), fy);
        u += du;
        v += dv;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at once: the four neighbours gathered, weighted in 16-bit lanes.
__attribute__((target("avx2"))) void sampleRun8(const Run& r, uint32_t* out, int32_t u, int32_t v, int32_t du,
                                                int32_t dv)
{
    // Lane k starts at u + k * du, the point the scalar loop reaches after k steps, wrapped once
    // below instead of at each step.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    const __m256i wrap = _mm256_set1_epi32(r.wrap);
    const __m256i zero = _mm256_setzero_si256();
    // into [0, wrap)
    U = _mm256_sub_epi32(U,
                         _mm256_and_si256(_mm256_cmpgt_epi32(U, _mm256_sub_epi32(wrap, _mm256_set1_epi32(1))), wrap));
    U = _mm256_add_epi32(U, _mm256_and_si256(_mm256_cmpgt_epi32(zero, U), wrap));
    V = _mm256_min_epi32(_mm256_max_epi32(V, zero), _mm256_set1_epi32(r.maxV));
    __m256i xa = _mm256_srli_epi32(U, 16);
    __m256i xb = _mm256_add_epi32(xa, _mm256_set1_epi32(1));
    // Zeroes xb in lanes where it reached picW, wrapping the right neighbour to column 0 as the
    // scalar path does.
    xb = _mm256_andnot_si256(_mm256_cmpeq_epi32(xb, _mm256_set1_epi32(r.picW)), xb);
    __m256i ya = _mm256_srli_epi32(V, 16);
    __m256i yb = _mm256_min_epi32(_mm256_add_epi32(ya, _mm256_set1_epi32(1)), _mm256_set1_epi32(r.picH - 1));
    const __m256i byteMask = _mm256_set1_epi32(0xff);
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), byteMask);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), byteMask);
    // The four corner weights sum to 256: fx = 128 and fy = 64 give w11 = 32, w01 = 96, w10 = 32
    // and w00 = 96.
    __m256i w11 = _mm256_srli_epi32(_mm256_mullo_epi32(fx, fy), 8);
    __m256i w01 = _mm256_sub_epi32(fx, w11);
    __m256i w10 = _mm256_sub_epi32(fy, w11);
    __m256i w00 = _mm256_sub_epi32(_mm256_add_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), fx), w11), fy);
    const __m256i rowPixels = _mm256_set1_epi32(static_cast<int32_t>(r.stride / 4));
    __m256i rowA = _mm256_mullo_epi32(ya, rowPixels);
    __m256i rowB = _mm256_mullo_epi32(yb, rowPixels);
    const auto* base = reinterpret_cast<const int*>(r.base);
    __m256i p00 = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, xa), 4);
    __m256i p01 = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowA, xb), 4);
    __m256i p10 = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, xa), 4);
    __m256i p11 = _mm256_i32gather_epi32(base, _mm256_add_epi32(rowB, xb), 4);
    // the weight in both 16-bit halves of each lane
    w00 = _mm256_or_si256(w00, _mm256_slli_epi32(w00, 16));
    w01 = _mm256_or_si256(w01, _mm256_slli_epi32(w01, 16));
    w10 = _mm256_or_si256(w10, _mm256_slli_epi32(w10, 16));
    w11 = _mm256_or_si256(w11, _mm256_slli_epi32(w11, 16));
    const __m256i m = _mm256_set1_epi32(0x00ff00ff);
    // blue and red, then green and alpha, each weighted in its 16-bit lane
    __m256i rb = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p00, m), w00),
                                                   _mm256_mullo_epi16(_mm256_and_si256(p01, m), w01)),
                                  _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p10, m), w10),
                                                   _mm256_mullo_epi16(_mm256_and_si256(p11, m), w11)));
    __m256i ag =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p00, 8), m), w00),
                                          _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p01, 8), m), w01)),
                         _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p10, 8), m), w10),
                                          _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p11, 8), m), w11)));
    // Each 16-bit sum is a channel times 256, so shifting rb down 8 and masking, while keeping
    // ag's high bytes in place, puts all four channels back in their bytes.
    __m256i px = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(rb, 8), m), _mm256_andnot_si256(m, ag));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), px);
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

// Fills one eye, eyeW columns from x0, from the current map. For each row of cells it takes both
// vertical edges' start and per-row step, then walks each pixel row linearly from left edge to
// right edge, so trigonometry runs only at the nodes.
void PanoramaRenderer::renderEye(const VideoFrame& src, VideoFrame& dst, int x0, int32_t yawShift) const
{
    const Map& m = m_map;
    Run run{src.pixels.data(), static_cast<size_t>(src.stride), m.picW, m.picH, m.picW << 16, (m.picH - 1) << 16};
    // Half a picture width in 16.16: corners further apart than this are taken to lie across the
    // seam.
    const int32_t half = run.wrap / 2;
#if defined(__x86_64__) || defined(__i386__)
    const bool wide = hasAvx2();
#endif
    // per cell of a row of cells: its left and right edges' start and step down a pixel row
    struct Edges {
        int32_t uL, duL, uR, duR, vL, dvL, vR, dvR;
    };
    std::vector<Edges> cells(static_cast<size_t>(std::max(0, m.nodesX - 1)));
    for (int cy = 0; cy + 1 < m.nodesY; ++cy) {
        int rowsInCell = std::min(kCell, m.viewH - cy * kCell);
        if (rowsInCell <= 0)
            break;
        for (int cx = 0; cx + 1 < m.nodesX; ++cx) {
            size_t n00 = static_cast<size_t>(cy) * m.nodesX + cx;
            size_t n01 = n00 + 1, n10 = n00 + m.nodesX, n11 = n10 + 1;
            // the corners unwrapped next to the first, so a cell across the seam interpolates the short way
            int32_t u00 = m.u[n00];
            // In a 4096-wide picture, corners at columns 4090 and 5 differ by more than half, so 5
            // becomes column 4101 and the cell spans 11 columns forward instead of 4085 back.
            auto near = [&](int32_t u) { return u - u00 > half ? u - run.wrap : (u00 - u > half ? u + run.wrap : u); };
            int32_t u01 = near(m.u[n01]), u10 = near(m.u[n10]), u11 = near(m.u[n11]);
            // yawShift is added to both edges' u and not to v; steps divide by kCell because the
            // next node is kCell pixels away.
            cells[static_cast<size_t>(cx)] = {
                u00 + yawShift, (u10 - u00) / kCell,           u01 + yawShift, (u11 - u01) / kCell,
                m.v[n00],       (m.v[n10] - m.v[n00]) / kCell, m.v[n01],       (m.v[n11] - m.v[n01]) / kCell};
        }
        for (int py = 0; py < rowsInCell; ++py) {
            auto* outRow =
                reinterpret_cast<uint32_t*>(dst.pixels.data() + static_cast<size_t>(cy * kCell + py) * dst.stride) + x0;
            for (int cx = 0; cx + 1 < m.nodesX; ++cx) {
                int colsInCell = std::min(kCell, m.viewW - cx * kCell);
                if (colsInCell <= 0)
                    break;
                const Edges& e = cells[static_cast<size_t>(cx)];
                // the row's ends within the cell, then steps across it
                int32_t uL = e.uL + e.duL * py, uR = e.uR + e.duR * py;
                int32_t vL = e.vL + e.dvL * py, vR = e.vR + e.dvR * py;
                int32_t du = (uR - uL) / kCell;
                int32_t dv = (vR - vL) / kCell;
                // Adding yawShift can leave the row start outside [0, wrap); one correction here
                // suffices, and the samplers wrap each later step.
                if (uL >= run.wrap)
                    uL -= run.wrap;
                else if (uL < 0)
                    uL += run.wrap;
                uint32_t* out = outRow + cx * kCell;
#if defined(__x86_64__) || defined(__i386__)
                // Only full cells take the wide path, eight pixels a call; a partial cell at the
                // right edge uses the scalar loop.
                if (wide && colsInCell == kCell) {
                    for (int k = 0; k < kCell; k += 8)
                        sampleRun8(run, out + k, uL + du * k, vL + dv * k, du, dv);
                    continue;
                }
#endif
                sampleRun(run, out, colsInCell, uL, vL, du, dv);
            }
        }
    }
}

// Returns null for an empty view or a picture smaller than 2 by 2. The settings are copied under
// m_mu first, so setters do not wait for a render; m_renderMu then serialises the map and the
// frame pool.
std::shared_ptr<VideoFrame> PanoramaRenderer::render(const VideoFrame& equirect)
{
    int viewW, viewH;
    bool split;
    double yaw, pitch, fov;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        viewW = m_viewW;
        viewH = m_viewH;
        split = m_split;
        yaw = m_yaw;
        pitch = m_pitch;
        fov = m_fov;
    }
    if (viewW <= 0 || viewH <= 0 || equirect.isEmpty() || equirect.width < 2 || equirect.height < 2)
        return nullptr;
    // In split mode each eye gets half the width, at least 1; both eyes are drawn from the same
    // map and yaw.
    int eyeW = split ? std::max(1, viewW / 2) : viewW;
    std::lock_guard<std::mutex> lock(m_renderMu);
    ensureMap(eyeW, viewH, equirect.width, equirect.height, fov);
    ensureLookup(pitch);

    // Reuses a pooled frame that only the pool holds and that has the right size; otherwise
    // allocates one, drops pooled frames of other sizes and keeps at most four. A caller still
    // holding a returned frame keeps it out of reuse.
    std::shared_ptr<VideoFrame> out;
    size_t bytes = static_cast<size_t>(viewW) * 4 * viewH;
    for (auto& f : m_frames) {
        if (f.use_count() == 1 && f->pixels.size() == bytes) {
            out = f;
            break;
        }
    }
    if (!out) {
        out = std::make_shared<VideoFrame>();
        out->pixels.resize(bytes);
        std::erase_if(m_frames, [&](const std::shared_ptr<VideoFrame>& f) { return f->pixels.size() != bytes; });
        if (m_frames.size() < 4)
            m_frames.push_back(out);
    }
    out->width = viewW;
    out->height = viewH;
    out->stride = viewW * 4;
    out->time = equirect.time;
    // Yaw as a 16.16 column shift: 90 degrees over a 4096-wide picture is 1024 columns, 67108864.
    auto yawShift = static_cast<int32_t>(std::lround(yaw / 360.0 * equirect.width * 65536.0));
    renderEye(equirect, *out, 0, yawShift);
    // With a width of 1001 each eye gets 500 columns, the right one starting at 500, and column
    // 1000 is painted black.
    if (split) {
        renderEye(equirect, *out, eyeW, yawShift);
        // an odd width leaves the last column: black
        for (int y = 0; y < viewH && viewW > eyeW * 2; ++y)
            reinterpret_cast<uint32_t*>(out->pixels.data() + static_cast<size_t>(y) * out->stride)[viewW - 1] =
                0xff000000u;
    }
    return out;
}

// A non-positive width or height keeps the current view size.
std::shared_ptr<VideoFrame> PanoramaRenderer::process(const VideoFrame& picture, int width, int height)
{
    if (width > 0 && height > 0)
        setViewSize(width, height);
    return render(picture);
}

} // namespace media
