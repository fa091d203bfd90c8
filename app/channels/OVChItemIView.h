#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

class OVChannelInfo;
class NewsChannel;
class OVChItemIView;
namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui

// Told of taps on a channel tile. Does nothing unless overridden.
class OVChItemIViewDelegate {
public:
    virtual ~OVChItemIViewDelegate() = default;
    virtual void tapActionForChannelItemView(OVChItemIView& /*item*/) { }
};

// One tile of the channel editors: a rounded pill with the channel's name, and at most one
// corner icon: the delete badge (edit mode and the dragged tile) or the hot mark (the
// channel's tag in capitals). Taps go to the delegate; the tile changes nothing itself.
class OVChItemIView : public ui::View {
public:
    // The kinds of tile (itemType).
    static constexpr unsigned long kChannelItem = 0;
    static constexpr unsigned long kFixedItem = 1;
    static constexpr unsigned long kMoreItem = 2;
    static constexpr unsigned long kNewsItem = 3;

    explicit OVChItemIView(const ui::Rect& frame = ui::Rect());
    ~OVChItemIView() override;

    const std::string& titleString() const { return m_titleString; }
    // Shows the text whole.
    void setTitleString(const std::string& title);
    const std::shared_ptr<OVChannelInfo>& channelInfo() const { return m_channelInfo; }
    // Shows the channel's name, cut to its first 6 UTF-16 units when it has 7 or more.
    void setChannelInfo(const std::shared_ptr<OVChannelInfo>& channel);
    const std::shared_ptr<NewsChannel>& newsChannelInfo() const { return m_newsChannelInfo; }
    void setNewsChannelInfo(const std::shared_ptr<NewsChannel>& channel);

    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool isEdit);
    bool isHot() const { return m_isHot; }
    void setIsHot(bool isHot);
    bool isPress() const { return m_isPress; }
    void setIsPress(bool isPress);
    unsigned long itemType() const { return m_itemType; }
    void setItemType(unsigned long itemType);

    // Not owned: a delegate that went away is not called.
    std::weak_ptr<OVChItemIViewDelegate> itemDelegate;

    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return m_tapGesture; }
    const std::shared_ptr<ui::View>& bgView() const { return m_bgView; }
    const std::shared_ptr<ui::Label>& titleLable() const { return m_titleLable; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<ui::Label>& subLabel() const { return m_subLabel; }
    // The more-channels picture laid over the tile (type 2 only; else null).
    const std::shared_ptr<ui::ImageView>& moreImageView() const { return m_moreImageView; }

    // The tap recogniser's action.
    void tapActon();

    void layoutSubviews() override;

    // Corner frames in the tile, by the screen class now.
    static ui::Rect hotMarkFrame();
    static ui::Rect badgeFrame();
    static ui::Rect pressedBadgeFrame();
    // A channel name as a tile shows it.
    static std::string shownName(const std::string& name);

private:
    void initViews();
    void showTitle(const std::string& text);
    // The title font of the screen class, smaller when the text is wider than the tile.
    void fitTitleFont();

    std::string m_titleString;
    std::shared_ptr<OVChannelInfo> m_channelInfo;
    std::shared_ptr<NewsChannel> m_newsChannelInfo;
    bool m_isEdit = false;
    bool m_isHot = false;
    bool m_isPress = false;
    unsigned long m_itemType = kChannelItem;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapGesture;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Label> m_titleLable;
    std::shared_ptr<ui::ImageView> m_iconView;
    std::shared_ptr<ui::Label> m_subLabel;
    std::shared_ptr<ui::ImageView> m_moreImageView;
};
