#include "platform/media/PanoramaRenderer.h"

#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

constexpr double kPi = 3.14159265358979323846;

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
    m.u.resize(static_cast<size_t>(m.nodesX) * m.nodesY);
    m.v.resize(m.u.size());
    ++m_builds;
}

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

void PanoramaRenderer::renderEye(const VideoFrame& src, VideoFrame& dst, int x0, int32_t yawShift) const
{
    const Map& m = m_map;
    const int32_t W = m.picW;
    const int32_t wrap = W << 16;
    const int32_t half = wrap / 2;
    const int32_t maxV = (m.picH - 1) << 16;
    const uint8_t* base = src.pixels.data();
    const size_t stride = static_cast<size_t>(src.stride);
    for (int cy = 0; cy + 1 < m.nodesY; ++cy) {
        int rowsInCell = std::min(kCell, m.viewH - cy * kCell);
        if (rowsInCell <= 0)
            break;
        for (int cx = 0; cx + 1 < m.nodesX; ++cx) {
            int colsInCell = std::min(kCell, m.viewW - cx * kCell);
            if (colsInCell <= 0)
                break;
            size_t n00 = static_cast<size_t>(cy) * m.nodesX + cx;
            size_t n01 = n00 + 1, n10 = n00 + m.nodesX, n11 = n10 + 1;
            // the corners unwrapped next to the first, so a cell across the seam interpolates the short way
            int32_t u00 = m.u[n00];
            auto near = [&](int32_t u) { return u - u00 > half ? u - wrap : (u00 - u > half ? u + wrap : u); };
            int32_t u01 = near(m.u[n01]), u10 = near(m.u[n10]), u11 = near(m.u[n11]);
            int32_t v00 = m.v[n00], v01 = m.v[n01], v10 = m.v[n10], v11 = m.v[n11];
            for (int py = 0; py < rowsInCell; ++py) {
                // the row's ends, then steps across it (64-bit: the products overflow 32)
                int64_t uL = u00 + (static_cast<int64_t>(u10 - u00) * py) / kCell + yawShift;
                int64_t uR = u01 + (static_cast<int64_t>(u11 - u01) * py) / kCell + yawShift;
                int64_t vL = v00 + (static_cast<int64_t>(v10 - v00) * py) / kCell;
                int64_t vR = v01 + (static_cast<int64_t>(v11 - v01) * py) / kCell;
                int32_t du = static_cast<int32_t>((uR - uL) / kCell);
                int32_t dv = static_cast<int32_t>((vR - vL) / kCell);
                int32_t u = static_cast<int32_t>(((uL % wrap) + wrap) % wrap);
                int32_t v = static_cast<int32_t>(vL);
                auto* out =
                    reinterpret_cast<uint32_t*>(dst.pixels.data() + static_cast<size_t>(cy * kCell + py) * dst.stride)
                    + x0 + cx * kCell;
                for (int px = 0; px < colsInCell; ++px) {
                    if (u >= wrap)
                        u -= wrap;
                    else if (u < 0)
                        u += wrap;
                    int32_t vc = v < 0 ? 0 : (v > maxV ? maxV : v);
                    int32_t xa = u >> 16;
                    int32_t xb = xa + 1 == W ? 0 : xa + 1;
                    int32_t ya = vc >> 16;
                    int32_t yb = ya + 1 < m.picH ? ya + 1 : ya;
                    uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xff;
                    uint32_t fy = (static_cast<uint32_t>(vc) >> 8) & 0xff;
                    const auto* rowA = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(ya) * stride);
                    const auto* rowB = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(yb) * stride);
                    out[px] = blend(blend(rowA[xa], rowA[xb], fx), blend(rowB[xa], rowB[xb], fx), fy);
                    u += du;
                    v += dv;
                }
            }
        }
    }
}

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
    int eyeW = split ? std::max(1, viewW / 2) : viewW;
    std::lock_guard<std::mutex> lock(m_renderMu);
    ensureMap(eyeW, viewH, equirect.width, equirect.height, fov);
    ensureLookup(pitch);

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
    auto yawShift = static_cast<int32_t>(std::lround(yaw / 360.0 * equirect.width * 65536.0));
    renderEye(equirect, *out, 0, yawShift);
    if (split) {
        renderEye(equirect, *out, eyeW, yawShift);
        // an odd width leaves the last column: black
        for (int y = 0; y < viewH && viewW > eyeW * 2; ++y)
            reinterpret_cast<uint32_t*>(out->pixels.data() + static_cast<size_t>(y) * out->stride)[viewW - 1] =
                0xff000000u;
    }
    return out;
}

std::shared_ptr<VideoFrame> PanoramaRenderer::process(const VideoFrame& picture, int width, int height)
{
    if (width > 0 && height > 0)
        setViewSize(width, height);
    return render(picture);
}

} // namespace media
