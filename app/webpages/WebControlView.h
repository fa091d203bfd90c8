#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The browser's top bar: back on the left, then forward (hidden until the page has
// somewhere to go forward to), the title area in the middle and share on the right.
class WebControlView : public ui::View {
public:
    explicit WebControlView(const ui::Rect& frame);
    ~WebControlView() override;

    std::shared_ptr<ui::Button> goBackButton;
    // The forward button.
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> moreButton;
    // Holds the title view.
    std::shared_ptr<ui::View> centerBlank;

    bool showWebBack() const { return m_showWebBack; }
    // On: the forward button shows and takes touches, and the title area starts after it.
    // Off: the button greys and takes no touches, but stays where it is, as does the area.
    void setShowWebBack(bool show);

    static constexpr double kButtonSize = 38;
    static constexpr double kInset = 3;

private:
    bool m_showWebBack = false;
};
