/*
 * Shared pieces for feed rows: colours, label and avatar factories, constraint layouts for the
 * title, picture, bottom line and info strip, and binders that fill the strip's labels from an
 * OVHomeInfo. Sizes come from named OrvelLayoutSize keys and from ViewScreenSizes picks.
 * layInfoLine places each strip item after the nearest earlier item that is visible when it runs.
 * The bind functions must therefore set hidden states first, and bindLiveTag must come before
 * bindSelfMedia. Some binders may swap the label pointer they are given for the one a GeneralUtils
 * helper returns.
 */
#include "app/cells/FeedCellParts.h"

#include <cfloat>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "platform/base/Value.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace FeedCellParts {

bool isLarge()
{
    // True only when the screen pick returns its first, large-screen value.
    return ViewScreenSizes::pick(1, 0, 0) == 1;
}

double bySize(double large, double middle, double small)
{
    return ViewScreenSizes::pick(large, middle, small);
}

double key(std::string_view name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

ui::Color titleColor()
{
    return ui::Color::rgba255(38, 38, 38);
}

ui::Color seenTitleColor()
{
    return ui::Color::rgba255(160, 160, 160);
}

ui::Color greyText()
{
    return ui::Color::rgba255(153, 153, 153);
}

ui::Color tagRed()
{
    return ui::Color::rgba255(231, 31, 25);
}

ui::Color liveRed()
{
    return ui::Color::rgba255(245, 67, 67);
}

ui::Color greyRuleColor(const std::string& itemId, const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    // A title is greyed only with channel info and a gray-list entry for this item in that
    // channel. Without channel info it keeps the normal colour.
    const bool seen = menuInfo && OVGrayList::getGrayWithInfoId(itemId, menuInfo->channelId());
    return seen ? seenTitleColor() : titleColor();
}

std::string showTypeOf(const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    return menuInfo ? menuInfo->showType() : std::string();
}

std::shared_ptr<ui::ImageView> createAvatarView(double diameter)
{
    auto view = std::make_shared<ui::ImageView>();
    // A radius of half the diameter, clipped by masksToBounds, turns a square view into a circle.
    view->setCornerRadius(diameter / 2);
    view->setBorderWidth(0.5);
    view->setBorderColor(ui::Color::rgba255(230, 230, 230));
    view->setMasksToBounds(true);
    return view;
}

void layBottomLine(ui::View& line, const ui::View& content, double thickness)
{
    // The line is inset by the same left offset on both sides and sits on the content's bottom
    // edge.
    const double left = key("Common_left_offset");
    line.makeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(content);
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.height.equalTo(thickness);
    });
}

namespace {

void layStripIcon(ui::View& icon, ui::View& content, const ui::ConstraintItem& bottom, double offset)
{
    icon.makeConstraints([&](ui::ConstraintMaker& make) {
        // The icon's bottom sits `offset` above the given anchor. The over-picture layout uses the
        // line's top, and the beside-picture layout uses the content's bottom.
        make.bottom.equalTo(bottom).offset(-offset);
        make.left.equalTo(content).offset(key("Common_left_offset"));
        make.width.equalTo(key("User_icon_size"));
        make.height.equalTo(key("User_icon_size"));
    });
}

} // namespace

void layTitleOverPicture(ui::View& title, ui::View& picture, ui::View& line, ui::View& icon, ui::View& content)
{
    // The picture gets no constraints here, so the caller must place it. The title fills the space
    // from the content's top down to the picture's top.
    layBottomLine(line, content);
    layStripIcon(icon, content, line.topAnchor(), key("Home_big_bottom_offset"));
    const double left = key("Common_left_offset");
    title.makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content);
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(picture.topAnchor());
    });
}

