/*
 * A table cell showing an audio column: a logo, the name, up to four caption lines (host, source,
 * year, tags), a hairline and an introduction. The constructor builds and adds every view once.
 * setFMColumnInfo fills the texts, hides lines that have no value and asks for new constraints.
 * updateConstraints then stacks each shown line under the previous one and sizes the introduction
 * to its text.
 */
#include "app/audio/ColumnInfoCell.h"

#include <algorithm>

#include "app/audio/AudioSizes.h"
#include "app/model/FMColumnInfo.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Strings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace {

double infoDetailFontSize()
{
    return ViewScreenSizes::pick(16, 14, 14);
}

double infoNameFontSize()
{
    return ViewScreenSizes::pick(18, 17, 16);
}

std::shared_ptr<ui::Label> infoDetailLabel(int lines)
{
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setFont(ui::Font::system(infoDetailFontSize()));
    label->setTextColor(ui::Color::rgba255(153, 153, 153));
    label->setNumberOfLines(lines);
    return label;
}

} // namespace

ColumnInfoCell::ColumnInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    auto content = contentView();
    content->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    // The name label starts from the shared detail style, then takes a darker colour and a medium
    // font.
    columnNameLabel = infoDetailLabel(1);
    columnNameLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
    columnNameLabel->setFont(ui::Font::systemMedium(infoNameFontSize()));
    vjNameLabel = infoDetailLabel(2);
    channelLabel = infoDetailLabel(1);
    dateLabel = infoDetailLabel(1);
    typeLabel = infoDetailLabel(1);
    StyIeLines = std::make_shared<ui::ImageView>();
    StyIeLines->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    introLabel = infoDetailLabel(0);
    logoImageView = std::make_shared<ui::ImageView>();
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(columnNameLabel), std::static_pointer_cast<ui::View>(vjNameLabel),
          std::static_pointer_cast<ui::View>(channelLabel), std::static_pointer_cast<ui::View>(dateLabel),
          std::static_pointer_cast<ui::View>(typeLabel), StyIeLines, std::static_pointer_cast<ui::View>(introLabel),
          std::static_pointer_cast<ui::View>(logoImageView)})
        content->addSubview(view);
    // All layout is made in updateConstraints; requesting it here gives the views constraints
    // before any info is set.
    setNeedsUpdateConstraints();
}

ColumnInfoCell::~ColumnInfoCell() = default;

std::optional<std::string> ColumnInfoCell::yearOf(const std::string& createTime)
{
    // Fewer than ten characters gives no year. For example, "123456789" gives none, and so does
    // "12a4567890" through the check below.
    if (createTime.size() <= 9)
        return std::nullopt;
    // A text that is not a number would read as 0: no date rather than 1970.
    if (!std::all_of(createTime.begin(), createTime.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The first four characters of the "yyyy.MM.dd" text are the year.
    return base::formatDate(base::doubleValue(createTime), "yyyy.MM.dd").substr(0, 4);
}

std::string ColumnInfoCell::introText(const std::string& details)
{
    // An empty text gives the placeholder introduction.
    return "介    绍: " + (details.empty() ? std::string("暂无介绍") : details);
}

void ColumnInfoCell::setFMColumnInfo(const std::shared_ptr<FMColumnInfo>& info)
{
    // text calls a getter, or yields "" when info is null. A null info therefore clears the cell:
    // the name is empty, every caption line is hidden and the introduction shows its placeholder.
    const auto text = [&](std::string (FMColumnInfo::*get)() const) { return info ? ((*info).*get)() : std::string(); };
    ui::ImageLoader::setImage(*logoImageView, text(&FMColumnInfo::img370_370), ui::Image::named("home_pgc_default"));
    columnNameLabel->setText(text(&FMColumnInfo::programName));
    const auto line = [](ui::Label& label, const std::string& caption, const std::optional<std::string>& value) {
        // A hidden line is skipped as an anchor when updateConstraints stacks the lines.
        label.setHidden(!value);
        if (value)
            label.setText(caption + *value);
    };
    const auto nonEmpty = [](const std::string& value) {
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    line(*vjNameLabel, "主持人: ", nonEmpty(text(&FMColumnInfo::compere)));
    line(*channelLabel, "来    源: ", nonEmpty(text(&FMColumnInfo::comfrom)));
    line(*dateLabel, "时    间: ", yearOf(text(&FMColumnInfo::createTime)));
    line(*typeLabel, "类    型: ", nonEmpty(text(&FMColumnInfo::tags)));
    introLabel->setText(introText(text(&FMColumnInfo::programDetails)));
    // The set of hidden lines may have changed, so the stacking is redone.
    setNeedsUpdateConstraints();
}

void ColumnInfoCell::updateConstraints()
{
    // The base implementation runs first, before this cell's constraints are remade.
    ui::TableViewCell::updateConstraints();
    using AudioSizes::m;
    auto content = contentView();
    // Label heights come from the fonts' point sizes instead of measured text.
    const double nameSize = columnNameLabel->font().pointSize();
    const double detailSize = vjNameLabel->font().pointSize();
    const double inset = m(66);
    logoImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content->topAnchor()).offset(inset);
        make.left.equalTo(content->leftAnchor()).offset(inset);
        make.width.equalTo(m(360));
        make.height.equalTo(m(360));
    });
    columnNameLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(logoImageView->topAnchor());
        make.left.equalTo(logoImageView->rightAnchor()).offset(inset);
        make.right.equalTo(content->rightAnchor()).offset(-inset);
        make.height.equalTo(nameSize);
    });
    // Each detail line hangs under the lowest line shown above it.
    std::shared_ptr<ui::View> above = columnNameLabel;
    const std::pair<std::shared_ptr<ui::Label>, double> lines[] = {
        {vjNameLabel, nameSize}, {channelLabel, detailSize}, {dateLabel, detailSize}, {typeLabel, detailSize}};
    // Example: with the host line hidden and the source line shown, the source line sits m(24)
    // below the name. The hidden host label still gets constraints, but it never becomes `above`.
    for (const auto& [label, height] : lines) {
        label->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.top.equalTo(above->bottomAnchor()).offset(m(24));
            make.left.equalTo(logoImageView->rightAnchor()).offset(inset);
            make.right.equalTo(content->rightAnchor()).offset(-inset);
            make.height.equalTo(height);
        });
        if (!label->isHidden())
            above = label;
    }
    StyIeLines->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The hairline is placed from the logo's bottom, whatever number of caption lines is
        // shown.
        make.top.equalTo(logoImageView->bottomAnchor()).offset(inset);
        make.left.equalTo(logoImageView->leftAnchor());
        make.right.equalTo(content->rightAnchor()).offset(-inset);
        make.height.equalTo(AudioSizes::hairline());
    });
    // The width comes from the screen's portrait width minus two insets, not from the cell. The
    // 1e7 height bound lets the whole text be measured.
    const double introWidth = AudioSizes::screenWidth() - 2 * inset;
    const double introHeight =
        GeneralUtils::getTextSizeWithFont(introLabel->font(), static_cast<float>(introWidth), 1e7f, introLabel->text())
            .height;
    introLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(StyIeLines->bottomAnchor()).offset(m(48));
        make.left.equalTo(content->leftAnchor()).offset(inset);
        make.right.equalTo(content->rightAnchor()).offset(-inset);
        // The introduction's height is fixed to the measured text height, so the cell's height
        // follows the introduction's length.
        make.height.equalTo(introHeight);
    });
}
