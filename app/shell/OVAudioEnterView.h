#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
class GestureRecognizer;
}

// Told when the user taps the floating audio entry.
class OVAudioEnterViewDelegate {
public:
    virtual ~OVAudioEnterViewDelegate() = default;
    virtual void tapAudioEnterViewEnterPlayerVC() = 0;
};

// The entry's button: a round background picture larger than the button and centred on
// it, with the animated "now playing" picture over it.
class OVAudioView : public ui::View {
public:
    static std::shared_ptr<OVAudioView> initOVAuidoView();
    OVAudioView();

    // Made on first use: the background picture (104 points) and the animated picture
    // (56 points), both centred on the button.
    std::shared_ptr<ui::ImageView> enterBgView();
    std::shared_ptr<ui::ImageView> animationView() const { return m_animationView; }
    // Drops the animated picture and adds a new one, so it plays from its first frame.
    void startAnimation();
    // The picture moves only while the entry is on the screen (its timer would otherwise
    // run on behind a hidden window); still, it shows its first frame.
    void setPlaying(bool playing);

    void layoutSubviews() override;

    static constexpr double kSide = 56;
    static constexpr double kBackgroundSide = 104;

private:
    std::shared_ptr<ui::ImageView> m_enterBgView;
    std::shared_ptr<ui::ImageView> m_animationView;
    bool m_playing = false;
};

// The floating audio entry: a small window of its own over the main window while an
// audio programme plays in the background. A tap tells its delegate (which reopens the
// player); a drag moves it, and on release it settles at the nearer side edge, or is
// pulled back inside the screen where it crossed an edge.
class OVAudioEnterView : public ui::Window {
public:
    // A new entry at its home place, hidden.
    static std::shared_ptr<OVAudioEnterView> initOVAudioEnterView();
    OVAudioEnterView();

    void setAudioEnterDelegate(std::weak_ptr<OVAudioEnterViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::weak_ptr<OVAudioEnterViewDelegate> audioEnterDelegate() const { return m_delegate; }
    std::shared_ptr<OVAudioView> audioView() const { return m_audioView; }

    // Shows the entry at its home place; when it is already visible it stays where it is
    // and its picture starts again.
    void showAudioEnter();
    // Hides it, whatever its state.
    void hiddenAnimation();
    // Hides it unless the selected tab shows its root screen while audio plays.
    void hiddenAudioEnter();
    // Visible on the screen.
    bool isShowing() const { return !isHidden(); }
    // On the screen or off it; the picture plays only while on it.
    void setHidden(bool hidden) override;

    // The tap and the drag.
    void showAudioPlayer();
    void changePostion(ui::GestureRecognizer& recognizer);

    // The home place on the screen: the same spot of the portrait screen whatever the
    // orientation (from the shorter side for x and the longer side for y).
    static ui::Rect homeFrame();

    static constexpr double kSide = OVAudioView::kSide;
    static constexpr double kShowSeconds = 0.25;
    static constexpr double kSettleSeconds = 0.3;

private:
    std::shared_ptr<OVAudioView> m_audioView;
    std::weak_ptr<OVAudioEnterViewDelegate> m_delegate;
    // Where the finger was on the screen at the drag's last callback: the window moves
    // under it, so its own coordinates cannot measure the finger.
    ui::Point m_lastFinger;
};
