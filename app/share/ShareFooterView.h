#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Button;
}

// The cancel bar over the bottom of the panel's grid: a "取消" button with a thin line
// along its top. The panel attaches its own close action to the button.
class ShareFooterView : public ui::CollectionReusableView {
public:
    ShareFooterView();
    explicit ShareFooterView(const ui::Rect& frame);

    static std::string identifier() { return "ShareFooterView"; }

    void setIsFullScreen(bool fullScreen);
    void updateConstraints() override;

    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::View> lineView;
    bool isFullScreen = false;
};
