#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// Told when the user taps the floating audio entry.
class OVAudioEnterViewDelegate {
public:
    virtual ~OVAudioEnterViewDelegate() = default;
    virtual void tapAudioEnterViewEnterPlayerVC() = 0;
};

// The entry's turning disc.
class OVAudioEnterDisc : public ui::ImageView {
public:
    OVAudioEnterDisc();
    // One turn every 8 seconds, without end, from where it stands now.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;
};

// The floating audio entry: a round button with a turning disc, laid over the window
// above the tab bar while background audio plays; a tap tells its delegate, which
// reopens the audio's player screen.
class OVAudioEnterView : public ui::View {
public:
    static std::shared_ptr<OVAudioEnterView> initOVAudioEnterView();
    OVAudioEnterView();

    void setAudioEnterDelegate(std::weak_ptr<OVAudioEnterViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<OVAudioEnterDisc> audioView() const { return m_audioView; }

    // Shows the entry at its home place on the key window, fading in; when it is already
    // visible only its disc turns again.
    void showAudioEnter();
    // Fades the entry out and stops its disc.
    void hiddenAnimation();
    // Fades it out, unless audio plays and the visible tab shows its root screen.
    void hiddenAudioEnter();
    // Shown or on its way in.
    bool isShowing() const { return m_showing; }

    // Side of the entry and its distance from the right edge and the tab bar.
    static constexpr double kSide = 50;
    static constexpr double kMargin = 12;

private:
    void tapped();
    std::shared_ptr<OVAudioEnterDisc> m_audioView;
    std::weak_ptr<OVAudioEnterViewDelegate> m_delegate;
    bool m_showing = false;
};
