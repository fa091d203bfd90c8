/*
 * Draws an overlay that fills its bounds with a dark rounded box in the middle. The box holds a
 * spinner, a progress pie or neither, then a label and details text. show() and hide() toggle
 * visibility, with an optional alpha fade. One run-loop timer plus a generation counter lets each
 * later show or hide void a pending delayed hide or fade completion. finishHide hides the view,
 * removes it from its superview if asked, and runs the completion. boxRect sizes the box from the
 * measured text, and draw stacks its parts in the same order.
 */
#include "platform/ui/ProgressHud.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/RunLoop.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {
constexpr double kMargin = 20;
constexpr double kIndicator = 37;
constexpr double kGap = 8;
const Font kLabelFont = Font::systemMedium(16);
const Font kDetailsFont = Font::systemMedium(12);
} // namespace

// Starts hidden; nothing appears until show().
ProgressHud::ProgressHud()
{
    setHidden(true);
}

ProgressHud::ProgressHud(const Rect& frame)
    : View(frame)
{
    setHidden(true);
}

// Scheduled callbacks hold only weak references, and the pending one is cancelled here too.
ProgressHud::~ProgressHud()
{
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
}

std::shared_ptr<ProgressHud> ProgressHud::showAddedTo(View& view, bool animated)
{
    // Takes the parent's bounds and resizes with it, and removal on hide means the parent does not
    // keep it afterwards.
    auto hud = std::make_shared<ProgressHud>(view.bounds());
    hud->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    hud->setRemoveFromSuperViewOnHide(true);
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHud> ProgressHud::hudFor(View& view)
{
    const auto& subs = view.subviews();
    // Scans the subviews from last to first and returns the first ProgressHud found, or null.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(*it))
            return hud;
    }
    return nullptr;
}

