/*
 * Lays channel tiles out on a three-column grid whose slot pitch comes from the screen class's
 * metrics. itemsArray and framesArray stay index-aligned: a tile's tag is its index, and
 * framesArray holds one slot frame per position. Tiles are built from the channel rows, adopted
 * from or released to the other grid, and then reFrameItemViews or moveItemViewsFromTag slides
 * each tile to the frame at its index. Point lookup and taps go the other way, from a position to
 * a tile index or to the delegate.
 */
#include "app/channels/OVChContainerView.h"

#include <algorithm>
#include <cmath>

#include "app/channels/ChannelMetrics.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "platform/base/Settings.h"
#include "platform/store/ManagedObject.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kSlideSeconds = 0.2;
constexpr double kSlideDelay = 0.0125;

void slide(const std::shared_ptr<OVChItemIView>& item, const ui::Rect& frame)
{
    // Each tile eases out to its frame over 0.2 s after a 0.0125 s delay.
    ui::View::animate(kSlideSeconds, kSlideDelay, ui::AnimationOptionCurveEaseOut, [&] { item->setFrame(frame); });
}

// The slot (column, row) of a frame by its pitch, truncated toward zero.
std::pair<double, double> slotOf(const ui::Rect& frame, const ChMetrics& m)
{
    // The midpoint's x picks the column. With the large gap 15 and width 116, a frame at x 277 has
    // midX 335, and (335 - 15) / 131 = 2.44 gives column 2.
    return {std::trunc((frame.midX() - m.g) / (m.W + m.g)), std::trunc((frame.minY() - m.g) / (m.H + m.g))};
}

ui::Rect frameAt(double column, double row, const ChMetrics& m)
{
    // Slot origins are gap plus index times pitch, rounded; on the large class, column 1, row 1
    // gives (146, 69).
    return ui::Rect(std::round(m.g + column * (m.W + m.g)), std::round(m.g + row * (m.H + m.g)), m.W, m.H);
}

} // namespace

OVChContainerView::OVChContainerView(const ui::Rect& frame, const ChannelRows& rows, bool isNewsChannel)
    : ui::View(frame)
    , channels(rows)
    , m_isNewsChannel(isNewsChannel)
{
    setBackgroundColor(ui::Color::rgba255(246, 246, 246));
    itemsArray.reserve(rows.size());
    framesArray.reserve(rows.size());
}

OVChContainerView::~OVChContainerView() = default;

std::shared_ptr<OVChContainerView> OVChContainerView::initWithFrame(const ui::Rect& frame, const ChannelRows& rows,
                                                                    bool isNewsChannel)
{
    auto grid = std::make_shared<OVChContainerView>(frame, rows, isNewsChannel);
    // Tiles are built after construction because asItemDelegate needs the grid to be held by a
    // shared pointer already.
    grid->initViews();
    return grid;
}

std::weak_ptr<OVChItemIViewDelegate> OVChContainerView::asItemDelegate()
{
    return std::static_pointer_cast<OVChItemIViewDelegate>(self<OVChContainerView>());
}

ui::Rect OVChContainerView::slotFrame(int64_t index)
{
    const ChMetrics& m = chMetrics();
    // Negative indices map to slot 0.
    const int64_t i = std::max<int64_t>(index, 0);
    return frameAt(double(i % 3), double(i / 3), m);
}

double OVChContainerView::heightForCount(size_t count)
{
    const ChMetrics& m = chMetrics();
    // Rows round up: 7 tiles give 3 rows, so on the large class the height is 3 * (39 + 15) + 15 =
    // 177. Zero tiles give just the gap.
    const double rows = double((count + 2) / 3);
    return rows * (m.H + m.g) + m.g;
}

void OVChContainerView::initViews()
{
    buildTiles(false);
}

