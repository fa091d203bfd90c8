/*
 * Builds and drives one channel tile: a white pill background, a centred title label, and a corner
 * icon view that holds a red tag label as its child. The edit, hot and pressed setters all reuse
 * that one icon view, swapping its image and frame, so the last setter called decides what the
 * corner shows. layoutSubviews reapplies the frames in the order edit, hot, press, so a pressed
 * tile's frame wins when several flags are set. Every title passes through showTitle, which sets
 * the text and then shrinks the font to fit the label width. A tap on the tile reaches the weakly
 * held delegate through tapActon.
 */
#include "app/channels/OVChItemIView.h"

#include <algorithm>
#include <cmath>

#include "app/channels/ChannelMetrics.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "platform/base/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace {

// Names of up to this many UTF-16 units show whole; longer ones are cut to this many by shownName.
constexpr size_t kLongestWholeName = 6;

ui::Color titleGrey()
{
    return ui::Color::rgba255(54, 54, 54);
}

// Used both as the tag label's fill and as the more tile's title colour.
ui::Color chItemRed()
{
    return ui::Color::rgba255(245, 67, 67);
}

} // namespace

OVChItemIView::OVChItemIView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    initViews();
}

OVChItemIView::~OVChItemIView() = default;

void OVChItemIView::initViews()
{
    const ChMetrics& m = chMetrics();
    const ui::Rect b = bounds();

    m_bgView = std::make_shared<ui::View>(b);
    m_bgView->setBackgroundColor(ui::Color::white());
    m_bgView->setBorderColor(ui::Color::rgba255(204, 204, 204));
    m_bgView->setBorderWidth(0.5);
    // Half the height makes both ends fully round; the title label gets the same radius so its
    // clipping matches the pill.
    m_bgView->setCornerRadius(b.height() / 2);
    // The background takes no touches, so it never becomes the target of a tap.
    m_bgView->setUserInteractionEnabled(false);

    m_titleLable = std::make_shared<ui::Label>(b);
    m_titleLable->setTextAlignment(ui::TextAlignment::Center);
    m_titleLable->setFont(ui::Font::system(m.titleFont));
    m_titleLable->setTextColor(titleGrey());
    m_titleLable->setBackgroundColor(ui::Color::clear());
    m_titleLable->setCornerRadius(b.height() / 2);
    m_titleLable->setClipsToBounds(true);
    m_titleLable->setUserInteractionEnabled(true);

    // The icon starts hidden at the hot-mark frame; the state setters later move it and choose its
    // content.
    m_iconView = std::make_shared<ui::ImageView>(hotMarkFrame());
    m_iconView->setBackgroundColor(ui::Color::clear());
    m_iconView->setUserInteractionEnabled(true);
    m_iconView->setHidden(true);

    // Framed to the tile bounds for now; setIsHot resizes it to fill the icon view it is added to
    // below.
    m_subLabel = std::make_shared<ui::Label>(b);
    m_subLabel->setTextAlignment(ui::TextAlignment::Center);
    m_subLabel->setFont(ui::Font::named("Helvetica", m.hotFont));
    m_subLabel->setTextColor(ui::Color::white());
    m_subLabel->setBackgroundColor(chItemRed());
    m_subLabel->setCornerRadius(m.hotRadius);
    m_subLabel->setClipsToBounds(true);
    m_subLabel->setUserInteractionEnabled(true);
    m_subLabel->setHidden(true);

    // The order of adding sets the stacking: background under title, icon above both.
    addSubview(m_bgView);
    addSubview(m_titleLable);
    addSubview(m_iconView);
    // the recogniser lives on the tile, so its action reaches the tile through its view
    m_tapGesture = std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& tap) {
        if (auto* tile = dynamic_cast<OVChItemIView*>(tap.view()))
            tile->tapActon();
    });
    addGestureRecognizer(m_tapGesture);
    // The tag label is a child of the icon view, so hiding the icon hides the tag too, and the
    // label's frame is in icon coordinates.
    m_iconView->addSubview(m_subLabel);
}

ui::Rect OVChItemIView::hotMarkFrame()
{
    const ChMetrics& m = chMetrics();
    // Top-right corner: x = W - hotW puts the mark's right edge on W, a metric width, not the
    // view's own bounds.
    return ui::Rect(m.W - m.hotW, 0, m.hotW, m.hotH);
}

ui::Rect OVChItemIView::badgeFrame()
{
    const ChMetrics& m = chMetrics();
    // Same right edge as the hot mark, but a square of side badge lowered by badgeY.
    return ui::Rect(m.W - m.badge, m.badgeY, m.badge, m.badge);
}

ui::Rect OVChItemIView::pressedBadgeFrame()
{
    const ChMetrics& m = chMetrics();
    // Same as badgeFrame, with P in place of W.
    return ui::Rect(m.P - m.badge, m.badgeY, m.badge, m.badge);
}

std::string OVChItemIView::shownName(const std::string& name)
{
    // Length counts UTF-16 units, so a character outside the BMP counts as two: a 7-unit name
    // becomes its first 6 units, while a 6-unit one stays whole.
    if (base::utf16Length(name) <= kLongestWholeName)
        return name;
    // a surrogate pair that does not fit whole is left out, never split
    return base::utf16Substr(name, 0, kLongestWholeName);
}

void OVChItemIView::tapActon()
{
    if (auto delegate = itemDelegate.lock())
        delegate->tapActionForChannelItemView(*this);
}

void OVChItemIView::setTitleString(const std::string& title)
{
    m_titleString = title;
    showTitle(title);
}

