#pragma once

#include <memory>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

class OVLiveChannelInfo;
class OVLiveChannelCollectView;
class TZLabel;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// What the channel strip tells its owner.
class OVLiveChannelCollectViewDelegate {
public:
    virtual ~OVLiveChannelCollectViewDelegate() = default;
    virtual void liveChannelCollectView(OVLiveChannelCollectView& /*view*/, const ui::IndexPath& /*indexPath*/) { }
};

// One channel of the strip: the round icon with the name beside it, and for the channel
// that plays a red "LIVE" tag over the icon's bottom, a red border and a red name.
class OVLiveChannelCell : public ui::CollectionViewCell {
public:
    OVLiveChannelCell();
    ~OVLiveChannelCell() override;

    std::shared_ptr<OVLiveChannelInfo> liveChannel() const { return m_liveChannel; }
    // The same channel object again changes nothing.
    void setLiveChannel(const std::shared_ptr<OVLiveChannelInfo>& channel);
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<TZLabel> tagLabel;

private:
    std::shared_ptr<OVLiveChannelInfo> m_liveChannel;
    bool m_isPlaying = false;
};

// The horizontal strip of live channels under the live tab's player; it shows what it is
// given and reports taps, the owner decides what plays.
class OVLiveChannelCollectView : public ui::CollectionView,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCellIdentifier = "OV_LiveChannel_Cell";
    // The design size of one item (1242-pixel canvas), also what the owner scrolls by.
    static constexpr double kItemDesignWidth = 348;
    static constexpr double kItemDesignHeight = 318;

    static std::shared_ptr<OVLiveChannelCollectView> initOVLiveChannelCollectViewWithFrame(const ui::Rect& frame);
    OVLiveChannelCollectView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);
    ~OVLiveChannelCollectView() override;

    std::vector<std::shared_ptr<OVLiveChannelInfo>> channelsArray;
    long playingIndex = 0;
    std::weak_ptr<OVLiveChannelCollectViewDelegate> liveCollectDelegate;

    // The name font by screen: 14 points on 1242 × 2208, 13 on 750 × 1334 and 1125 × 2001, 12 elsewhere.
    static double nameFontSize();

    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    ui::Size sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                    const ui::IndexPath& indexPath) override;
};
