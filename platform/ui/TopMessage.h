#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gfx/Font.h"
#include "platform/ui/View.h"

namespace ui {

class Label;
class ViewController;

enum class TopMessageType { Message = 0, Warning = 1, Error = 2, Success = 3 };

struct TopMessageStyle {
    Color background;
    Color textColor;
    Font font = Font::system(14);
};

// The one-line banner at the top of the current screen: laid just below the navigation
// bar when the screen shows one, else on its window under the status bar. It slides in,
// stays a while and slides away; a tap takes it away at once. Messages shown while one is
// up wait their turn (the same text twice in a row is shown once). The screen is the one
// given, else the default controller, else the key window's root, followed to whatever it
// presents.
class TopMessage : public View {
public:
    TopMessage(std::string text, TopMessageType type);
    ~TopMessage() override;

    static void show(const std::string& text, TopMessageType type = TopMessageType::Message);
    // duration <= 0: the standard display time.
    static void showIn(const std::shared_ptr<ViewController>& controller, const std::string& text,
                       TopMessageType type = TopMessageType::Message, double duration = 0);
    static void setDefaultViewController(const std::shared_ptr<ViewController>& controller);
    static std::shared_ptr<ViewController> defaultViewController();

    static void setStyle(TopMessageType type, const TopMessageStyle& style);
    static TopMessageStyle style(TopMessageType type);

    // The banner up now (null when none) and how many wait.
    static std::shared_ptr<TopMessage> current();
    static size_t queuedCount();
    static void dismissCurrent(bool animated = true);
    // Nothing shown or waiting, default styles and no default controller (between tests).
    static void reset();

    const std::string& text() const { return m_text; }
    TopMessageType type() const { return m_type; }
    bool isBelowNavigationBar() const { return m_belowBar; }

    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    static constexpr double kDisplayDuration = 2.0;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kHeight = 44;

private:
    static void showNext();
    void dismiss(bool animated);

    std::string m_text;
    TopMessageType m_type;
    std::shared_ptr<Label> m_label;
    double m_topInset = 0;
    bool m_belowBar = false;
    bool m_dismissing = false;
    uint64_t m_timer = 0;
};

} // namespace ui
