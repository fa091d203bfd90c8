#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Window;

// Text input traits (values as on the phone).
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
};
enum class KeyboardAppearance { Default = 0, Dark = 1, Light = 2 };
enum class ReturnKeyType { Default = 0, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class AutocapitalizationType { None = 0, Words, Sentences, AllCharacters };
enum class AutocorrectionType { Default = 0, No, Yes };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    AutocorrectionType autocorrectionType = AutocorrectionType::Default;
};

// Pads without a return key: a newline typed into them is dropped.
bool keyboardHasReturnKey(KeyboardType type);

// Keyboard notifications and their userInfo keys (names as the phone's, so the app's
// observers and its own posts of the will-hide notice match).
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The simulated on-screen keyboard. A text input that becomes first responder brings it
// up, one that resigns takes it down (a move from one input to another keeps it up and
// only tells of the new input). Each move posts the will-show / will-hide and
// will-change-frame notices at once and the did- notices after the animation, with the
// frames (screen coordinates), the duration and the curve. It is drawn in a window of
// its own above the app's windows. Each input that begins gets the letters layer, unshifted.
class Keyboard {
public:
    static Keyboard& shared();

    bool isVisible() const { return m_visible; }
    // Where it is (or was last) on screen; empty before it first showed.
    Rect frame() const { return m_frame; }
    double height() const;
    const TextInputTraits& traits() const { return m_traits; }

    // Called by text inputs when they become and stop being first responder.
    void inputDidBegin(const TextInputTraits& traits);
    void inputDidEnd();
    // Between these, an input that ends does not take the keyboard down (focus moves).
    void beginFocusChange();
    void endFocusChange();

    // Test hooks: show or hide as an input would, or change the height (the suggestion
    // bar coming and going), posting the notices.
    void show(const TextInputTraits& traits = {});
    void hide();
    void setHeight(double height);
    // Back to the platform's height for the screen and orientation.
    void resetHeight();
    // The interface turned: a shown keyboard takes the new width and height.
    void interfaceDidRotate();

    // Readers of the notices' userInfo.
    static Rect frameBegin(const base::Notification& n);
    static Rect frameEnd(const base::Notification& n);
    static double animationDuration(const base::Notification& n);
    static int animationCurve(const base::Notification& n);

    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    // Where the key with the label ("Q", "⌫", "空格", the return key's title…) is on screen
    // now; none while the keyboard is down or shows no such key.
    std::optional<Rect> keyFrame(const std::string& label) const;

    // The window the keyboard is drawn in (made on first show).
    std::shared_ptr<Window> window() const { return m_window; }
    static constexpr double kWindowLevel = 10;

    // Hidden, default height, no window, nothing pending (between tests).
    void reset();

private:
    Keyboard() = default;
    void move(bool visible, const char* will, const char* did);
    Rect onScreenFrame() const;
    Rect offScreenFrame() const;
    void updateWindow();

    bool m_visible = false;
    bool m_inputActive = false;
    int m_focusChange = 0;
    Rect m_frame;
    double m_customHeight = 0;
    TextInputTraits m_traits;
    std::shared_ptr<Window> m_window;
    uint64_t m_didTimer = 0;
    uint64_t m_generation = 0;
};

} // namespace ui
