/*
 * Keeps one process-wide banner state: a first-in-first-out queue of pending messages, the banner
 * on screen, an optional default host controller and per-type style overrides. show and showIn
 * drop a text equal to the last one queued, or, with an empty queue, equal to the banner still up
 * and not leaving. Otherwise they enqueue it and call showNext when nothing is up. showNext pops
 * entries until one finds a place, builds the banner, slides it in and schedules its dismissal on
 * the main run loop. dismiss slides the banner out; once it is removed it clears current and calls
 * showNext again, so banners appear strictly one after another.
 */
#include "platform/ui/TopMessage.h"

#include <deque>
#include <map>

#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// hasHost is set only by showIn with a non-null controller; if that controller is gone by display
// time, hostFor falls back as if none had been given.
struct Pending {
    std::string text;
    TopMessageType type;
    std::weak_ptr<ViewController> host;
    bool hasHost = false;
    double duration = 0;
};

// styles holds only overrides set through setStyle; types without an entry use defaultStyle.
struct State {
    std::deque<Pending> queue;
    std::shared_ptr<TopMessage> current;
    std::weak_ptr<ViewController> defaultController;
    std::map<TopMessageType, TopMessageStyle> styles;
};

// Function-local static built on first use and shared by every banner and static call.
State& topMessageState()
{
    static State s;
    return s;
}

// Fallback when no override exists; Message and any other value take the default branch.
TopMessageStyle defaultStyle(TopMessageType type)
{
    switch (type) {
    case TopMessageType::Warning: return {Color::rgb(0xDAC43C, 0.95), Color::rgb(0x484638), Font::system(14)};
    case TopMessageType::Error: return {Color::rgb(0xDD3B41, 0.95), Color::white(), Font::system(14)};
    case TopMessageType::Success: return {Color::rgb(0x76CF67, 0.95), Color::white(), Font::system(14)};
    default: return {Color::black().withAlpha(0.75), Color::white(), Font::system(14)};
    }
}

// The controller whose screen shows the banner, and the navigation controller of it.
std::shared_ptr<ViewController> hostFor(const Pending& p)
{
    // Tries the given host, then the default controller, then the key window's root controller;
    // the first live one is passed through ViewController::frontController.
    std::shared_ptr<ViewController> vc;
    if (p.hasHost)
        vc = p.host.lock();
    if (!vc)
        vc = topMessageState().defaultController.lock();
    if (!vc) {
        if (auto key = Screen::main().keyWindow())
            vc = key->rootViewController();
    }
    if (!vc)
        return nullptr;
    return ViewController::frontController(vc);
}

std::shared_ptr<NavigationController> navigationOf(const std::shared_ptr<ViewController>& vc)
{
    // A tab bar controller is replaced by its selected child; a child that is itself a navigation
    // controller is used directly, otherwise its own navigationController() is returned.
    std::shared_ptr<ViewController> c = vc;
    if (auto tab = std::dynamic_pointer_cast<TabBarController>(c))
        c = tab->selectedViewController();
    if (!c)
        return nullptr;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(c))
        return nav;
    return c->navigationController();
}

} // namespace

TopMessage::TopMessage(std::string text, TopMessageType type)
    : m_text(std::move(text))
    , m_type(type)
{
    TopMessageStyle s = style(type);
    setBackgroundColor(s.background);
    m_label = std::make_shared<Label>();
    m_label->setText(m_text);
    m_label->setFont(s.font);
    m_label->setTextColor(s.textColor);
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setNumberOfLines(1);
    m_label->setUserInteractionEnabled(false);
    addSubview(m_label);
}

TopMessage::~TopMessage()
{
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
}

void TopMessage::show(const std::string& text, TopMessageType type)
{
    // No host and duration 0, so showNext uses kDisplayDuration.
    Pending p{text, type, {}, false, 0};
    auto& s = topMessageState();
    // the same notice again while it is up or waiting last is shown once
    if (!s.queue.empty() ? s.queue.back().text == text
                         : (s.current && !s.current->m_dismissing && s.current->m_text == text))
        return;
    s.queue.push_back(std::move(p));
    // While a banner is up, the queued entry waits for dismiss's finish step to call showNext.
    if (!s.current)
        showNext();
}

void TopMessage::showIn(const std::shared_ptr<ViewController>& controller, const std::string& text, TopMessageType type,
                        double duration)
{
    auto& s = topMessageState();
    if (!s.queue.empty() ? s.queue.back().text == text
                         : (s.current && !s.current->m_dismissing && s.current->m_text == text))
        return;
    // A null controller gives hasHost false, so this behaves like show apart from the duration.
    s.queue.push_back(Pending{text, type, controller, controller != nullptr, duration});
    if (!s.current)
        showNext();
}

void TopMessage::setDefaultViewController(const std::shared_ptr<ViewController>& controller)
{
    topMessageState().defaultController = controller;
}

std::shared_ptr<ViewController> TopMessage::defaultViewController()
{
    return topMessageState().defaultController.lock();
}

void TopMessage::setStyle(TopMessageType type, const TopMessageStyle& s)
{
    topMessageState().styles[type] = s;
}

TopMessageStyle TopMessage::style(TopMessageType type)
{
    auto& styles = topMessageState().styles;
    auto it = styles.find(type);
    return it != styles.end() ? it->second : defaultStyle(type);
}

std::shared_ptr<TopMessage> TopMessage::current()
{
    return topMessageState().current;
}

