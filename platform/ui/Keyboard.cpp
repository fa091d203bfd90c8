/*
 * Provides an on-screen keyboard drawn in its own window. The Keyboard singleton keeps visibility,
 * frame, traits and a focus-change count, and announces each show, hide or resize through will/did
 * notifications that carry the begin and end frames. move posts the will notifications at once and
 * the did notifications after the animation duration; a generation counter makes sure only the
 * latest move's timer posts. KeyboardView lays out keys from the traits and its shift and digit
 * state, and turns taps into text editing on the first responder.
 */
#include "platform/ui/Keyboard.h"
#include "platform/base/Json.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Stores a rect under the four keys that readRect reads back; a missing entry reads as an empty
// Rect.
base::Value rectValue(const Rect& r)
{
    return base::Value{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

Rect readRect(const base::Value& info, const char* key)
{
    const base::Value* v = base::getObject(info, key);
    if (!v)
        return {};
    return Rect(base::getDouble(*v, "x"), base::getDouble(*v, "y"), base::getDouble(*v, "width"),
                base::getDouble(*v, "height"));
}

// Google, Yahoo and Search share one title, and every type not listed, Default included, falls to
// the last one.
const char* returnKeyTitle(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Go: return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search: return "搜索";
    case ReturnKeyType::Join: return "加入";
    case ReturnKeyType::Next: return "下一项";
    case ReturnKeyType::Route: return "路线";
    case ReturnKeyType::Send: return "发送";
    case ReturnKeyType::Done: return "完成";
    case ReturnKeyType::EmergencyCall: return "紧急呼叫";
    default: return "换行";
    }
}

// These three types get the 4 by 3 grid, which has no return key.
bool isPad(KeyboardType t)
{
    return t == KeyboardType::NumberPad || t == KeyboardType::PhonePad || t == KeyboardType::DecimalPad;
}

// What a key does when tapped.
enum class KeyAction { Text, Delete, Return, Shift, Layer, None };

struct Key {
    Rect frame;
    std::string label;
    KeyAction action = KeyAction::None;
    // What a text key types.
    std::string text;
    // Special keys take the darker fill in draw.
    bool special = false;
};

// Draws the keys and types with them: a tap on a letter, digit, space, delete or return
// key acts on the first responder as the host's keyboard does. The shift key makes the
// next letter a capital; "123" and "ABC" switch between the letters and the digits.
class KeyboardView : public View {
public:
    TextInputTraits traits;
    // Both are reset by Keyboard::inputDidBegin at the start of each input.
    bool shifted = false;
    bool digits = false;

    // Rebuilt from the bounds and state on every call, so draw, keyAt and keyFrame always agree on
    // where each key is.
    std::vector<Key> layout() const
    {
        std::vector<Key> keys;
        Rect b = bounds();
        if (isPad(traits.keyboardType)) {
            const char* labels[4][3] = {{"1", "2", "3"},
                                        {"4", "5", "6"},
                                        {"7", "8", "9"},
                                        {traits.keyboardType == KeyboardType::DecimalPad ? "." : "", "0", "⌫"}};
            // Each grid cell is inset by 3 points: 300 by 200 bounds give 100 by 50 cells, and the
            // first key is at (3, 3, 94, 44).
            double kw = b.width() / 3, kh = b.height() / 4;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 3; ++c) {
                    // Only the bottom row's outer cells are special; an empty label makes the
                    // non-decimal pad's blank cell do nothing.
                    Key k{Rect(c * kw + 3, r * kh + 3, kw - 6, kh - 6), labels[r][c], KeyAction::Text, labels[r][c],
                          !(r < 3 || c == 1)};
                    if (k.label == "⌫")
                        k.action = KeyAction::Delete;
                    else if (k.label.empty())
                        k.action = KeyAction::None;
                    keys.push_back(k);
                }
            }
            return keys;
        }
        static const std::vector<std::string> letters[3] = {{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
                                                            {"A", "S", "D", "F", "G", "H", "J", "K", "L"},
                                                            {"Z", "X", "C", "V", "B", "N", "M"}};
        static const std::vector<std::string> others[3] = {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                                                           {"-", "/", ":", ";", "(", ")", "@", "&", "\""},
                                                           {".", ",", "?", "!", "'", "#", "%"}};
        const auto& rows = digits ? others : letters;
        // Five 10-point vertical gaps surround four rows: a height of 216 gives rows of (216 - 50)
        // / 4 = 41.5. A width of 320 gives keys (320 - 66) / 10 = 25.4 wide.
        double gap = 6, kh = (b.height() - 5 * 10) / 4;
        double kw = (b.width() - gap * 11) / 10;
        for (int r = 0; r < 3; ++r) {
            // Each row is centred, so the 7-key third row starts further in than the 10-key first.
            double rowWidth = double(rows[r].size()) * kw + double(rows[r].size() - 1) * gap;
            double x = (b.width() - rowWidth) / 2, y = 10 + r * (kh + 10);
            for (const auto& label : rows[r]) {
                std::string typed = label;
                // Unshifted letters type lowercase by shifting from 'A' to 'a'; this runs only on
                // the letter layer, whose labels are uppercase ASCII. The label stays uppercase.
                if (!digits && !shifted)
                    typed = std::string(1, char(label[0] - 'A' + 'a'));
                keys.push_back(Key{Rect(x, y, kw, kh), label, KeyAction::Text, typed, false});
                x += kw + gap;
            }
        }
        double y3 = 10 + 2 * (kh + 10);
        // Shift and delete sit at the ends of the third row, and shift exists only on the letter
        // layer.
        if (!digits)
            keys.push_back(Key{Rect(gap / 2 + 2, y3, kw * 1.3, kh), "⇧", KeyAction::Shift, "", true});
        keys.push_back(
            Key{Rect(b.width() - gap / 2 - 2 - kw * 1.3, y3, kw * 1.3, kh), "⌫", KeyAction::Delete, "", true});
        double y4 = 10 + 3 * (kh + 10);
        double side = kw * 2.4;
        keys.push_back(Key{Rect(gap / 2 + 2, y4, side, kh), digits ? "ABC" : "123", KeyAction::Layer, "", true});
        // The return key is special only for the Default type; other types are filled blue in
        // draw.
        keys.push_back(Key{Rect(b.width() - gap / 2 - 2 - side, y4, side, kh), returnKeyTitle(traits.returnKeyType),
                           KeyAction::Return, "", traits.returnKeyType == ReturnKeyType::Default});
        // Space fills the width between the layer key and the return key.
        keys.push_back(Key{Rect(gap / 2 + 2 + side + gap, y4, b.width() - 2 * (side + gap + gap / 2 + 2), kh), "空格",
                           KeyAction::Text, " ", false});
        return keys;
    }

    void draw(GraphicsContext& ctx, const Rect&) override
    {
        bool dark = traits.keyboardAppearance == KeyboardAppearance::Dark;
        Rect b = bounds();
        ctx.fillRect(b, dark ? Color::rgba255(43, 43, 43) : Color::rgba255(209, 213, 219));
        Color key = dark ? Color::rgba255(90, 90, 90) : Color::white();
        Color special = dark ? Color::rgba255(60, 60, 60) : Color::rgba255(172, 179, 188);
        Color text = dark ? Color::white() : Color::black();
        Font font = Font::system(isPad(traits.keyboardType) ? 24 : 20);
        Font small = Font::system(15);
        for (const Key& k : layout()) {
            const Rect& r = k.frame;
            Color fill = k.special ? special : key;
            if (k.action == KeyAction::Return && traits.returnKeyType != ReturnKeyType::Default)
                fill = Color::rgb(0x007aff);
            // A shifted shift key takes the plain key colour to show it is on.
            if (k.action == KeyAction::Shift && shifted)
                fill = key;
            ctx.fillRoundedRect(r, 5, fill);
            if (k.label == "⌫") {
                // the delete key's arrow, drawn (the fonts have no glyph for it)
                double cx = r.midX(), cy = r.midY();
                Path p;
                p.moveTo({cx - 11, cy});
                p.lineTo({cx - 5, cy - 7});
                p.lineTo({cx + 10, cy - 7});
                p.lineTo({cx + 10, cy + 7});
                p.lineTo({cx - 5, cy + 7});
                p.close();
                ctx.strokePath(p, text, 1.5, true);
                ctx.drawLine({cx - 1, cy - 3}, {cx + 5, cy + 3}, text, 1.5);
                ctx.drawLine({cx + 5, cy - 3}, {cx - 1, cy + 3}, text, 1.5);
                continue;
            }
            // Typing keys other than space use the large font; space, layer and return use the
            // small one except on the pads.
            const bool plainKey = k.action == KeyAction::Text && k.text != " ";
            const Font& f = plainKey || isPad(traits.keyboardType) ? font : small;
            double lh = f.lineHeight();
            ctx.drawText(k.label, f, text, Rect(r.x(), r.midY() - lh / 2, r.width(), lh + 2), TextAlignment::Center, 1);
        }
    }

    // The key under a point of the view, if any.
    std::optional<Key> keyAt(Point p) const
    {
        for (const Key& k : layout())
            if (k.frame.contains(p))
                return k;
        return std::nullopt;
    }

    // Acts on release, using only the first touch; a release between keys does nothing.
    void touchesEnded(const TouchSet& touches, const Event&) override
    {
        if (touches.empty())
            return;
        auto key = keyAt(touches.front()->locationInView(this));
        if (!key)
            return;
        auto input = Responder::currentFirstResponder();
        switch (key->action) {
        case KeyAction::Text:
            if (input)
                input->insertText(key->text);
            // Shift lasts for one typed key, and it clears even when there is no first responder.
            if (shifted) {
                shifted = false;
                setNeedsDisplay();
            }
            break;
        case KeyAction::Delete:
            if (input)
                input->deleteBackward();
            break;
        case KeyAction::Return:
            if (input)
                input->insertNewline();
            break;
        case KeyAction::Shift:
            shifted = !shifted;
            setNeedsDisplay();
            break;
        case KeyAction::Layer:
            // Switching layers always clears shift.
            digits = !digits;
            shifted = false;
            setNeedsDisplay();
            break;
        case KeyAction::None: break;
        }
    }
};

} // namespace

