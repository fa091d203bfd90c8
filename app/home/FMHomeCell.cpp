/*
 * Builds and lays out one audio programme row. The constructor creates the picture, title, name,
 * listen-count, duration and separator views once. setContentWithModel or setContentWithOrgModel
 * fills their texts and picture and then only marks the constraints as stale, so updateConstraints
 * measures each label's current text and sizes it from that. Sizes in updateConstraints come from
 * s(), the fonts set in the constructor and the screen's shorter side, so a font change in the
 * constructor also moves the layout.
 */
#include "app/home/FMHomeCell.h"

#include <algorithm>
#include <cfloat>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/TZLabel.h"
#include "app/model/FMResourceInfo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Value.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// The image name shown while a picture loads and when a programme has none.
constexpr const char* kPlaceholder = "home_pgc_default";

// The size the label's text takes in the label's own font within width by height; callers pass
// FLT_MAX for an unbounded side, to measure either one line or a wrapped block.
ui::Size measured(const ui::Label& label, double width, double height)
{
    return GeneralUtils::getTextSizeWithFont(label.font(), static_cast<float>(width), static_cast<float>(height),
                                             label.text());
}

} // namespace

double FMHomeCell::s(double value)
{
    // Scales through GeneralUtils::autoSaleUIWithValue with the flag set; the page's audio header
    // and footer heights use the same call, so a card's parts scale together.
    return GeneralUtils::autoSaleUIWithValue(value, 0, true);
}

FMHomeCell::FMHomeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    audioImageView = std::make_shared<ui::ImageView>();
    content->addSubview(audioImageView);

    titleLabel = createTitleLabel<TZLabel>(2, ui::Color::white());
    titleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    content->addSubview(titleLabel);

    // One font for the name, the duration and the count; updateConstraints reads its point size
    // back from each of these labels to set their heights.
    const ui::Font small = GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false);
    subTitleLabel = createGreyLabel();
    subTitleLabel->setBackgroundColor(ui::Color::white());
    subTitleLabel->setFont(small);
    content->addSubview(subTitleLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(221, 221, 221));
    content->addSubview(lineView);

    detialView = std::make_shared<ui::View>();
    detialView->setBackgroundColor(ui::Color::clear());
    content->addSubview(detialView);

    timeLabel = createLabel();
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    timeLabel->setFont(small);
    detialView->addSubview(timeLabel);

    playNumLabel = createGreyLabel();
    playNumLabel->setFont(small);
    detialView->addSubview(playNumLabel);

    // The first pass runs with empty texts; each binding asks for another.
    setNeedsUpdateConstraints();
}

FMHomeCell::~FMHomeCell() = default;

void FMHomeCell::updateConstraints()
{
    // Base pass first; remakeConstraints then replaces each view's earlier constraints, so the
    // pass after every rebinding never stacks conflicting sizes.
    ui::TableViewCell::updateConstraints();
    auto content = contentView();
    const double picture = s(270);
    const double gap = s(30);
    const double fs = subTitleLabel->font().pointSize();
    const double ft = timeLabel->font().pointSize();
    const double fc = playNumLabel->font().pointSize();

    audioImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(gap);
        make.top.equalTo(content).offset(s(51));
        make.width.equalTo(picture);
        make.height.equalTo(picture);
    });
    const auto& screen = base::DeviceProfile::current();
    // The title's room is the screen's shorter side less the picture and three gaps: left edge,
    // between picture and title, right edge. If s(270) is 81 and s(30) is 9 on a 375-point screen,
    // that is 375 − 81 − 27 = 267.
    const double room = std::min(screen.pointWidth, screen.pointHeight) - picture - 3 * gap;
    const ui::Size title = measured(*titleLabel, room, FLT_MAX);
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(audioImageView);
        make.left.equalTo(audioImageView->rightAnchor()).offset(gap);
        make.width.equalTo(title.width);
        // The title starts at the picture's top and the name ends at its bottom; capping at the
        // picture's height less a gap and the name's font size keeps at least that gap above the
        // name row, however long the title.
        make.height.equalTo(std::min(title.height, picture - gap - fs));
    });
    // One line of duration text plus a little padding, over the picture's lower right corner; its
    // height is the font size plus 2.
    const double timeWidth = measured(*timeLabel, FLT_MAX, ft).width + (isLarge() ? 4 : 2);
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(audioImageView);
        make.right.equalTo(audioImageView);
        make.width.equalTo(timeWidth);
        make.height.equalTo(ft + 2);
    });
    const ui::Size name = measured(*subTitleLabel, FLT_MAX, fs);
    subTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel);
        make.bottom.equalTo(audioImageView);
        // Long names stop at s(426) so the count, placed s(18) after the name, stays on the row.
        make.width.equalTo(std::min(name.width, s(426)));
        make.height.equalTo(name.height);
    });
    const ui::Size count = measured(*playNumLabel, FLT_MAX, fc);
    playNumLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(subTitleLabel->rightAnchor()).offset(s(18));
        make.bottom.equalTo(audioImageView);
        make.width.equalTo(count.width);
        make.height.equalTo(count.height);
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        // Pinned to the cell's own bottom rather than the content view, with one gap of inset on
        // either side.
        make.bottom.equalTo(*this);
        make.left.equalTo(content).offset(gap);
        make.right.equalTo(content).offset(-gap);
        make.height.equalTo(isLarge() ? 0.3 : 0.5);
    });
}

void FMHomeCell::setContentWithModel(const std::shared_ptr<FMResourceInfo>& info,
                                     const std::shared_ptr<OVChannelInfo>& menuInfo, bool hidenLine)
{
    lineView->setHidden(hidenLine);
    setContentWithOrgModel(info, menuInfo);
}

void FMHomeCell::setContentWithOrgModel(const std::shared_ptr<FMResourceInfo>& info,
                                        const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    // A null info is stored too: every field then falls back to an empty text, the plain title
    // colour, 00:00 and the placeholder picture.
    fmResourceInfo = info;
    const std::string sourceId = info ? info->source_id() : std::string();
    // greyRuleColor picks the title colour from the source id and the channel, so the colour is
    // set again on every binding of a reused cell.
    titleLabel->setTextColor(info ? greyRuleColor(sourceId, menuInfo) : titleColor());
    titleLabel->setText(info ? info->title() : std::string());
    subTitleLabel->setText(info ? info->programName() : std::string());

    const std::string listens = info ? info->listenNumShow() : std::string();
    // An empty count hides the label and leaves its old text; updateConstraints still measures
    // that hidden text.
    playNumLabel->setHidden(listens.empty());
    if (!listens.empty())
        playNumLabel->setText(countText(listens, "次播放"));

    const std::string duration = info ? info->duration() : std::string();
    // The duration string is read as whole seconds by base::intValue, then formatted by
    // GeneralUtils.
    timeLabel->setText(duration.empty()
                           ? std::string("00:00")
                           : GeneralUtils::timelength(GeneralUtils::getTimeWithSeconds(base::intValue(duration))));

    const std::string picture = info ? info->img370_370() : std::string();
    if (picture.empty())
        showPlaceholder(*audioImageView, kPlaceholder);
    else
        loadPicture(*audioImageView, picture, kPlaceholder);
    // Every text set above changes the labels' measured sizes, so the layout is redone on the next
    // pass.
    setNeedsUpdateConstraints();
}
