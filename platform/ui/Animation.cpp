/*
 * Two kinds of animation. Layer animations are kept per view under string keys. They are evaluated
 * on demand against the view's layer time, which is media time shifted by a begin time, scaled by
 * a speed and moved by an offset. A registry of views holding them answers whether any still run.
 * Block animations run their change closure at once while recording into an open transaction which
 * view properties it touched. Starting a new one cuts short any running animation that shares a
 * view and property. The completion then fires from a run-loop timer after the duration plus
 * delay, or early with false when cut.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

// --- LayerAnimation -----------------------------------------------------------------------

std::shared_ptr<LayerAnimation> LayerAnimation::rotationZ(double toValue, double duration, double repeatCount,
                                                          bool cumulative, double fromValue)
{
    auto a = std::make_shared<LayerAnimation>();
    a->toValue = toValue;
    a->fromValue = fromValue;
    a->duration = duration;
    a->repeatCount = repeatCount;
    a->cumulative = cumulative;
    return a;
}

bool LayerAnimation::isFinishedAt(double layerTime) const
{
    // A zero or negative duration counts as already finished.
    if (duration <= 0)
        return true;
    // With beginTime 10, duration 2 and repeatCount 3, the animation is finished from layer time
    // 16 on.
    double passes = (layerTime - beginTime) / duration;
    return passes >= std::max(repeatCount, 1e-9);
}

// From 0 to 1, with duration 2, repeatCount 3 and cumulative on: at t = 3 there are 1.5 passes, so
// the value is 0.5 + 1 = 1.5. From t = 6 on, passes is clamped to 3.
double LayerAnimation::valueAt(double layerTime) const
{
    double t = layerTime - beginTime;
    if (t <= 0 || duration <= 0)
        return fromValue;
    double passes = t / duration;
    double count = repeatCount <= 0 ? 1 : repeatCount;
    if (passes >= count)
        passes = count;
    double whole = std::floor(passes);
    double frac = passes - whole;
    // Without this step, the end of the last pass would read as the start of a new one, giving
    // fromValue. With it, the value is toValue, or 3 in the cumulative example.
    if (passes >= count && frac == 0 && whole > 0) {
        // the end of the last pass
        whole -= 1;
        frac = 1;
    }
    double span = toValue - fromValue;
    return fromValue + span * frac + (cumulative ? span * whole : 0);
}

// --- layer animations on views -----------------------------------------------------------------

namespace {
// Views that were given layer animations (pruned as they lose them or go away).
std::vector<std::weak_ptr<View>>& animatedViews()
{
    static std::vector<std::weak_ptr<View>> views;
    return views;
}
} // namespace

double View::currentMediaTime()
{
    return base::Clock::current().monotonic();
}

double View::convertMediaTime(double mediaTime) const
{
    // With begin 95, speed 1 and offset 5, media time 101 gives layer time 11. With speed 0 the
    // result is always the offset.
    return (mediaTime - m_layerBeginTime) * m_layerSpeed + m_layerTimeOffset;
}

void View::addAnimation(const std::string& key, std::shared_ptr<LayerAnimation> animation)
{
    if (!animation)
        return;
    // A beginTime of 0 means "now" in this view's layer time, so the animation starts when it is
    // added.
    if (animation->beginTime == 0)
        animation->beginTime = convertMediaTime(currentMediaTime());
    // Adding under a key that is in use replaces the earlier animation.
    removeAnimationForKey(key);
    m_animations.emplace_back(key, std::move(animation));
    if (auto me = std::static_pointer_cast<View>(weak_from_this().lock())) {
        // Views gone since are dropped here too, not only when a host asks what runs: a
        // headless host never asks, and each entry keeps its view's memory block.
        auto& views = animatedViews();
        std::erase_if(views, [](const auto& w) { return w.expired(); });
        if (std::none_of(views.begin(), views.end(), [&](const auto& w) { return w.lock() == me; }))
            views.push_back(me);
    }
    setNeedsDisplay();
}

std::shared_ptr<LayerAnimation> View::animationForKey(const std::string& key) const
{
    double now = convertMediaTime(currentMediaTime());
    for (auto& [k, a] : m_animations) {
        if (k != key)
            continue;
        // A finished animation that is removed on completion is reported as absent but stays in
        // m_animations until it is removed.
        if (a->removedOnCompletion && a->isFinishedAt(now))
            return nullptr;
        return a;
    }
    return nullptr;
}

void View::removeAnimationForKey(const std::string& key)
{
    auto it = std::remove_if(m_animations.begin(), m_animations.end(), [&](const auto& p) { return p.first == key; });
    if (it == m_animations.end())
        return;
    m_animations.erase(it, m_animations.end());
    setNeedsDisplay();
}

void View::removeAllAnimations()
{
    if (m_animations.empty())
        return;
    m_animations.clear();
    setNeedsDisplay();
}

std::vector<std::string> View::animationKeys() const
{
    std::vector<std::string> keys;
    for (auto& [k, a] : m_animations) {
        // The keys are filtered through animationForKey(), so finished removable animations are
        // left out. layerAnimationsRunning() relies on this to drop views.
        if (animationForKey(k))
            keys.push_back(k);
    }
    return keys;
}

void View::setLayerSpeed(double speed)
{
    m_layerSpeed = speed;
    setNeedsDisplay();
}

void View::setLayerTimeOffset(double offset)
{
    m_layerTimeOffset = offset;
    setNeedsDisplay();
}

void View::setLayerBeginTime(double begin)
{
    m_layerBeginTime = begin;
    setNeedsDisplay();
}

void View::pauseLayer()
{
    if (m_layerSpeed == 0)
        return;
    // Pausing freezes layer time: with speed 0 and the offset set to the current layer time,
    // convertMediaTime() returns that value until the layer is resumed.
    double paused = convertMediaTime(currentMediaTime());
    m_layerSpeed = 0;
    m_layerTimeOffset = paused;
    setNeedsDisplay();
}

void View::resumeLayer()
{
    if (m_layerSpeed != 0)
        return;
    double paused = m_layerTimeOffset;
    m_layerSpeed = 1;
    m_layerTimeOffset = 0;
    // Zeroing begin first makes convertMediaTime() return raw media time. If the layer was paused
    // at 5 and is resumed at media time 100, begin becomes 95 and layer time continues at 6 one
    // second later. The speed is always set back to 1.
    m_layerBeginTime = 0;
    m_layerBeginTime = convertMediaTime(currentMediaTime()) - paused;
    setNeedsDisplay();
}

double View::presentationRotation() const
{
    double now = convertMediaTime(currentMediaTime());
    double angle = 0;
    for (auto& [k, a] : m_animations) {
        if (a->keyPath != "transform.rotation.z" && a->keyPath != "transform.rotation")
            continue;
        // A finished rotation still counts only when it is kept after completion and fills
        // forwards. Every rotation that counts is added to the total angle.
        if (a->isFinishedAt(now) && (a->removedOnCompletion || !a->fillForwards))
            continue;
        angle += a->valueAt(now);
    }
    return angle;
}

// --- block animations ----------------------------------------------------------------------

namespace {

// The view/property pairs a block touched, held weakly. The timer id is 0 when no timer is
// pending, and done stops a second finish.
struct BlockAnimation {
    std::vector<std::pair<std::weak_ptr<View>, AnimatedProperty>> properties;
    std::function<void(bool)> completion;
    uint64_t timer = 0;
    bool done = false;
};

struct AnimationState {
    std::vector<std::shared_ptr<BlockAnimation>> running;
    // Nested animate calls push onto this stack, so each change is recorded into the innermost
    // block being run.
    std::vector<BlockAnimation*> open; // transactions being recorded (nested blocks)
    bool enabled = true;
    int disabledDepth = 0;
};

AnimationState& state()
{
    static AnimationState s;
    return s;
}

void finish(const std::shared_ptr<BlockAnimation>& anim, bool finished, bool async)
{
    // The completion is moved out before it is called, so a completion that starts or cuts
    // animations cannot run it twice.
    if (anim->done)
        return;
    anim->done = true;
    auto& running = state().running;
    running.erase(std::remove(running.begin(), running.end(), anim), running.end());
    if (anim->timer)
        base::RunLoop::main().cancel(anim->timer);
    auto completion = std::move(anim->completion);
    anim->completion = nullptr;
    if (!completion)
        return;
    // Animations that are cut pass async = true, so their completion runs on a later run-loop turn
    // and not inside the animate call that cut them.
    if (async)
        base::RunLoop::main().post([completion, finished] { completion(finished); });
    else
        completion(finished);
}

void run(double duration, double delay, unsigned options, const std::function<void()>& changes,
         std::function<void(bool)> completion)
{
    auto& st = state();
    auto anim = std::make_shared<BlockAnimation>();
    anim->completion = std::move(completion);
    // Nothing is recorded while animations are disabled or inside performWithoutAnimation(), so
    // such a block cuts nothing.
    bool record = st.enabled && st.disabledDepth == 0;
    if (record)
        st.open.push_back(anim.get());
    if (changes)
        changes();
    if (record)
        st.open.pop_back();

    // a later animation of the same property of the same view cuts earlier ones short
    std::vector<std::shared_ptr<BlockAnimation>> cut;
    // If alpha of a view is animated and alpha of the same view is animated again before the first
    // ends, the first is cut and its completion receives false.
    for (auto& other : st.running) {
        for (auto& [wv, prop] : anim->properties) {
            auto v = wv.lock();
            bool hit = std::any_of(other->properties.begin(), other->properties.end(),
                                   [&](const auto& p) { return p.second == prop && p.first.lock() == v; });
            if (hit) {
                cut.push_back(other);
                break;
            }
        }
    }
    for (auto& other : cut)
        finish(other, false, true);

    st.running.push_back(anim);
    // a repeating animation runs until another one replaces it
    if ((options & AnimationOptionRepeat) && record)
        return;
    // with animations off the changes are simply made; the completion follows at once
    double total = record ? std::max(0.0, duration) + std::max(0.0, delay) : 0;
    std::weak_ptr<BlockAnimation> weak = anim;
    // The timer holds only a weak reference. Once reset() or finish() has let the block go, the
    // callback finds nothing and does nothing.
    anim->timer = base::RunLoop::main().schedule(total, [weak] {
        if (auto a = weak.lock()) {
            a->timer = 0;
            finish(a, true, false);
        }
    });
}

} // namespace

namespace animation {

bool inTransaction()
{
    return !state().open.empty();
}

// A change outside any transaction is ignored, and a view that no shared_ptr owns is skipped. A
// repeated view/property pair in one block is stored once.
void recordChange(View& view, AnimatedProperty property)
{
    auto& st = state();
    if (st.open.empty())
        return;
    BlockAnimation* anim = st.open.back();
    auto v = std::static_pointer_cast<View>(view.weak_from_this().lock());
    if (!v)
        return;
    for (auto& [wv, prop] : anim->properties) {
        if (prop == property && wv.lock() == v)
            return;
    }
    anim->properties.emplace_back(v, property);
}

// Views that are gone or have no live animations are pruned here. A remaining view counts as
// running only while its layer is not paused, it is in a window and it is not hidden.
bool layerAnimationsRunning()
{
    auto& views = animatedViews();
    bool running = false;
    for (auto it = views.begin(); it != views.end();) {
        auto v = it->lock();
        if (!v || v->animationKeys().empty()) {
            it = views.erase(it);
            continue;
        }
        if (!v->isLayerPaused() && v->window() && !v->isHidden())
            running = true;
        ++it;
    }
    return running;
}

// Completions are dropped without being called. Pending timers then find the blocks released and
// do nothing.
void reset()
{
    auto& st = state();
    for (auto& a : st.running) {
        a->done = true;
        a->completion = nullptr;
    }
    st.running.clear();
}

size_t runningCount()
{
    return state().running.size();
}

bool isAnimating(const View& view, AnimatedProperty property)
{
    for (auto& a : state().running) {
        for (auto& [wv, prop] : a->properties) {
            // The view is matched by address against the recorded weak references.
            if (prop == property && wv.lock().get() == &view)
                return true;
        }
    }
    return false;
}

} // namespace animation

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
                   std::function<void(bool)> completion)
{
    run(duration, delay, options, changes, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    run(duration, 0, AnimationOptionNone, changes, std::move(completion));
}

// Damping and initial velocity are ignored; the timing is the same as a plain animation.
void View::animateSpring(double duration, double delay, double damping, double initialVelocity, unsigned options,
                         const std::function<void()>& changes, std::function<void(bool)> completion)
{
    (void)damping;
    (void)initialVelocity;
    run(duration, delay, options, changes, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    auto& st = state();
    ++st.disabledDepth;
    // Emptying the open stack keeps changes made here out of any enclosing transaction. Raising
    // the depth keeps nested animate calls from recording. Both are put back afterwards.
    auto saved = std::move(st.open);
    st.open.clear();
    if (changes)
        changes();
    st.open = std::move(saved);
    --st.disabledDepth;
}

bool View::areAnimationsEnabled()
{
    return state().enabled;
}

void View::setAnimationsEnabled(bool enabled)
{
    state().enabled = enabled;
}

} // namespace ui
