/*
 * Builds the floating audio entry: a small hidden window holding a 56-point button view, with an
 * oversized background picture and an animated picture both centred on it. initOVAudioEnterView
 * wires a tap, which tells the weak delegate and then hides the entry. It also wires a pan, which
 * moves the window with the finger and on release animates it to a side edge or back inside the
 * screen. Showing and hiding pass through setHidden, which also starts or stops the picture, so it
 * plays only while visible. Every gesture and animation block holds the entry weakly, so a
 * released entry ignores them.
 */
#include "app/shell/OVAudioEnterView.h"

#include <algorithm>

#include "app/shell/AppDelegate.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/gfx/Image.h"

namespace {

// From the right edge and from the bottom of the portrait screen.
constexpr double kHomeRight = 72;
// homeFrame on a 375×667 portrait screen gives x 303 and y 525; a 667×375 landscape screen gives
// the same spot.
constexpr double kHomeBottom = 142;

// The animated picture, read once from the resources; drawn for three pixels a point and
// shown at 56 points on every screen.
std::shared_ptr<ui::Image> enterPicture()
{
    // A function-local static, loaded on the first call and shared by every button; scale 3 makes
    // the point size a third of the pixel size.
    static const std::shared_ptr<ui::Image> picture =
        ui::Image::fromFile(ui::Image::resourceRoot() + "/images/audio_enter.gif", 3);
    return picture;
}

} // namespace

// ---- The button ----

std::shared_ptr<OVAudioView> OVAudioView::initOVAuidoView()
{
    return std::make_shared<OVAudioView>();
}

OVAudioView::OVAudioView()
    : ui::View(ui::Rect(0, 0, kSide, kSide))
{
    setBackgroundColor(ui::Color::clear());
    auto background = enterBgView();
    addSubview(background);
    // The 104-point background centred on a 56-point view overhangs each edge by 24 points.
    background->setCenter(ui::Point(kSide / 2, kSide / 2));
}

std::shared_ptr<ui::ImageView> OVAudioView::enterBgView()
{
    if (!m_enterBgView) {
        m_enterBgView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kBackgroundSide, kBackgroundSide));
        m_enterBgView->setImage(ui::Image::named("audio_enterbg"));
        // Touches on the overhanging picture are allowed through to the gestures on the button.
        m_enterBgView->setUserInteractionEnabled(true);
    }
    return m_enterBgView;
}

void OVAudioView::startAnimation()
{
    // The old picture is removed first, so the button never holds two animated views.
    if (m_animationView) {
        m_animationView->removeFromSuperview();
        m_animationView.reset();
    }
    m_animationView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kSide, kSide));
    m_animationView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_animationView->setImage(enterPicture());
    // When the entry is not playing, the new picture stays stopped on its first frame until
    // setPlaying(true).
    if (!m_playing)
        m_animationView->stopAnimating();
    addSubview(m_animationView);
    const ui::Rect b = bounds();
    m_animationView->setCenter(ui::Point(b.midX(), b.midY()));
}

void OVAudioView::setPlaying(bool playing)
{
    m_playing = playing;
    // Before startAnimation has run, only the flag is kept; startAnimation reads it later.
    if (!m_animationView)
        return;
    if (playing)
        m_animationView->startAnimating();
    else
        m_animationView->stopAnimating();
}

void OVAudioView::layoutSubviews()
{
    // Recentres both pictures after any size change, keeping the background's overhang even.
    ui::View::layoutSubviews();
    const ui::Point middle(bounds().midX(), bounds().midY());
    if (m_enterBgView)
        m_enterBgView->setCenter(middle);
    if (m_animationView)
        m_animationView->setCenter(middle);
}

// ---- The entry ----

ui::Rect OVAudioEnterView::homeFrame()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    const double h = screen.height();
    const double x = (h > w ? w : h) - kHomeRight;
    const double y = (h > w ? h : w) - kHomeBottom;
    return ui::Rect(x, y, kSide, kSide);
}

std::shared_ptr<OVAudioEnterView> OVAudioEnterView::initOVAudioEnterView()
{
    // The gestures go on the button view, not the window. Their handlers capture the entry weakly,
    // so they do not keep it alive.
    auto entry = std::make_shared<OVAudioEnterView>();
    auto weak = std::weak_ptr<OVAudioEnterView>(entry);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->showAudioPlayer();
    });
    entry->m_audioView->addGestureRecognizer(tap);
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->changePostion(recognizer);
    });
    entry->m_audioView->addGestureRecognizer(pan);
    return entry;
}

OVAudioEnterView::OVAudioEnterView()
    : ui::Window(homeFrame())
{
    // A window made here is not on the screen until it is shown.
    ui::View::setHidden(true);
    // Drawn at the normal level.
    setWindowLevel(ui::WindowLevelNormal);
    setBackgroundColor(ui::Color::clear());
    // The main window draws the status bar; this small one must not draw its own.
    setStatusBarHidden(true);
    m_audioView = OVAudioView::initOVAuidoView();
    m_audioView->setFrame(bounds());
    addSubview(m_audioView);
}