void layTitleBesidePicture(ui::View& title, ui::View& picture, ui::View& line, ui::View& icon, ui::View& content)
{
    const double left = key("Common_left_offset");
    picture.makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content).offset(key("Cell_title_top_offset"));
        make.right.equalTo(content).offset(-left);
        make.width.equalTo(key("NormalCell_pic_width"));
        make.height.equalTo(key("NormalCell_pic_height"));
    });
    // Large screens take the keyed padding; the other sizes use a fixed 13 points.
    const double gap = isLarge() ? key("NormalCell_title_padding") : 13;
    title.makeConstraints([&](ui::ConstraintMaker& make) {
        // The title spans exactly the picture's height, beside it on the left.
        make.top.equalTo(picture);
        make.bottom.equalTo(picture);
        make.left.equalTo(content).offset(left);
        make.right.equalTo(picture.leftAnchor()).offset(-gap);
    });
    layBottomLine(line, content);
    layStripIcon(icon, content, content.bottomAnchor(), key("Normal_icon_bottom_offset"));
}

void layTimeBadge(ui::Label& time, ui::View& background, ui::View& picture, double width, double height)
{
    // Remade rather than made, so a reused row with other sizes replaces its old constraints. The
    // background copies the badge's centre and size, so it sits exactly behind it.
    time.remakeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(picture);
        make.right.equalTo(picture);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    background.remakeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(time);
        make.width.equalTo(time);
        make.height.equalTo(time);
    });
}

std::shared_ptr<ui::Label> createLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

void setUpTitleLabel(ui::Label& label, int lines, const ui::Color& background)
{
    label.setNumberOfLines(lines);
    label.setTextAlignment(ui::TextAlignment::Left);
    label.setTextColor(titleColor());
    label.setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label.setBackgroundColor(background);
}