size_t TopMessage::queuedCount()
{
    return topMessageState().queue.size();
}

void TopMessage::dismissCurrent(bool animated)
{
    if (auto c = topMessageState().current)
        c->dismiss(animated);
}

// Cancelling the timer stops a scheduled dismissal or a pending finish step. The banner is removed
// at once, with no animation and without calling showNext.
void TopMessage::reset()
{
    auto& s = topMessageState();
    if (s.current) {
        if (s.current->m_timer)
            base::RunLoop::main().cancel(s.current->m_timer);
        s.current->m_timer = 0;
        s.current->removeFromSuperview();
    }
    s.current.reset();
    s.queue.clear();
    s.defaultController.reset();
    s.styles.clear();
}

void TopMessage::showNext()
{
    auto& s = topMessageState();
    // Stops once a banner is current; an entry with nowhere to go is dropped and the next one is
    // tried.
    while (!s.current && !s.queue.empty()) {
        Pending p = std::move(s.queue.front());
        s.queue.pop_front();
        auto host = hostFor(p);
        std::shared_ptr<View> parent;
        std::shared_ptr<View> below;
        double top = 0, inset = 0;
        bool belowBar = false;
        // The bar is used only if the navigation controller's view is loaded, its bar is visible
        // and the view is in a window.
        if (auto nav = host ? navigationOf(host) : nullptr;
            nav && nav->isViewLoaded() && !nav->isNavigationBarHidden() && nav->viewIfLoaded()->window()) {
            parent = nav->viewIfLoaded();
            below = nav->navigationBar();
            // The banner rests just under the bar and is inserted below it, so it slides out from
            // behind the bar.
            top = nav->navigationBar()->frame().maxY();
            belowBar = true;
        } else {
            // Without a usable bar the banner goes on the host's window, or the key window. Its
            // height grows by the status bar height so the text clears it.
            Window* w = host ? host->viewWindow() : nullptr;
            std::shared_ptr<Window> keep =
                w ? std::static_pointer_cast<Window>(w->weak_from_this().lock()) : Screen::main().keyWindow();
            if (!keep) {
                base::logWarning("ui: a top message with no window to show it in: " + p.text);
                continue;
            }
            parent = keep;
            inset = keep->statusBarHeight();
        }
        auto msg = std::make_shared<TopMessage>(p.text, p.type);
        msg->m_belowBar = belowBar;
        msg->m_topInset = inset;
        // Worked example, bar case: top 64, h 44, shown at y 64, start frame y 64-44-64 = -44.
        // Window case: top 0, inset 20, h 64, start y -64.
        double w = parent->bounds().width(), h = kHeight + inset;
        Rect shown(0, top, w, h);
        msg->setFrame(shown.offsetBy(0, -h - (belowBar ? top : 0)));
        msg->setAutoresizingMask(AutoresizingFlexibleWidth);
        if (below)
            parent->insertSubviewBelow(msg, below);
        else
            parent->addSubview(msg);
        s.current = msg;
        View::animate(kAnimationDuration, [&] { msg->setFrame(shown); });
        // Counted from the start of the slide-in, e.g. 2.0 + 0.3 = 2.3 s by default, or 5.3 s for
        // a showIn duration of 5.
        double duration = (p.duration > 0 ? p.duration : kDisplayDuration) + kAnimationDuration;
        // The timer holds only a weak pointer, so a banner already destroyed is simply skipped.
        std::weak_ptr<base::Object> weak = msg;
        msg->m_timer = base::RunLoop::main().schedule(duration, [weak] {
            if (auto m = std::static_pointer_cast<TopMessage>(weak.lock())) {
                m->m_timer = 0;
                m->dismiss(true);
            }
        });
    }
}

void TopMessage::dismiss(bool animated)
{
    // Repeat calls (tap plus timer) do nothing; show also reads this flag so a leaving banner
    // doesn't suppress a new identical text.
    if (m_dismissing)
        return;
    m_dismissing = true;
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    // finish captures this strong pointer, keeping the banner alive until it is removed; without
    // an owning shared_ptr nothing happens.
    auto keep = std::static_pointer_cast<TopMessage>(weak_from_this().lock());
    if (!keep)
        return;
    auto finish = [keep] {
        keep->removeFromSuperview();
        // After reset, or once another banner is current, this one is only removed and the queue
        // is left alone.
        if (topMessageState().current == keep) {
            topMessageState().current.reset();
            showNext();
        }
    };
    if (!animated) {
        finish();
        return;
    }
    Rect f = frame();
    // Moves the bottom edge to y 0: frame y 64, height 44, maxY 108 gives y -44.
    View::animate(kAnimationDuration, [&] { setFrame(f.offsetBy(0, -f.maxY())); });
    // Reuses m_timer so the destructor or reset can cancel the pending finish step.
    m_timer = base::RunLoop::main().schedule(kAnimationDuration, finish);
}

void TopMessage::layoutSubviews()
{
    View::layoutSubviews();
    Rect b = bounds();
    // Insets the text 15 points on each side, below the status-bar inset: bounds 375 x 64 with
    // inset 20 give a label of (15, 20, 345, 44).
    m_label->setFrame(Rect(15, m_topInset, b.width() - 30, b.height() - m_topInset));
}

// Any touch lifted on the banner takes it away at once.
void TopMessage::touchesEnded(const TouchSet&, const Event&)
{
    dismiss(true);
}

} // namespace ui