bool ProgressHud::hideFor(View& view, bool animated)
{
    auto hud = hudFor(view);
    if (!hud)
        return false;
    // Set even for overlays made without showAddedTo, so hiding always removes them.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void ProgressHud::setMode(ProgressHudMode mode)
{
    m_mode = mode;
    setNeedsDisplay();
}

void ProgressHud::setLabelText(const std::string& text)
{
    m_label = text;
    setNeedsDisplay();
}

void ProgressHud::setDetailsLabelText(const std::string& text)
{
    m_details = text;
    setNeedsDisplay();
}

void ProgressHud::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressHud::show(bool animated)
{
    // Bumping the generation makes any pending delayed-hide callback return without acting.
    ++m_generation;
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    m_showing = true;
    setHidden(false);
    // Brought to the front so it also covers siblings added after it.
    if (auto parent = superview())
        parent->bringSubviewToFront(self<View>());
    if (animated) {
        setAlpha(0);
        View::animate(kAnimationDuration, [&] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
    setNeedsDisplay();
}

void ProgressHud::hide(bool animated)
{
    // Without this guard, a second hide would rerun finishHide and the completion.
    if (!m_showing)
        return;
    m_showing = false;
    uint64_t generation = ++m_generation;
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    if (!animated) {
        finishHide();
        return;
    }
    View::animate(kAnimationDuration, [&] { setAlpha(0); });
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Fires when the fade is over. The weak reference lets a destroyed overlay go, and the
    // generation check drops the callback if show or hide ran since.
    m_timer = base::RunLoop::main().schedule(kAnimationDuration, [weak, generation] {
        auto hud = std::static_pointer_cast<ProgressHud>(weak.lock());
        if (!hud || hud->m_generation != generation)
            return;
        hud->m_timer = 0;
        hud->finishHide();
    });
}

void ProgressHud::hide(bool animated, double afterDelay)
{
    if (afterDelay <= 0) {
        hide(animated);
        return;
    }
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
    // The generation is captured but not bumped, so any show() or hide() before the delay runs out
    // voids it. For example, hide(true, 2) followed by show() after one second leaves the overlay
    // up.
    uint64_t generation = m_generation;
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_timer = base::RunLoop::main().schedule(afterDelay, [weak, generation, animated] {
        auto hud = std::static_pointer_cast<ProgressHud>(weak.lock());
        if (!hud || hud->m_generation != generation)
            return;
        hud->m_timer = 0;
        hud->hide(animated);
    });
}

void ProgressHud::finishHide()
{
    // A strong reference for the rest of the call, so removeFromSuperview cannot drop the last
    // owner while this method still runs.
    auto keep = weak_from_this().lock();
    setHidden(true);
    setAlpha(1);
    if (m_removeOnHide)
        removeFromSuperview();
    if (m_completion) {
        // Called through a copy, so the completion may call setCompletion without destroying the
        // function that is running.
        auto completion = m_completion;
        completion();
    }
}

Rect ProgressHud::boxRect() const
{
    auto& m = TextMeasurer::current();
    // The box adds one margin per side around the text, so capping the text at the width minus
    // four margins leaves at least one margin outside the box on each side.
    double maxText = std::max(0.0, bounds().width() - 4 * kMargin);
    Size label = m_label.empty() ? Size{} : m.boundingSize(m_label, kLabelFont, {maxText, 1e6});
    Size details = m_details.empty() ? Size{} : m.boundingSize(m_details, kDetailsFont, {maxText, 1e6});
    bool indicator = m_mode != ProgressHudMode::Text;
    double w = std::max({indicator ? kIndicator : 0.0, std::ceil(label.width), std::ceil(details.width)}) + 2 * kMargin;
    double h = 2 * kMargin + (indicator ? kIndicator : 0.0);
    if (!m_label.empty())
        h += (indicator ? kGap : 0) + std::ceil(label.height);
    if (!m_details.empty())
        h += 4 + std::ceil(details.height);
    // Example: an indeterminate box with a label measuring 60×20 is 100 wide and 105 high
    // (40+37+8+20), so it becomes 105 square. In 320×480 bounds it sits at (108,188), since 107.5
    // and 187.5 round up.
    w = std::max(w, h); // never narrower than high
    Rect b = bounds();
    return Rect(std::round((b.width() - w) / 2), std::round((b.height() - h) / 2), w, h);
}

void ProgressHud::draw(GraphicsContext& ctx, const Rect&)
{
    Rect box = boxRect();
    ctx.fillRoundedRect(box, 10, Color::black().withAlpha(0.8));
    double y = box.y() + kMargin;
    if (m_mode != ProgressHudMode::Text) {
        Point c{box.midX(), y + kIndicator / 2};
        if (m_mode == ProgressHudMode::Indeterminate) {
            // Twelve spokes 30° apart, from radius 9 to 17, with alpha rising from 0.25 at i=0 to
            // 1 at i=11.
            for (int i = 0; i < 12; ++i) {
                double a = i * std::numbers::pi / 6;
                Point from{c.x + std::cos(a) * 9, c.y + std::sin(a) * 9};
                Point to{c.x + std::cos(a) * 17, c.y + std::sin(a) * 17};
                Path spoke;
                spoke.moveTo(from);
                spoke.lineTo(to);
                ctx.strokePath(spoke, Color::white(1, 0.25 + 0.75 * i / 11.0), 3, true);
            }
        } else {
            ctx.strokeEllipse(Rect(c.x - 17, c.y - 17, 34, 34), Color::white(), 2);
            if (m_progress > 0) {
                Path pie;
                pie.moveTo(c);
                // The pie starts at the top (-π/2) and sweeps 2π·progress, so 0.25 fills a quarter
                // inside the 34-point ring.
                pie.addArc(c, 15, -std::numbers::pi / 2, -std::numbers::pi / 2 + 2 * std::numbers::pi * m_progress,
                           true);
                pie.close();
                ctx.fillPath(pie, Color::white());
            }
        }
        y += kIndicator + kGap;
    }
    auto& m = TextMeasurer::current();
    // Text is laid out in the box's inner width, and the heights and the 4-point gap match
    // boxRect.
    double inner = box.width() - 2 * kMargin;
    if (!m_label.empty()) {
        double h = std::ceil(m.boundingSize(m_label, kLabelFont, {inner, 1e6}).height);
        ctx.drawText(m_label, kLabelFont, Color::white(), Rect(box.x() + kMargin, y, inner, h + 1),
                     TextAlignment::Center);
        y += h + 4;
    }
    if (!m_details.empty()) {
        double h = std::ceil(m.boundingSize(m_details, kDetailsFont, {inner, 1e6}).height);
        ctx.drawText(m_details, kDetailsFont, Color::white(), Rect(box.x() + kMargin, y, inner, h + 1),
                     TextAlignment::Center);
    }
}

} // namespace ui
