#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace ui {

class View;
class Transition;

enum class TransitionType { Fade, MoveIn, Push, Reveal };
enum class TransitionSubtype { None, FromRight, FromLeft, FromTop, FromBottom };
enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// Told when a transition starts and stops (finished is false when it was replaced or
// removed before its end).
class TransitionDelegate {
public:
    virtual ~TransitionDelegate() = default;
    virtual void transitionDidStart(Transition&) { }
    virtual void transitionDidStop(Transition&, bool /*finished*/) { }
};

// A layer transition: added to a view, it shows the next change of the view's content
// (a push or pop without animation, say) as a move-in, push, reveal or fade over its
// duration. Model values change at once; the transition only keeps the time and tells
// its delegate (held strongly until it stops) and callbacks: start on the next turn of
// the run loop, stop after the duration.
class Transition : public base::Object {
public:
    Transition() = default;
    ~Transition() override;

    static std::shared_ptr<Transition> make(TransitionType type, TransitionSubtype subtype = TransitionSubtype::None,
                                            double duration = 0.25, TimingFunction timing = TimingFunction::Default);

    TransitionType type = TransitionType::Fade;
    TransitionSubtype subtype = TransitionSubtype::None;
    double duration = 0.25;
    TimingFunction timing = TimingFunction::Default;
    std::shared_ptr<TransitionDelegate> delegate;
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;

    // Adds the transition to the view under a key (empty: "transition"); one already
    // running under that key stops unfinished.
    static void add(View& view, const std::shared_ptr<Transition>& transition, const std::string& key = "");
    static std::shared_ptr<Transition> running(const View& view, const std::string& key = "");
    // Stops it unfinished.
    static void remove(View& view, const std::string& key = "");

    bool isRunning() const { return m_running; }
    // Fraction of the duration passed (0 before the start, 1 at the end).
    double progress() const;

private:
    void start();
    void stop(bool finished);

    bool m_running = false;
    bool m_started = false;
    double m_beginTime = 0;
    uint64_t m_timer = 0;
    std::weak_ptr<base::Object> m_view;
    std::string m_key;
};

} // namespace ui
