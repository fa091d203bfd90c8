#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/channels/OVChItemIView.h"
#include "platform/ui/View.h"

namespace store {
class ManagedObject;
}
class OVChContainerView;

// Told of taps on a grid's tiles. Does nothing unless overridden.
class OVChContainerViewDelegate {
public:
    virtual ~OVChContainerViewDelegate() = default;
    virtual void containerView(OVChContainerView& /*container*/, OVChItemIView& /*item*/) { }
};

// A grid of channel tiles on fixed slots, three to a row. It keeps the tiles and the slot
// frames in two parallel lists, builds tiles from channel rows (video or news), adopts a tile
// from the other grid and lets one go, slides tiles while a dragged tile passes over them,
// answers which slot a point falls in and hands taps to its delegate. Channel type 0 is an
// own grid (its first tile fixed), 1 the recommended grid, which ends with the more tile.
class OVChContainerView : public ui::View, public OVChItemIViewDelegate {
public:
    using ChannelRow = std::shared_ptr<store::ManagedObject>;
    using ChannelRows = std::vector<ChannelRow>;

    // Made through initWithFrame (the tiles take the grid as their delegate).
    OVChContainerView(const ui::Rect& frame, const ChannelRows& channels, bool isNewsChannel);
    ~OVChContainerView() override;

    static std::shared_ptr<OVChContainerView> initWithFrame(const ui::Rect& frame, const ChannelRows& channels,
                                                            bool isNewsChannel = false);
    template <class List> static ChannelRows rows(const List& list) { return ChannelRows(list.begin(), list.end()); }

    std::vector<std::shared_ptr<OVChItemIView>> itemsArray;
    std::vector<ui::Rect> framesArray;
    ChannelRows channels;
    // Not owned: a delegate that went away is not called.
    std::weak_ptr<OVChContainerViewDelegate> containerDelegate;

    int64_t channelType() const { return m_channelType; }
    // Once per build: type 1 appends the more tile, type 0 marks the first tile fixed.
    void setChannelType(int64_t channelType);
    bool isEdit() const { return m_isEdit; }
    // YES also records that the user edited the channels ("hadedited", or
    // "newsChannelHadEdited" in a news grid).
    void setIsEdit(bool isEdit);
    bool isNewsChannel() const { return m_isNewsChannel; }

    // Drops every tile and frame and builds the grid again from the rows.
    void resetItemViewsbyChannelInfos(const ChannelRows& rows, int64_t channelType);
    // Adopts a tile that leaves the other grid: one more frame, the tile hidden, at the
    // front of a recommended grid or the end of an own grid.
    void AddItemAndFrameForContainer(const std::shared_ptr<OVChItemIView>& item);
    // Lets a tile go: the last frame goes, the tile leaves the list (not the view).
    void reduceItemsAndFrameContainer(const std::shared_ptr<OVChItemIView>& item);
    // The frame of the slot after the last frame.
    ui::Rect addItemFrame() const;
    // Where a tile that enters this grid lands (zero when there are no frames).
    ui::Rect addItemFrameForContainer() const;
    // Puts every tile on its slot, renumbering tags and refreshing edit and hot marks;
    // nothing when there are fewer frames than tiles.
    void reFrameItemViews();
    // Moves the tile at `from` to `to`, the tiles between sliding over; nothing when an
    // index lies outside the tiles.
    void moveItemViewsFromTag(int64_t from, int64_t to);
    // The tile index at a point of the grid, by the slot pitch; 0 also means none.
    int64_t touchCurrentItemViewInContainerViewForPoint(ui::Point point) const;

    void tapActionForChannelItemView(OVChItemIView& item) override;

    // The slot frame of index i and a grid's height for n tiles, by the screen class now.
    static ui::Rect slotFrame(int64_t index);
    static double heightForCount(size_t count);

private:
    void initViews();
    void buildTiles(bool applyEdit);
    bool isHotChannel(const OVChItemIView& item) const;
    std::weak_ptr<OVChItemIViewDelegate> asItemDelegate();

    int64_t m_channelType = 0;
    bool m_isEdit = false;
    bool m_isNewsChannel = false;
};