void OVChItemIView::setChannelInfo(const std::shared_ptr<OVChannelInfo>& channel)
{
    m_channelInfo = channel;
    // A null channel shows an empty title; the pointer is still stored, replacing any earlier
    // channel.
    showTitle(shownName(channel ? channel->channelName() : std::string()));
}

void OVChItemIView::setNewsChannelInfo(const std::shared_ptr<NewsChannel>& channel)
{
    m_newsChannelInfo = channel;
    showTitle(shownName(channel ? channel->name() : std::string()));
}

void OVChItemIView::showTitle(const std::string& text)
{
    // Every text change refits the font, because the designed size may overflow for the new text.
    m_titleLable->setText(text);
    fitTitleFont();
}

void OVChItemIView::fitTitleFont()
{
    const ui::Font designed = ui::Font::system(chMetrics().titleFont);
    const std::string& text = m_titleLable->text();
    const double available = m_titleLable->bounds().width();
    // Empty text measures as width 0 and so keeps the designed font.
    double width = text.empty() ? 0 : ui::TextMeasurer::current().singleLineSize(text, designed).width;
    // The designed font is restored whenever the text fits, so an earlier shrink never sticks; a
    // label with no width yet also keeps it.
    if (width <= available || width <= 0 || available <= 0) {
        m_titleLable->setFont(designed);
        return;
    }
    // The size scales by available/width and is floored, but never below half the designed size:
    // designed 14, available 60, width 80 gives floor(10.5) = 10; width 200 gives floor(4.2) = 4,
    // raised to 7.
    const double size = std::max(designed.pointSize() / 2, std::floor(designed.pointSize() * available / width));
    m_titleLable->setFont(designed.withSize(size));
}

void OVChItemIView::setIsEdit(bool isEdit)
{
    // News tiles ignore the edit, hot and press states; their icon stays as setItemType left it.
    if (m_itemType == kNewsItem)
        return;
    m_isEdit = isEdit;
    // Leaving edit mode hides the icon even when it was showing a hot mark.
    m_iconView->setHidden(!isEdit);
    if (!isEdit)
        return;
    // Edit takes over the shared icon: badge image at the badge frame, tag label hidden.
    m_iconView->setImage(ui::Image::named("cancleIcon"));
    m_iconView->setFrame(badgeFrame());
    m_subLabel->setHidden(true);
}

void OVChItemIView::setIsHot(bool isHot)
{
    if (m_itemType == kNewsItem)
        return;
    m_isHot = isHot;
    m_iconView->setHidden(!isHot);
    if (!isHot)
        return;
    m_subLabel->setHidden(false);
    // Clears any badge image so only the tag label shows in the corner.
    m_iconView->setImage(nullptr);
    const ui::Rect hot = hotMarkFrame();
    m_iconView->setFrame(hot);
    m_subLabel->setFrame(ui::Rect(0, 0, hot.width(), hot.height()));
    // With no channel or an empty tag there is nothing to show, so the label and the icon are
    // hidden again while m_isHot stays true.
    const std::string tag = m_channelInfo ? m_channelInfo->tag() : std::string();
    if (!tag.empty()) {
        m_subLabel->setText(base::toUpper(tag));
    } else {
        m_subLabel->setHidden(true);
        m_iconView->setHidden(true);
    }
}

void OVChItemIView::setIsPress(bool isPress)
{
    if (m_itemType == kNewsItem)
        return;
    m_isPress = isPress;
    // Releasing press changes only the flag, so layoutSubviews stops applying the pressed frame;
    // the icon itself is left as it is.
    if (!isPress)
        return;
    // the badge shows only on a tile whose icon is already shown (the dragged tile is in edit mode)
    m_iconView->setImage(ui::Image::named("cancleIcon"));
    m_iconView->setFrame(pressedBadgeFrame());
    m_subLabel->setHidden(true);
}

void OVChItemIView::setItemType(unsigned long itemType)
{
    // Setting the same type again does nothing, so a more tile does not get a second picture this
    // way.
    if (itemType == m_itemType)
        return;
    m_itemType = itemType;
    switch (itemType) {
    case kChannelItem: m_titleLable->setTextColor(titleGrey()); break;
    case kFixedItem:
        m_bgView->setBackgroundColor(ui::Color::rgba255(246, 246, 246));
        m_titleLable->setTextColor(titleGrey());
        break;
    // The more tile hides the pill and icon, shows a red title, and lays a picture the size of the
    // current bounds over the tile; added last, the picture sits above every other subview.
    case kMoreItem: {
        m_bgView->setHidden(true);
        m_iconView->setHidden(true);
        m_titleLable->setText("更多");
        fitTitleFont();
        m_titleLable->setTextColor(chItemRed());
        m_moreImageView = std::make_shared<ui::ImageView>(bounds());
        m_moreImageView->setImage(ui::Image::named("channel_morebt"));
        m_moreImageView->setUserInteractionEnabled(true);
        addSubview(m_moreImageView);
        break;
    }
    case kNewsItem: m_iconView->setHidden(true); break;
    default: break;
    }
}

void OVChItemIView::layoutSubviews()
{
    // Background and title follow the bounds on each layout, and the font is refit because the
    // available width may have changed.
    ui::View::layoutSubviews();
    m_bgView->setFrame(bounds());
    m_titleLable->setFrame(bounds());
    fitTitleFont();
    // Frames are applied in order edit, hot, press, so when several flags are set the last
    // matching one decides the icon's frame.
    if (m_isEdit)
        m_iconView->setFrame(badgeFrame());
    if (m_isHot) {
        const ui::Rect hot = hotMarkFrame();
        m_iconView->setFrame(hot);
        m_subLabel->setFrame(ui::Rect(0, 0, hot.width(), hot.height()));
    }
    if (m_isPress)
        m_iconView->setFrame(pressedBadgeFrame());
}