std::shared_ptr<ui::Label> createGreyLabel()
{
    auto label = createLabel();
    label->setTextColor(greyText());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

std::shared_ptr<ui::Label> createTagLabel(const ui::Color& text, const ui::Color& border)
{
    auto label = createLabel();
    label->setTextColor(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBorderColor(border);
    label->setBorderWidth(0.5);
    label->setCornerRadius(2);
    label->setMasksToBounds(true);
    return label;
}

std::shared_ptr<ui::Label> createLiveTagLabel()
{
    auto label = createLabel();
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(liveRed());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setCornerRadius(2);
    label->setMasksToBounds(true);
    return label;
}

double measuredWidth(const ui::Label& label, double height)
{
    // Empty text measures 0, so an empty item takes no width in the strip.
    if (label.text().empty())
        return 0;
    // Measured on one line of unbounded width at the strip's height.
    return GeneralUtils::getTextSizeWithFont(label.font(), FLT_MAX, static_cast<float>(height), label.text()).width;
}

double cappedWidth(const ui::Label& label, double height, double cap)
{
    const double width = measuredWidth(label, height);
    // With a cap of 80, a measured 120 gives 80 and a measured 50 gives 50.
    return width > cap ? cap : width;
}

std::string countText(std::string_view raw, std::string_view suffix)
{
    // The raw count is formatted by GeneralUtils, then the suffix is appended as given.
    return GeneralUtils::changeStyleWithPlayCount(raw) + std::string(suffix);
}

std::string durationText(std::string_view seconds)
{
    return GeneralUtils::getTimeWithSeconds(base::intValue(seconds));
}

std::optional<std::string> firstPicture(const std::optional<std::string>& imageList)
{
    // Both an unreadable list and an empty one give no picture; otherwise the first entry is used.
    auto pictures = GeneralUtils::stringChangeToArray(imageList);
    if (!pictures || pictures->empty())
        return std::nullopt;
    return pictures->front();
}

void loadPicture(ui::ImageView& view, const std::string& url, const char* placeholder)
{
    ui::ImageLoader::setImage(view, url, ui::Image::named(placeholder));
}

void showPlaceholder(ui::ImageView& view, const char* placeholder)
{
    // no address: the loader drops what it was loading for the view
    ui::ImageLoader::setImage(view, "", ui::Image::named(placeholder));
}

void layStripItem(ui::View& view, ui::View& anchor, std::initializer_list<ui::View*> before, ui::View* fallbackAfter,
                  double width, double height, double gap)
{
    // The first visible view in `before`, in the order given, becomes the left neighbour. If none
    // is visible, `fallbackAfter` is used. With neither, the item's left edge equals the anchor's
    // left edge, and it is still centred vertically on the anchor.
    ui::View* after = nullptr;
    for (ui::View* candidate : before) {
        if (candidate && !candidate->isHidden()) {
            after = candidate;
            break;
        }
    }
    if (!after)
        after = fallbackAfter;
    view.remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(anchor);
        if (after)
            make.left.equalTo(after->rightAnchor()).offset(gap);
        else
            make.left.equalTo(anchor);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}

void layInfoLine(const InfoLine& line, const InfoLineSizes& sizes)
{
    const double gap = key("Common_padding_offset");
    const double h = sizes.height;
    ui::View& icon = *line.icon;
    // The live tag has no neighbour, so it starts at the icon's left edge.
    layStripItem(*line.liveTag, icon, {}, nullptr, key("LiveTag_width"), h, gap);
    // With the live tag hidden, the name falls back to the icon and starts one padding gap to its
    // right.
    layStripItem(*line.name, icon, {line.liveTag}, &icon, cappedWidth(*line.name, h, sizes.nameCap), h, gap);
    // Count, time and tag have no fallback. If everything before them is hidden, they start at the
    // icon's left edge. For example, a hidden live tag and name put the count where the icon is.
    layStripItem(*line.count, icon, {line.name, line.liveTag}, nullptr, cappedWidth(*line.count, h, sizes.countCap), h,
                 gap);
    layStripItem(*line.time, icon, {line.count, line.name, line.liveTag}, nullptr,
                 cappedWidth(*line.time, h, sizes.timeCap), h, gap);
    layStripItem(*line.tag, icon, {line.time, line.count, line.name, line.liveTag}, nullptr, sizes.tag.width,
                 sizes.tag.height, gap);
}

bool isLiveKind(const std::string& memberType)
{
    // Exactly these three member types count as live for the count text.
    return memberType == "live" || memberType == "liveroom" || memberType == "vrlive";
}

void bindLiveTag(std::shared_ptr<ui::Label>& liveTag, const OVHomeInfo& info)
{
    // A live tag appears only for clickType "adin" with a non-empty live status. The label the
    // helper returns replaces the caller's pointer.
    if (info.meb_clickType() == "adin" && !info.meb_liveStatus().empty())
        liveTag = GeneralUtils::commonSetLiveTagLabel(liveTag, info.meb_liveStatus());
    else
        liveTag->setHidden(true);
}

void bindSelfMedia(ui::View& icon, ui::Label& name, const ui::Label& liveTag, const std::string& weName)
{
    // The name and icon show only with a name and a hidden live tag, so this relies on bindLiveTag
    // having run first. The text is set even when the name stays hidden.
    const bool shown = !weName.empty() && liveTag.isHidden();
    name.setText(weName);
    icon.setHidden(!shown);
    name.setHidden(!shown);
}

void bindCount(ui::Label& count, const OVHomeInfo& info)
{
    const bool live = isLiveKind(info.memberType());
    // Live items show the online count with "人在线"; all others show the play count with "次播放". An
    // empty value hides the label and clears its text.
    const std::string raw = live ? info.meb_onlineNo() : info.meb_playTime();
    count.setHidden(raw.empty());
    count.setText(raw.empty() ? std::string() : countText(raw, live ? "人在线" : "次播放"));
}

void bindFetchTime(ui::Label& time, const OVHomeInfo& info)
{
    // The request time is read as a number and described relative to now. An empty description
    // hides the label.
    const std::string text = GeneralUtils::compareCurrentTime(base::doubleValue(info.requestDateTime()));
    time.setText(text);
    time.setHidden(text.empty());
}

void bindTag(std::shared_ptr<ui::Label>& tag, const OVHomeInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    // The tag is unhidden first. The model's own tag text wins; otherwise the helper chooses one
    // from the member type and the channel's show type, and its returned label replaces the
    // pointer.
    tag->setHidden(false);
    if (!info.tag().empty())
        tag->setText(info.tag());
    else
        tag = GeneralUtils::commonSetTagLabel(tag, info.memberType(), showTypeOf(menuInfo));
}

} // namespace FeedCellParts
