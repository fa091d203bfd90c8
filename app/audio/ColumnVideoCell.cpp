/*
 * Builds and fills one row of the audio list: the constructor lays out a one-line title over a
 * hairline, SetAudioInfo puts in an item's title and setIsPlaying colours it. The data source
 * calls both setters each time a row is handed out, so a reused row never keeps an old title or
 * colour.
 */
#include "app/audio/ColumnVideoCell.h"

#include "app/audio/AudioSizes.h"
#include "app/model/FMResourceInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

ColumnVideoCell::ColumnVideoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    auto content = contentView();
    content->setBackgroundColor(ui::Color::rgba255(255, 255, 255));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Font font = ui::Font::system(ViewScreenSizes::pick(16, 14, 14));
    videoTitleLabel = std::make_shared<ui::Label>();
    videoTitleLabel->setBackgroundColor(ui::Color::clear());
    videoTitleLabel->setText("");
    videoTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    videoTitleLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
    videoTitleLabel->setFont(font);
    videoTitleLabel->setNumberOfLines(1);
    videoTitleLabel->setLineBreakMode(ui::LineBreakMode::Clip);
    content->addSubview(videoTitleLabel);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    using AudioSizes::m;
    // The label is exactly one font point size tall and centred vertically, with the same m(51)
    // inset on both sides. With one line and clipping, a long title is cut at the right edge
    // instead of wrapping.
    videoTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content->leftAnchor()).offset(m(51));
        make.right.equalTo(content->rightAnchor()).offset(-m(51));
        make.centerY.equalTo(content->centerYAnchor());
        make.height.equalTo(font.pointSize());
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(*this);
        make.left.equalTo(content->leftAnchor());
        make.right.equalTo(content->rightAnchor());
        make.height.equalTo(AudioSizes::hairline());
    });
}

ColumnVideoCell::~ColumnVideoCell() = default;

void ColumnVideoCell::SetAudioInfo(const std::shared_ptr<base::Object>& item)
{
    // Anything that is not an FMResourceInfo, a null item included, casts to null and clears the
    // title.
    auto audio = std::dynamic_pointer_cast<FMResourceInfo>(item);
    videoTitleLabel->setText(audio ? audio->title() : std::string());
}

void ColumnVideoCell::setIsPlaying(bool playing)
{
    m_isPlaying = playing;
    // The flag and the colour change together, so isPlaying matches what is shown. A playing row
    // takes the same red the tabs use for a selected title.
    videoTitleLabel->setTextColor(playing ? ui::Color::rgba255(245, 67, 67) : ui::Color::rgba255(38, 38, 38));
}