bool keyboardHasReturnKey(KeyboardType type)
{
    return !isPad(type);
}

// Built on first use.
Keyboard& Keyboard::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static Keyboard* keyboard = new Keyboard();
    return *keyboard;
}

// A custom height above 0 wins. Otherwise landscape gives 162, and portrait gives 226 on screens
// at least 414 wide and 216 below that.
double Keyboard::height() const
{
    if (m_customHeight > 0)
        return m_customHeight;
    if (isLandscape(Orientation::shared().statusBarOrientation()))
        return 162;
    return Screen::main().bounds().width() >= 414 ? 226 : 216;
}

Rect Keyboard::onScreenFrame() const
{
    Rect b = Screen::main().bounds();
    double h = height();
    return Rect(0, b.height() - h, b.width(), h);
}

// Just below the screen's bottom edge, at the same height, so the begin and end frames differ only
// in y.
Rect Keyboard::offScreenFrame() const
{
    Rect b = Screen::main().bounds();
    return Rect(0, b.height(), b.width(), height());
}

void Keyboard::move(bool visible, const char* will, const char* did)
{
    // The begin frame is where the keyboard is now, or off-screen when it is hidden. frameChanges
    // is false when nothing moves, for example a show while already up at the same height.
    Rect begin = m_visible ? m_frame : offScreenFrame();
    Rect end = visible ? onScreenFrame() : offScreenFrame();
    bool frameChanges = begin != end;
    m_visible = visible;
    m_frame = end;
    base::Value info{{kKeyboardFrameBeginUserInfoKey, rectValue(begin)},
                     {kKeyboardFrameEndUserInfoKey, rectValue(end)},
                     {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                     {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
    // Showing puts the window up before the will notifications; hiding removes it only when the
    // delayed timer fires.
    if (visible)
        updateWindow();
    auto& center = base::NotificationCenter::defaultCenter();
    if (will)
        center.post(will, nullptr, info);
    if (frameChanges)
        center.post(kKeyboardWillChangeFrameNotification, nullptr, info);

    // Cancelling the earlier timer and bumping the generation leave only this move to post did
    // notifications. The generation check also catches a timer that reset has superseded.
    if (m_didTimer)
        base::RunLoop::main().cancel(m_didTimer);
    uint64_t generation = ++m_generation;
    std::string didName = did ? did : "";
    m_didTimer = base::RunLoop::main().schedule(kAnimationDuration, [this, generation, didName, info, frameChanges] {
        if (generation != m_generation)
            return;
        m_didTimer = 0;
        // Reads visibility when the timer fires, so a hide that was superseded by a show leaves
        // the window up.
        if (!m_visible)
            updateWindow();
        auto& c = base::NotificationCenter::defaultCenter();
        if (!didName.empty())
            c.post(didName, nullptr, info);
        if (frameChanges)
            c.post(kKeyboardDidChangeFrameNotification, nullptr, info);
    });
}

// Converts a key's frame to screen coordinates by offsetting it by the keyboard's origin, which
// holds because updateWindow fits the view to the window's bounds. Returns nothing while hidden,
// or when no key has that label.
std::optional<Rect> Keyboard::keyFrame(const std::string& label) const
{
    if (!m_visible || !m_window)
        return std::nullopt;
    auto view = std::dynamic_pointer_cast<KeyboardView>(m_window->rootView());
    if (!view)
        return std::nullopt;
    for (const Key& k : view->layout())
        if (k.label == label)
            return k.frame.offsetBy(m_frame.x(), m_frame.y());
    return std::nullopt;
}

void Keyboard::updateWindow()
{
    // Hiding removes the window from the screen and hides it, but keeps it for the next show.
    if (!m_visible) {
        if (m_window) {
            Screen::main().removeWindow(m_window.get());
            m_window->View::setHidden(true);
        }
        return;
    }
    if (!m_window) {
        m_window = std::make_shared<Window>(onScreenFrame());
        m_window->setWindowLevel(kWindowLevel);
        m_window->setStatusBarHidden(true);
        auto view = std::make_shared<KeyboardView>();
        m_window->setRootView(view);
    }
    m_window->setFrame(m_frame);
    // Traits are copied on every show, so the layout and return title follow the latest input.
    if (auto view = std::dynamic_pointer_cast<KeyboardView>(m_window->rootView())) {
        view->traits = m_traits;
        view->setFrame(m_window->bounds());
        view->setNeedsDisplay();
    }
    m_window->View::setHidden(false);
    Screen::main().addWindow(m_window);
    m_window->markDirty();
}

void Keyboard::inputDidBegin(const TextInputTraits& traits)
{
    m_inputActive = true;
    m_traits = traits;
    // every input starts on the letters, unshifted, as the phone's keyboard does: the digits
    // chosen for one field are not what the next one is typed with
    if (auto view = m_window ? std::dynamic_pointer_cast<KeyboardView>(m_window->rootView()) : nullptr) {
        view->digits = false;
        view->shifted = false;
    }
    // a new input tells of itself even when the keyboard is already up
    move(true, kKeyboardWillShowNotification, kKeyboardDidShowNotification);
}

void Keyboard::inputDidEnd()
{
    m_inputActive = false;
    // During a focus change the hide is left to endFocusChange, which hides only if no input has
    // begun in the meantime.
    if (m_focusChange > 0 || !m_visible)
        return;
    move(false, kKeyboardWillHideNotification, kKeyboardDidHideNotification);
}

void Keyboard::beginFocusChange()
{
    ++m_focusChange;
}

void Keyboard::endFocusChange()
{
    // An unbalanced end never drives the count below 0.
    if (m_focusChange > 0)
        --m_focusChange;
    if (m_focusChange == 0 && !m_inputActive && m_visible)
        move(false, kKeyboardWillHideNotification, kKeyboardDidHideNotification);
}

void Keyboard::show(const TextInputTraits& traits)
{
    inputDidBegin(traits);
}

void Keyboard::hide()
{
    m_inputActive = false;
    if (m_visible)
        move(false, kKeyboardWillHideNotification, kKeyboardDidHideNotification);
}

// While visible, a new height is announced as a show from the old frame to the new one; 0 goes
// back to the computed height.
void Keyboard::setHeight(double h)
{
    if (h == m_customHeight)
        return;
    m_customHeight = h;
    if (m_visible)
        move(true, kKeyboardWillShowNotification, kKeyboardDidShowNotification);
}

void Keyboard::resetHeight()
{
    setHeight(0);
}

// Height depends on orientation, so a rotation re-announces the frame.
void Keyboard::interfaceDidRotate()
{
    if (m_visible)
        move(true, kKeyboardWillShowNotification, kKeyboardDidShowNotification);
}

// These read the keys that move writes into each notification's info.
Rect Keyboard::frameBegin(const base::Notification& n)
{
    return readRect(n.userInfo, kKeyboardFrameBeginUserInfoKey);
}

Rect Keyboard::frameEnd(const base::Notification& n)
{
    return readRect(n.userInfo, kKeyboardFrameEndUserInfoKey);
}

double Keyboard::animationDuration(const base::Notification& n)
{
    return base::getDouble(n.userInfo, kKeyboardAnimationDurationUserInfoKey);
}

int Keyboard::animationCurve(const base::Notification& n)
{
    return int(base::getInt(n.userInfo, kKeyboardAnimationCurveUserInfoKey));
}

// Returns to the starting state. Bumping the generation voids any did timer already queued, and
// the dropped window is rebuilt on the next show.
void Keyboard::reset()
{
    if (m_didTimer)
        base::RunLoop::main().cancel(m_didTimer);
    m_didTimer = 0;
    ++m_generation;
    if (m_window)
        Screen::main().removeWindow(m_window.get());
    m_window.reset();
    m_visible = false;
    m_inputActive = false;
    m_focusChange = 0;
    m_frame = {};
    m_customHeight = 0;
    m_traits = {};
}

} // namespace ui