void OVAudioEnterView::setHidden(bool hidden)
{
    // The window changes first, then the picture starts or stops to match.
    ui::Window::setHidden(hidden);
    if (m_audioView)
        m_audioView->setPlaying(!hidden);
}

void OVAudioEnterView::showAudioEnter()
{
    // When the entry is already visible, only the picture restarts; the position is kept.
    if (!isHidden()) {
        m_audioView->startAnimation();
        return;
    }
    // When the entry is hidden, it moves home at alpha 0, then shows and fades to 1 over
    // kShowSeconds.
    setFrame(homeFrame());
    setAlpha(0);
    // shared_from_this returns the base type, and the static cast recovers the entry for the weak
    // capture.
    std::weak_ptr<OVAudioEnterView> weak = std::static_pointer_cast<OVAudioEnterView>(shared_from_this());
    ui::View::animate(kShowSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->setHidden(false);
            self->setAlpha(1);
        }
    });
}

void OVAudioEnterView::hiddenAnimation()
{
    std::weak_ptr<OVAudioEnterView> weak = std::static_pointer_cast<OVAudioEnterView>(shared_from_this());
    ui::View::animate(kShowSeconds, [weak] {
        if (auto self = weak.lock())
            self->setHidden(true);
    });
}

void OVAudioEnterView::hiddenAudioEnter()
{
    // An entry that is already hidden is left alone, so no second animation starts.
    if (isHidden())
        return;
    // The application delegate answers whether the selected tab shows its root screen
    // while audio plays.
    if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()); app && app->keepsAudioEntry())
        return;
    hiddenAnimation();
}

void OVAudioEnterView::showAudioPlayer()
{
    // With no delegate, the tap does nothing and the entry stays.
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    delegate->tapAudioEnterViewEnterPlayerVC();
    // Hiding after the tap still respects keepsAudioEntry.
    hiddenAudioEnter();
}

void OVAudioEnterView::changePostion(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return;
    const auto state = pan->state();
    // The finger's move since the last callback, measured on the screen.
    ui::Point move(0, 0);
    // Began takes the recognizer's translation since touch-down. Later calls use the change
    // between screen positions: from (200,300) to (210,295) gives a move of (10,−5).
    if (state == ui::GestureRecognizerState::Began) {
        move = pan->translationInView(this);
    } else if (pan->numberOfTouches() > 0) {
        const ui::Point finger = convertPointToScreen(pan->locationInView(nullptr));
        move = ui::Point(finger.x - m_lastFinger.x, finger.y - m_lastFinger.y);
    }
    // With no touches left, as on release, m_lastFinger keeps its last value.
    if (pan->numberOfTouches() > 0)
        m_lastFinger = convertPointToScreen(pan->locationInView(nullptr));

    const ui::Rect screen = ui::Screen::main().bounds();
    const double width = screen.width();
    const double height = screen.height();
    ui::Rect frame = this->frame();
    double x = frame.x();
    double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    // Once the entry crosses an edge it stops following the finger along that axis.
    if (x >= 0 && x + w <= width)
        x += move.x;
    if (y >= 0 && y + h <= height)
        y += move.y;
    setFrame(ui::Rect(x, y, w, h));
    // Keeps the translation read at the next Began from growing across calls.
    pan->setTranslation(ui::Point(0, 0), this);
    // Only Began and Changed return here; every other state, such as ended or cancelled, settles
    // the entry.
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed)
        return;

    // Released: pulled back inside the screen, or snapped to the nearer side.
    bool pulledBack = false;
    if (x < 0) {
        x = 0;
        pulledBack = true;
    } else if (x + w > width) {
        x = width - w;
        pulledBack = true;
    }
    ui::Rect settled;
    // Vertical overflow clamps y and keeps x as pulled back, with no side snap. Otherwise a
    // 56-wide entry at x 100 on a 375 screen has its centre at 128, which is under 187.5, so it
    // snaps to 0; at x 250 it snaps to 319.
    if (y < 0)
        settled = ui::Rect(x, 0, w, h);
    else if (y + h > height)
        settled = ui::Rect(x, height - h, w, h);
    else if (pulledBack)
        settled = ui::Rect(x, y, w, h);
    else
        settled = ui::Rect(x + w / 2 < width / 2 ? 0 : width - w, y, w, h);
    std::weak_ptr<OVAudioEnterView> weak = std::static_pointer_cast<OVAudioEnterView>(shared_from_this());
    // settled is captured by value, so the animation uses the frame computed here.
    ui::View::animate(kSettleSeconds, [weak, settled] {
        if (auto self = weak.lock())
            self->setFrame(settled);
    });
}
