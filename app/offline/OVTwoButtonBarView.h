#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// A bar of two buttons side by side, each half the screen wide and pinned to the bar's
// bottom, with a hairline along one edge and one between the buttons. The bars of the
// user's lists and of the downloads in progress are of this kind.
class OVTwoButtonBarView : public ui::View {
public:
    struct Style {
        ui::Color background;
        // The title font's size.
        double fontSize = 14;
        // The layout key of the buttons' height.
        const char* heightKey = "";
        // The long hairline runs along the top (else the bottom); the short one stands on
        // the other edge.
        bool hairlineOnTop = false;
    };

    OVTwoButtonBarView(const Style& style, const std::string& leftTitle, const std::string& rightTitle);
    ~OVTwoButtonBarView() override;

    // The buttons' taps run `left` and `right`.
    void onTaps(std::function<void()> left, std::function<void()> right);

    std::shared_ptr<ui::Button> leftButton() { return m_leftButton; }
    std::shared_ptr<ui::Button> rightButton() { return m_rightButton; }
    std::shared_ptr<ui::View> horlineView() { return m_horlineView; }
    std::shared_ptr<ui::View> verlineView() { return m_verlineView; }

private:
    std::shared_ptr<ui::Button> m_leftButton;
    std::shared_ptr<ui::Button> m_rightButton;
    std::shared_ptr<ui::View> m_horlineView;
    std::shared_ptr<ui::View> m_verlineView;
};
