#include "app/shell/OVAudioEnterView.h"

#include <cmath>

#include "app/shell/AppDelegate.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

constexpr const char* kTurnKey = "audioEnterTurn";
constexpr double kTurnSeconds = 8;
constexpr double kDiscInset = 5;

} // namespace

OVAudioEnterDisc::OVAudioEnterDisc()
{
    setImage(ui::Image::named("audio_logo"));
    setContentMode(ui::ContentMode::ScaleAspectFit);
}

void OVAudioEnterDisc::startAnimation()
{
    // Starts from the angle shown, so a restart does not jump back to the top.
    const double from = presentationRotation();
    removeAnimationForKey(kTurnKey);
    addAnimation(kTurnKey, ui::LayerAnimation::rotationZ(from + 2 * M_PI, kTurnSeconds, HUGE_VAL, true, from));
}

void OVAudioEnterDisc::stopAnimation()
{
    removeAnimationForKey(kTurnKey);
}

bool OVAudioEnterDisc::isAnimating() const
{
    return animationForKey(kTurnKey) != nullptr;
}

std::shared_ptr<OVAudioEnterView> OVAudioEnterView::initOVAudioEnterView()
{
    return std::make_shared<OVAudioEnterView>();
}

OVAudioEnterView::OVAudioEnterView()
    : ui::View(ui::Rect(0, 0, kSide, kSide))
{
    setBackgroundColor(ui::Color::white());
    setCornerRadius(kSide / 2);
    setBorderWidth(1);
    setBorderColor(ui::Color::white(0.85));
    setShadowOpacity(0.25);
    setShadowRadius(3);
    setShadowOffset(ui::Size(0, 1));
    setHidden(true);
    setAlpha(0);
    m_audioView = std::make_shared<OVAudioEnterDisc>();
    m_audioView->setFrame(ui::Rect(kDiscInset, kDiscInset, kSide - 2 * kDiscInset, kSide - 2 * kDiscInset));
    addSubview(m_audioView);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer&) { tapped(); });
    addGestureRecognizer(tap);
}

void OVAudioEnterView::tapped()
{
    if (auto delegate = m_delegate.lock())
        delegate->tapAudioEnterViewEnterPlayerVC();
}

void OVAudioEnterView::showAudioEnter()
{
    m_audioView->startAnimation();
    if (m_showing)
        return;
    m_showing = true;
    const ui::Rect screen = ui::Screen::main().bounds();
    setFrame(ui::Rect(screen.width() - kMargin - kSide, screen.height() - ui::TabBar::kHeight - kMargin - kSide, kSide,
                      kSide));
    if (auto window = ui::Window::keyWindow()) {
        window->addSubview(self<ui::View>());
        window->bringSubviewToFront(self<ui::View>());
    }
    setHidden(false);
    std::weak_ptr<base::Object> weak = weak_from_this();
    ui::View::animate(0.3, [weak] {
        if (auto view = std::dynamic_pointer_cast<ui::View>(weak.lock()))
            view->setAlpha(1);
    });
}

void OVAudioEnterView::hiddenAnimation()
{
    if (!m_showing)
        return;
    m_showing = false;
    std::weak_ptr<base::Object> weak = weak_from_this();
    ui::View::animate(
        0.3,
        [weak] {
            if (auto view = std::dynamic_pointer_cast<ui::View>(weak.lock()))
                view->setAlpha(0);
        },
        [weak](bool) {
            auto view = std::dynamic_pointer_cast<OVAudioEnterView>(weak.lock());
            // Shown again during the fade: it stays.
            if (!view || view->m_showing)
                return;
            view->setHidden(true);
            view->m_audioView->stopAnimation();
        });
}

void OVAudioEnterView::hiddenAudioEnter()
{
    if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()); app && app->keepsAudioEntry())
        return;
    hiddenAnimation();
}
