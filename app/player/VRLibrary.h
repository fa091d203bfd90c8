#pragma once

#include <cstdint>
#include <memory>

namespace media {
class PanoramaRenderer;
class PlayerItem;
class PlayerLayer;
} // namespace media
namespace ui {
class View;
class GestureRecognizer;
} // namespace ui
namespace base {
class Object;
}

// How the 360-degree picture is shown: the whole view, or split in two halves for glasses.
enum class VRDisplayMode : int { Normal = 0, Glass = 1 };
// How the view direction is steered: by dragging (touch) or by turning the device (motion).
enum class VRInteractiveMode : int { Touch = 0, Motion = 1 };
enum class VRProjection : int { Sphere = 0 };

// What a 360-degree renderer is built from: the item it shows, the player and the view
// it draws into, and its first modes. Made once per player; the item follows the queue.
struct VRConfig {
    std::weak_ptr<media::PlayerItem> video;
    std::weak_ptr<base::Object> player;
    std::weak_ptr<ui::View> container;
    bool pinchEnabled = true;
    VRDisplayMode displayMode = VRDisplayMode::Normal;
    VRProjection projection = VRProjection::Sphere;
    VRInteractiveMode interactive = VRInteractiveMode::Motion;
};

// The renderer of a VR item's picture, as the player drives it: built from its configuration
// when play starts, switched between display and steering modes by the control layer's VR
// buttons, and dropped with the item. It puts the item's pictures through a panorama renderer
// (on the player's decoding side) drawn by the container's player layer over its whole
// bounds; drags on the container turn the view (a fling coasts to a stop), a pinch zooms it.
// This machine has no motion sensor: in motion mode the view turns slowly on its own, and
// drags still turn it. A switch to the mode already held still restarts it, which is how a
// new orientation restarts the motion steering.
class VRLibrary : public std::enable_shared_from_this<VRLibrary> {
public:
    // A drag across the view's height turns it by the field of view (the picture follows the finger).
    static constexpr double kMotionDegreesPerSecond = 6;
    static constexpr double kFlingStop = 2; // degrees a second
    static constexpr double kFlingDecay = 3; // the coasting speed falls by e every third of a second

    static std::shared_ptr<VRLibrary> make(const VRConfig& config);
    explicit VRLibrary(const VRConfig& config);
    ~VRLibrary();
    VRLibrary(const VRLibrary&) = delete;
    VRLibrary& operator=(const VRLibrary&) = delete;

    const VRConfig& config() const { return m_config; }
    void switchDisplayMode(VRDisplayMode mode);
    void switchInteractiveMode(VRInteractiveMode mode);
    VRDisplayMode displayMode() const { return m_display; }
    VRInteractiveMode interactiveMode() const { return m_interactive; }
    int displaySwitches() const { return m_displaySwitches; }
    int interactiveSwitches() const { return m_interactiveSwitches; }

    std::shared_ptr<media::PanoramaRenderer> renderer() const { return m_renderer; }
    // Turns the view as a drag of that many points across the container does.
    void dragBy(double dx, double dy);
    // Lets the view coast from a drag's end speed (points a second) to a stop.
    void fling(double vx, double vy);
    // Zooms by a pinch's scale since it began from `startFieldOfView`.
    void pinch(double scale, double startFieldOfView);

private:
    void attach();
    void installGestures();
    void changed();
    void startTicking();
    void tick();
    std::shared_ptr<media::PlayerLayer> findLayer() const;

    VRConfig m_config;
    VRDisplayMode m_display;
    VRInteractiveMode m_interactive;
    int m_displaySwitches = 0;
    int m_interactiveSwitches = 0;

    std::shared_ptr<media::PanoramaRenderer> m_renderer;
    std::weak_ptr<media::PlayerItem> m_item;
    std::weak_ptr<media::PlayerLayer> m_layer;
    std::shared_ptr<ui::GestureRecognizer> m_pan;
    std::shared_ptr<ui::GestureRecognizer> m_pinchRecognizer;
    uint64_t m_timer = 0;
    double m_lastTick = 0;
    double m_flingYaw = 0; // degrees a second
    double m_flingPitch = 0;
    double m_pinchStart = 0;
    bool m_dragging = false;
};
