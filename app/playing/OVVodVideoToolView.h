#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The bar at the foot of the detail page: the wide "我来说两句..." comment entry, then the
// download, favourite and share buttons. The owner adds the actions and sets the download
// and favourite buttons' selected states.
class OVVodVideoToolView : public ui::View {
public:
    static constexpr const char* kCommentTitle = "我来说两句...";

    explicit OVVodVideoToolView(const ui::Rect& frame = ui::Rect());
    ~OVVodVideoToolView() override;

    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<ui::Button> downLoadButton;
    std::shared_ptr<ui::Button> collectButton;
    std::shared_ptr<ui::Button> shareButton;
};
