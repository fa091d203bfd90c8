#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

class OVWeMediaInfo;

// The parts of one self-media account tile: round avatar, name, follower line and
// subscribe button, stacked in a holder that the tile fills. The grid cell and the
// editors' picks item are such tiles.
class OVSubAccountParts {
public:
    std::shared_ptr<ui::Button> subButton;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitle;

protected:
    OVSubAccountParts();
    ~OVSubAccountParts();

    // Makes the parts, adds them to the holder and places them in it.
    void buildAccountParts(ui::View& holder);
    // Shows the account; `noFollowersText` is what the hidden follower line holds when the
    // account has no followers worth a line.
    void fillAccountParts(const std::shared_ptr<OVWeMediaInfo>& object, const std::string& noFollowersText);
};
