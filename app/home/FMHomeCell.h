#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class FMResourceInfo;
class OVChannelInfo;
class TZLabel;

// A programme row of the audio channel: a square picture with the duration over its
// lower right corner, beside it the title (up to two lines), and under the title the
// programme name and the listen count. Its sizes follow its texts: binding only asks for
// a constraint pass, which lays everything out once before the next layout.
class FMHomeCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_FM_audioCellIdentifier";

    FMHomeCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~FMHomeCell() override;

    // Binds a programme (nullptr: an empty one); the channel gives the grey title of a
    // programme already opened there; the flag hides the separator (the card's last row).
    void setContentWithModel(const std::shared_ptr<FMResourceInfo>& info,
                             const std::shared_ptr<OVChannelInfo>& menuInfo, bool hidenLine);
    void setContentWithOrgModel(const std::shared_ptr<FMResourceInfo>& info,
                                const std::shared_ptr<OVChannelInfo>& menuInfo);
    using ui::View::updateConstraints;
    void updateConstraints() override;

    // A design size on the 1242-pixel canvas, in whole points.
    static double s(double value);

    std::shared_ptr<TZLabel> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::ImageView> audioImageView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> playNumLabel;
    // Holds the time and count labels; they are placed by their own constraints.
    std::shared_ptr<ui::View> detialView;
    std::shared_ptr<FMResourceInfo> fmResourceInfo;
};
