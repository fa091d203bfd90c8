/*
 * Ties a panorama renderer to a player item and steers it from touch and a timer. make() builds
 * the library and then attaches it: the renderer becomes the item's frame processor, the
 * container's player layer is stretched, and pan and pinch recognizers are added. Gestures feed
 * dragBy, fling and pinch, which change the renderer's orientation or field of view and then call
 * changed() to refresh the item's frame. A main run-loop timer at thirty ticks a second drives
 * fling coasting and the motion-mode turn, and it cancels itself once neither is needed. The
 * destructor undoes each step of attach that took effect.
 */
#include "app/player/VRLibrary.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/media/PanoramaRenderer.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kTickSeconds = 1.0 / 30;

// Degrees one point of a drag turns the view: the field of view over the view's height.
double degreesPerPoint(const media::PanoramaRenderer& renderer, const std::shared_ptr<ui::View>& container)
{
    double height = container ? container->bounds().height() : 0;
    // A missing container or a height under 100 points counts as 100, so the divisor is never
    // zero. Example: a 60° field of view over a 300-point view turns 0.2° per point.
    return renderer.fieldOfView() / std::max(height, 100.0);
}

} // namespace

std::shared_ptr<VRLibrary> VRLibrary::make(const VRConfig& config)
{
    auto library = std::make_shared<VRLibrary>(config);
    // Attach runs after a shared_ptr owns the object, because installGestures and startTicking use
    // weak_from_this, which is empty inside the constructor.
    library->attach();
    return library;
}

VRLibrary::VRLibrary(const VRConfig& config)
    : m_config(config)
    , m_display(config.displayMode)
    , m_interactive(config.interactive)
    , m_renderer(std::make_shared<media::PanoramaRenderer>())
{
    m_renderer->setSplit(m_display == VRDisplayMode::Glass);
}

VRLibrary::~VRLibrary()
{
    // Cancelled first so no further tick is scheduled for a dying object.
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
    // Recognizers are removed only if the container still exists.
    if (auto container = m_config.container.lock()) {
        if (m_pan)
            container->removeGestureRecognizer(m_pan.get());
        if (m_pinchRecognizer)
            container->removeGestureRecognizer(m_pinchRecognizer.get());
    }
    // The item shows its flat picture again; the layer fits it as before.
    if (auto item = m_item.lock(); item && item->frameProcessor() == m_renderer)
        item->setFrameProcessor(nullptr);
    // Undoes the Resize gravity that attach set.
    if (auto layer = m_layer.lock())
        layer->setVideoGravity(media::PlayerLayer::VideoGravity::ResizeAspect);
}

std::shared_ptr<media::PlayerLayer> VRLibrary::findLayer() const
{
    // Depth-first search, the container itself first, returning the first PlayerLayer found.
    // std::function lets the lambda call itself.
    std::function<std::shared_ptr<media::PlayerLayer>(const std::shared_ptr<ui::View>&)> find =
        [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<media::PlayerLayer> {
        if (!view)
            return nullptr;
        if (auto layer = std::dynamic_pointer_cast<media::PlayerLayer>(view))
            return layer;
        for (const auto& sub : view->subviews())
            if (auto layer = find(sub))
                return layer;
        return nullptr;
    };
    return find(m_config.container.lock());
}

void VRLibrary::attach()
{
    // The item and layer are each optional and recorded weakly only when found, so the destructor
    // restores only what was changed.
    if (auto item = m_config.video.lock()) {
        m_item = item;
        item->setFrameProcessor(m_renderer);
    }
    // The view picture covers the player's bounds, made at their pixel size.
    if (auto layer = findLayer()) {
        m_layer = layer;
        layer->setVideoGravity(media::PlayerLayer::VideoGravity::Resize);
    }
    installGestures();
    // In touch mode the timer starts only on a fling.
    if (m_interactive == VRInteractiveMode::Motion)
        startTicking();
}

void VRLibrary::installGestures()
{
    auto container = m_config.container.lock();
    if (!container)
        return;
    // Captured weakly: a strong capture would let the library own itself through m_pan's callback.
    std::weak_ptr<VRLibrary> weak = weak_from_this();
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self)
            return;
        auto& recognizer = static_cast<ui::PanGestureRecognizer&>(g);
        auto view = self->m_config.container.lock();
        switch (recognizer.state()) {
        case ui::GestureRecognizerState::Began:
            self->m_dragging = true;
            // A new touch stops any coasting.
            self->m_flingYaw = self->m_flingPitch = 0;
            recognizer.setTranslation({}, view.get());
            break;
        case ui::GestureRecognizerState::Changed: {
            ui::Point t = recognizer.translationInView(view.get());
            // Resetting the translation after each read makes t the movement since the last
            // callback, which dragBy expects.
            recognizer.setTranslation({}, view.get());
            self->dragBy(t.x, t.y);
            break;
        }
        case ui::GestureRecognizerState::Ended: {
            self->m_dragging = false;
            ui::Point v = recognizer.velocityInView(view.get());
            self->fling(v.x, v.y);
            break;
        }
        // Cancelled or failed drags end without a fling.
        default: self->m_dragging = false; break;
        }
    });
    pan->setMaximumNumberOfTouches(1);
    // The control layer above keeps its taps.
    pan->setCancelsTouchesInView(false);
    container->addGestureRecognizer(pan);
    m_pan = pan;
    if (m_config.pinchEnabled) {
        auto pinch = std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto self = weak.lock();
            if (!self)
                return;
            auto& recognizer = static_cast<ui::PinchGestureRecognizer&>(g);
            if (recognizer.state() == ui::GestureRecognizerState::Began)
                self->m_pinchStart = self->m_renderer->fieldOfView();
            if (recognizer.state() == ui::GestureRecognizerState::Began
                || recognizer.state() == ui::GestureRecognizerState::Changed)
                self->pinch(recognizer.scale(), self->m_pinchStart);
        });
        pinch->setCancelsTouchesInView(false);
        container->addGestureRecognizer(pinch);
        m_pinchRecognizer = pinch;
    }
}