void OVChContainerView::buildTiles(bool applyEdit)
{
    auto delegate = asItemDelegate();
    for (size_t i = 0; i < channels.size(); ++i) {
        const ui::Rect frame = slotFrame(int64_t(i));
        framesArray.push_back(frame);
        auto item = std::make_shared<OVChItemIView>(frame);
        item->itemDelegate = delegate;
        item->setTag(long(i));
        if (applyEdit)
            item->setIsEdit(i != 0 && m_isEdit);
        if (m_isNewsChannel) {
            // A row of the other kind casts to null and is handed to the tile as null.
            item->setNewsChannelInfo(std::dynamic_pointer_cast<NewsChannel>(channels[i]));
            item->setItemType(OVChItemIView::kNewsItem);
        } else {
            item->setChannelInfo(std::dynamic_pointer_cast<OVChannelInfo>(channels[i]));
            item->setItemType(OVChItemIView::kChannelItem);
        }
        addSubview(item);
        itemsArray.push_back(item);
    }
}

void OVChContainerView::resetItemViewsbyChannelInfos(const ChannelRows& rows, int64_t channelType)
{
    for (auto& item : itemsArray)
        item->removeFromSuperview();
    itemsArray.clear();
    framesArray.clear();
    channels = rows;
    // Only an own grid (type 0) takes the current edit mode; setChannelType then adds the more
    // tile or marks the first tile.
    buildTiles(channelType == 0);
    setChannelType(channelType);
}

bool OVChContainerView::isHotChannel(const OVChItemIView& item) const
{
    // A tile whose channel info is null counts as not hot.
    return item.channelInfo() && !item.channelInfo()->tag().empty();
}

void OVChContainerView::setChannelType(int64_t channelType)
{
    m_channelType = channelType;
    if (channelType == 1) {
        const size_t n = channels.size();
        const ui::Rect frame = slotFrame(int64_t(n));
        framesArray.push_back(frame);
        auto more = std::make_shared<OVChItemIView>(frame);
        more->setItemType(OVChItemIView::kMoreItem);
        more->itemDelegate = asItemDelegate();
        more->setTag(long(n));
        itemsArray.push_back(more);
        addSubview(more);
        // The more tile takes slot n, right after the last channel, and is hidden when there are
        // no channels.
        more->setHidden(n == 0);
        for (auto& item : itemsArray)
            item->setIsHot(isHotChannel(*item));
        return;
    }
    if (itemsArray.empty())
        return;
    // Any type other than 1 lands here and reshapes only the first tile; in a news grid its title
    // turns red.
    auto& first = itemsArray.front();
    if (m_isNewsChannel) {
        first->setItemType(OVChItemIView::kNewsItem);
        first->titleLable()->setTextColor(ui::Color::rgba255(245, 67, 67));
    } else {
        first->setItemType(OVChItemIView::kFixedItem);
    }
    first->bgView()->setBackgroundColor(ui::Color::rgba255(246, 246, 246));
}

void OVChContainerView::setIsEdit(bool isEdit)
{
    m_isEdit = isEdit;
    if (isEdit) {
        auto& settings = base::Settings::standard();
        // The flag is written only when edit mode turns on; nothing here clears it.
        settings.setBool(m_isNewsChannel ? NewsChannel::kHadEditedKey : OVChannelInfo::kHadEditedKey, true);
        settings.synchronize();
    }
    for (auto& item : itemsArray)
        item->setIsEdit(item->tag() != 0 && isEdit);
}

ui::Rect OVChContainerView::addItemFrame() const
{
    const ChMetrics& m = chMetrics();
    if (framesArray.empty())
        return frameAt(0, 0, m);
    // The slot after the last frame wraps after column 2: a last frame at column 2, row 1 gives
    // column 0, row 2.
    auto [column, row] = slotOf(framesArray.back(), m);
    if (column == 2)
        return frameAt(0, row + 1, m);
    return frameAt(column + 1, row, m);
}

ui::Rect OVChContainerView::addItemFrameForContainer() const
{
    if (framesArray.empty())
        return ui::Rect();
    // A recommended grid takes new tiles at the front. In an own grid, after
    // AddItemAndFrameForContainer, the last frame is the slot just added.
    return m_channelType != 0 ? framesArray.front() : framesArray.back();
}

