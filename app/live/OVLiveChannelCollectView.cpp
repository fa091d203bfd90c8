/*
 * Builds the horizontal channel strip: a collection view that is its own data source and delegate.
 * It lists channelsArray with one OVLiveChannelCell per channel and marks the row at playingIndex
 * as playing. Each cell shows a round icon with a LIVE badge and the channel name beside it. The
 * strip sizes each item to fit its name and forwards taps to liveCollectDelegate. Sizes come from
 * the OrvelLayoutSize table and from design values scaled by GeneralUtils.
 */
#include "app/live/OVLiveChannelCollectView.h"

#include <cfloat>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/OVLiveChannelInfo.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace {

const ui::Color kStripRed = ui::Color::rgba255(245, 67, 67);
const ui::Color kStripNameGrey = ui::Color::rgba255(38, 38, 38);
const ui::Color kStripBorderGrey = ui::Color::rgba255(238, 238, 238);

double stripSize(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

double stripScaled(double design)
{
    return GeneralUtils::autoSaleUIWithValue(design, 0, true);
}

} // namespace

// ---- OVLiveChannelCell ----

OVLiveChannelCell::OVLiveChannelCell()
{
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    // A corner radius of half the side makes the icon round, and clipping keeps the badge inside
    // that circle.
    const double iconSize = stripSize("Live_icon_size");
    iconView = std::make_shared<ui::ImageView>();
    iconView->setBackgroundColor(ui::Color::clear());
    iconView->setCornerRadius(iconSize / 2);
    iconView->setBorderWidth(0.5);
    iconView->setBorderColor(kStripBorderGrey);
    iconView->setClipsToBounds(true);

    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setFont(ui::Font::system(OVLiveChannelCollectView::nameFontSize()));
    titleLabel->setTextColor(kStripNameGrey);

    addSubview(iconView);
    addSubview(titleLabel);

    tagLabel = std::make_shared<TZLabel>();
    tagLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    // The badge stays hidden until setIsPlaying(true).
    tagLabel->setHidden(true);
    tagLabel->setFont(ui::Font::system(8));
    tagLabel->setBackgroundColor(ui::Color::rgba255(245, 67, 67, 0.8));
    tagLabel->setTextAlignment(ui::TextAlignment::Center);
    tagLabel->setTextColor(ui::Color::white());
    tagLabel->setText("LIVE");
    iconView->addSubview(tagLabel);

    iconView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(iconSize);
        make.height.equalTo(iconSize);
        make.top.equalTo(content->topAnchor()).offset(stripSize("Live_icon_top"));
        make.left.equalTo(content->leftAnchor());
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(iconView->rightAnchor()).offset(stripSize("Live_label_padding"));
        make.right.equalTo(content->rightAnchor());
        make.top.equalTo(iconView->topAnchor());
        make.bottom.equalTo(iconView->bottomAnchor());
    });
    tagLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(iconView->leftAnchor());
        make.right.equalTo(iconView->rightAnchor());
        // A 13-point band along the icon's bottom, as wide as the icon.
        make.height.equalTo(13.0);
        make.bottom.equalTo(iconView->bottomAnchor());
    });
}

OVLiveChannelCell::~OVLiveChannelCell() = default;

void OVLiveChannelCell::setLiveChannel(const std::shared_ptr<OVLiveChannelInfo>& channel)
{
    // Compared by pointer, so setting the same channel again skips the name and image work. A null
    // channel clears the name and asks for an empty address, with the default icon as placeholder.
    if (channel == m_liveChannel)
        return;
    m_liveChannel = channel;
    titleLabel->setText(channel ? channel->cName() : std::string());
    ui::ImageLoader::setImage(*iconView, channel ? channel->img490_490() : std::string(),
                              ui::Image::named("live_channel_default"));
}

void OVLiveChannelCell::setIsPlaying(bool playing)
{
    // Applied on every call, unlike setLiveChannel, so a reused cell drops the playing look it
    // had.
    m_isPlaying = playing;
    tagLabel->setHidden(!playing);
    titleLabel->setTextColor(playing ? kStripRed : kStripNameGrey);
    iconView->setBorderColor(playing ? kStripRed : kStripBorderGrey);
}

// ---- OVLiveChannelCollectView ----

std::shared_ptr<OVLiveChannelCollectView> OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
    const ui::Rect& frame)
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // A fixed scaled item size with no spacing between items; sizeForItemAtIndexPath supplies
    // per-item sizes.
    layout->setItemSize({stripScaled(kItemDesignWidth), stripScaled(kItemDesignHeight)});
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset(ui::EdgeInsets{0, stripSize("Live_left_offset"), 0, 0});
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);

    // Only this factory makes the strip its own delegate and data source and registers the cell
    // class under kCellIdentifier.
    auto strip = std::make_shared<OVLiveChannelCollectView>(frame, layout);
    strip->setBackgroundColor(ui::Color::white());
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(strip));
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(strip));
    strip->setShowsHorizontalScrollIndicator(false);
    strip->registerClass<OVLiveChannelCell>(kCellIdentifier);
    return strip;
}

OVLiveChannelCollectView::OVLiveChannelCollectView(const ui::Rect& frame,
                                                   std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout))
{
}

OVLiveChannelCollectView::~OVLiveChannelCollectView() = default;

double OVLiveChannelCollectView::nameFontSize()
{
    return ViewScreenSizes::pick(14, 13, 12);
}

int OVLiveChannelCollectView::numberOfItemsInSection(ui::CollectionView&, int)
{
    // The same count is given for any section asked about.
    return static_cast<int>(channelsArray.size());
}

std::shared_ptr<ui::CollectionViewCell> OVLiveChannelCollectView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                         const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OVLiveChannelCell>(view.dequeueReusableCell(kCellIdentifier, indexPath));
    // A dequeued cell of another class gives no cell.
    if (!cell)
        return nullptr;
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the list gets a null channel, which blanks the cell; only the row equal to
    // playingIndex is shown as playing.
    cell->setLiveChannel(row < channelsArray.size() ? channelsArray[row] : nullptr);
    cell->setIsPlaying(indexPath.row == playingIndex);
    return cell;
}

void OVLiveChannelCollectView::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    // Only forwards the tap; nothing here changes playingIndex or the playing look.
    if (auto delegate = liveCollectDelegate.lock())
        delegate->liveChannelCollectView(*this, indexPath);
}

ui::Size OVLiveChannelCollectView::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                          const ui::IndexPath& indexPath)
{
    // Rows outside the list take no room.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= channelsArray.size())
        return {0, 0};
    const double fontSize = nameFontSize();
    const auto& channel = channelsArray[static_cast<size_t>(indexPath.row)];
    // The name is measured on one unbounded line in the strip's name font.
    const double w = GeneralUtils::getTextSizeWithFont(ui::Font::system(fontSize), FLT_MAX,
                                                       static_cast<float>(fontSize), channel ? channel->cName() : "")
                         .width;
    const double offset = stripSize("Live_text_offset");
    const double width = stripSize("Live_channel_width");
    const double room = stripSize("Live_channel_text");
    const double height = stripSize("Live_channel_height");
    // Items keep the table width until the name plus its offset passes the text room, then grow by
    // the excess: with a room of 60, an offset of 10 and a name 70 wide, the width grows by 70 +
    // 10 - 60 = 20.
    if (w + offset > room)
        return {width + (w + offset - room), height};
    return {width, height};
}