void VRLibrary::switchDisplayMode(VRDisplayMode mode)
{
    m_display = mode;
    // Counts every call, including a switch to the mode already held.
    ++m_displaySwitches;
    m_renderer->setSplit(mode == VRDisplayMode::Glass);
    // Refreshing makes a paused picture show the new split at once.
    changed();
}

void VRLibrary::switchInteractiveMode(VRInteractiveMode mode)
{
    m_interactive = mode;
    ++m_interactiveSwitches;
    // Switching to Touch leaves the timer running; the next tick cancels it if no fling remains.
    if (mode == VRInteractiveMode::Motion)
        startTicking();
}

void VRLibrary::dragBy(double dx, double dy)
{
    double k = degreesPerPoint(*m_renderer, m_config.container.lock());
    // the picture follows the finger: dragging right brings what is on the left into view
    m_renderer->setOrientation(m_renderer->yaw() - dx * k, m_renderer->pitch() + dy * k);
    changed();
}

void VRLibrary::fling(double vx, double vy)
{
    double k = degreesPerPoint(*m_renderer, m_config.container.lock());
    // Converts points a second to degrees a second, with the same signs as dragBy. Example: vx=500
    // and k=0.2 give a yaw speed of −100°/s.
    m_flingYaw = -vx * k;
    m_flingPitch = vy * k;
    // End speeds under 2°/s give no coasting at all.
    if (std::hypot(m_flingYaw, m_flingPitch) < kFlingStop) {
        m_flingYaw = m_flingPitch = 0;
        return;
    }
    startTicking();
}

void VRLibrary::pinch(double scale, double startFieldOfView)
{
    // Rejects zero, negative and NaN scales; a comparison with NaN is false.
    if (!(scale > 0))
        return;
    // spreading the fingers zooms in: a narrower field of view
    m_renderer->setFieldOfView(startFieldOfView / scale);
    changed();
}

void VRLibrary::changed()
{
    if (auto item = m_item.lock())
        item->refreshFrame();
}

void VRLibrary::startTicking()
{
    // At most one timer runs, so later calls do nothing while it is active.
    if (m_timer)
        return;
    // Resetting the stamp makes the first dt measure from now, not from an old tick.
    m_lastTick = base::Clock::current().monotonic();
    std::weak_ptr<VRLibrary> weak = weak_from_this();
    m_timer = base::RunLoop::main().schedule(
        kTickSeconds,
        [weak] {
            if (auto self = weak.lock())
                self->tick();
        },
        kTickSeconds);
}

// Coasting after a fling, and the slow turn of motion mode.
void VRLibrary::tick()
{
    double now = base::Clock::current().monotonic();
    // dt is held between 0 and 0.25 s, so a late tick moves at most a quarter second's worth and a
    // clock going backward moves nothing.
    double dt = std::clamp(now - m_lastTick, 0.0, 0.25);
    m_lastTick = now;
    double yaw = m_renderer->yaw(), pitch = m_renderer->pitch();
    bool moved = false;
    if (m_flingYaw != 0 || m_flingPitch != 0) {
        yaw += m_flingYaw * dt;
        pitch += m_flingPitch * dt;
        // At 30 Hz, exp(−0.1) ≈ 0.905, so the speed drops about 9.5% per tick. A 100°/s fling
        // falls under 2°/s after about ln(50)/3 ≈ 1.3 s.
        double decay = std::exp(-kFlingDecay * dt);
        m_flingYaw *= decay;
        m_flingPitch *= decay;
        if (std::hypot(m_flingYaw, m_flingPitch) < kFlingStop)
            m_flingYaw = m_flingPitch = 0;
        moved = true;
    }
    // The automatic turn pauses while a finger drags; 6°/s is 0.2° per tick.
    if (m_interactive == VRInteractiveMode::Motion && !m_dragging) {
        yaw += kMotionDegreesPerSecond * dt;
        moved = true;
    }
    if (moved) {
        m_renderer->setOrientation(yaw, pitch);
        changed();
    }
    // The timer stops only when no fling remains outside motion mode; in motion mode it runs until
    // a switch to touch or destruction.
    if (m_flingYaw == 0 && m_flingPitch == 0 && m_interactive != VRInteractiveMode::Motion) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
}
