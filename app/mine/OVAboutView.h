#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The about screen's content: logo, "V" and the version, the holder line, the English
// notice and the "欢迎页" button, each centred.
class OVAboutView : public ui::View {
public:
    explicit OVAboutView(const ui::Rect& frame);

    std::shared_ptr<ui::ImageView> iConImageView;
    std::shared_ptr<ui::Label> pCurrentVersion;
    std::shared_ptr<ui::Label> versionLabel;
    std::shared_ptr<ui::Label> copyrightLabel;
    std::shared_ptr<ui::Button> welcomeButton;

    void updateNewConstraints();
};
