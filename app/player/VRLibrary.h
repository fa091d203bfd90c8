#pragma once

#include <memory>

namespace media {
class PlayerItem;
}
namespace ui {
class View;
}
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

// The renderer of a VR item's picture, as the player drives it: built from its
// configuration when play starts, switched between display and steering modes by the
// control layer's VR buttons, and dropped with the item. It keeps the modes it is in and
// how often each was switched (a switch to the mode already held still restarts it, which
// is how a new orientation restarts the motion steering).
class VRLibrary {
public:
    explicit VRLibrary(const VRConfig& config);

    const VRConfig& config() const { return m_config; }
    void switchDisplayMode(VRDisplayMode mode);
    void switchInteractiveMode(VRInteractiveMode mode);
    VRDisplayMode displayMode() const { return m_display; }
    VRInteractiveMode interactiveMode() const { return m_interactive; }
    int displaySwitches() const { return m_displaySwitches; }
    int interactiveSwitches() const { return m_interactiveSwitches; }

private:
    VRConfig m_config;
    VRDisplayMode m_display;
    VRInteractiveMode m_interactive;
    int m_displaySwitches = 0;
    int m_interactiveSwitches = 0;
};
