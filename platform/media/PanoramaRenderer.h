#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/PlayerBackend.h"

namespace media {

struct VideoFrame;

// Turns equirectangular 360-degree pictures (longitude across, latitude down, the centre
// column straight ahead) into the perspective view of a camera at the sphere's centre:
// `yaw` turns it about the vertical axis (90 looks at the picture's three-quarter column),
// `pitch` up and down (clamped to ±90), and the field of view spans the view's height. In
// split mode the two halves of the view show the same direction side by side, one per eye
// of a pair of glasses.
//
// A precomputed map of view rays is rebuilt only when the view's size, the picture's size,
// the field of view or the split changes; the pitch moves the map's lookup table, and the
// yaw only shifts it. Each shown pixel is sampled bilinearly. All calls are thread-safe:
// the view is steered from the main thread while pictures are rendered on the decoder's.
class PanoramaRenderer : public FrameProcessor {
public:
    static constexpr double kMinFieldOfView = 40;
    static constexpr double kMaxFieldOfView = 110;
    static constexpr double kDefaultFieldOfView = 80;

    PanoramaRenderer() = default;
    PanoramaRenderer(const PanoramaRenderer&) = delete;
    PanoramaRenderer& operator=(const PanoramaRenderer&) = delete;

    // Pixel size of the view drawn into (0 x 0: nothing is rendered).
    void setViewSize(int width, int height);
    void setSplit(bool split);
    // Degrees; yaw wraps into [-180, 180), pitch is clamped to [-90, 90].
    void setOrientation(double yaw, double pitch);
    void setFieldOfView(double degrees); // clamped to [kMinFieldOfView, kMaxFieldOfView]

    int viewWidth() const;
    int viewHeight() const;
    bool isSplit() const;
    double yaw() const;
    double pitch() const;
    double fieldOfView() const;

    // The view picture of an equirectangular picture; nothing without a view size or picture.
    std::shared_ptr<VideoFrame> render(const VideoFrame& equirect);
    // As a player's processor: the view takes the size asked of the player.
    std::shared_ptr<VideoFrame> process(const VideoFrame& picture, int width, int height) override;
    // How often the ray map was built (it follows size, field of view and split only).
    int mapBuilds() const;

    // Cells of this many pixels are interpolated between their exactly projected corners.
    static constexpr int kCell = 16;

private:
    struct Map {
        int viewW = 0, viewH = 0; // one eye's view
        int picW = 0, picH = 0;
        double fov = 0;
        int nodesX = 0, nodesY = 0;
        std::vector<float> rays; // per node: x, y, z of the camera ray (unit length)
        // per node at the current pitch, yaw 0: picture x (16.16, unwrapped within [0, picW)) and y
        std::vector<int32_t> u, v;
        double lookupPitch = 1e9;
    };
    void ensureMap(int eyeW, int eyeH, int picW, int picH, double fov);
    void ensureLookup(double pitch);
    void renderEye(const VideoFrame& src, VideoFrame& dst, int x0, int32_t yawShift) const;

    mutable std::mutex m_mu; // the view's settings
    mutable std::mutex m_renderMu; // the map and the pictures, held while rendering
    int m_viewW = 0, m_viewH = 0;
    bool m_split = false;
    double m_yaw = 0, m_pitch = 0, m_fov = kDefaultFieldOfView;
    Map m_map;
    int m_builds = 0;
    // Pictures handed out, written again once nobody holds them.
    std::vector<std::shared_ptr<VideoFrame>> m_frames;
};

} // namespace media