void OVChContainerView::AddItemAndFrameForContainer(const std::shared_ptr<OVChItemIView>& item)
{
    if (!item)
        return;
    // The frame count grows by one, while the tile's place in the list depends on the grid type.
    // Tags and frames come into line at the next reFrameItemViews.
    framesArray.push_back(addItemFrame());
    item->setHidden(true);
    item->itemDelegate = asItemDelegate();
    addSubview(item);
    if (m_channelType != 0) {
        item->setIsEdit(m_isEdit);
        itemsArray.insert(itemsArray.begin(), item);
    } else {
        item->setIsHot(false);
        itemsArray.push_back(item);
    }
}

void OVChContainerView::reduceItemsAndFrameContainer(const std::shared_ptr<OVChItemIView>& item)
{
    // Frames are positions that belong to no tile, so the last one goes whichever tile leaves; an
    // empty list is left as it is.
    if (!framesArray.empty())
        framesArray.pop_back();
    // Removes every entry equal to the tile; the tile stays among this view's subviews.
    std::erase(itemsArray, item);
}

void OVChContainerView::reFrameItemViews()
{
    const size_t n = itemsArray.size();
    // Each tile needs its own frame; with fewer frames the loop would index past framesArray.
    if (n == 0 || framesArray.size() < n)
        return;
    for (size_t i = 0; i < n; ++i) {
        auto& item = itemsArray[i];
        if (m_channelType == 0) {
            // An own grid keeps tile 0 out of edit mode.
            item->setIsEdit(i >= 1 && m_isEdit);
        } else if (i < n - 1) {
            item->setIsHot(isHotChannel(*item));
        } else {
            // The last tile of a recommended grid is the more tile; it hides when it is the only
            // tile.
            item->setHidden(n < 2);
        }
        item->setTag(long(i));
        slide(item, framesArray[i]);
    }
}

void OVChContainerView::moveItemViewsFromTag(int64_t from, int64_t to)
{
    const int64_t n = int64_t(itemsArray.size());
    if (from < 0 || to < 0 || from >= n || to >= n || int64_t(framesArray.size()) < n)
        return;
    auto moved = itemsArray[size_t(from)];
    itemsArray.erase(itemsArray.begin() + from);
    // Erase then insert shifts the tiles in between: moving 1 to 4 sends tiles 2, 3 and 4 to 1, 2
    // and 3, and the moved tile to 4.
    itemsArray.insert(itemsArray.begin() + to, moved);
    // Only the span from the lower to the higher index changes place, so only those tiles are
    // retagged and slid.
    for (int64_t i = std::min(from, to); i <= std::max(from, to); ++i) {
        auto& item = itemsArray[size_t(i)];
        item->setIsEdit(m_isEdit);
        item->setTag(long(i));
        slide(item, framesArray[size_t(i)]);
    }
}

int64_t OVChContainerView::touchCurrentItemViewInContainerViewForPoint(ui::Point point) const
{
    const int64_t n = int64_t(itemsArray.size());
    if (n == 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    const ChMetrics& m = chMetrics();
    double row = std::max(0.0, std::trunc((point.y - m.g) / (m.H + m.g)));
    double column = std::max(0.0, std::trunc((point.x - m.g) / (m.W + m.g)));
    // rows beyond the tiles answer none before any integer conversion
    if (row > double(n / 3 + 1))
        return 0;
    // On the large class, point (150, 70) gives row trunc(55 / 54) = 1 and column trunc(135 / 131)
    // = 1, so index 4.
    const int64_t index = int64_t(row) * 3 + int64_t(std::fmod(column, 3.0));
    // An index past the last tile answers 0, the same as tile 0.
    return index > n - 1 ? 0 : index;
}

void OVChContainerView::tapActionForChannelItemView(OVChItemIView& item)
{
    // A tap is dropped when the delegate is gone.
    if (auto delegate = containerDelegate.lock())
        delegate->containerView(*this, item);
}
