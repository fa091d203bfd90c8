#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

class OVChannelInfo;
class OVHomeInfo;

// What the feed rows share: screen classes, the colours of their texts, the grey
// title of a seen item, the count and duration texts, picture loading and the left
// to right chain of their information strip.
namespace FeedCellParts {

// The screen classes the rows size their texts by: 1242 × 2208 is large, 750 × 1334 and
// 1125 × 2001 middle, any other mode (or none) small.
bool isLarge();
double bySize(double large, double middle, double small);
// A layout-metrics value in points.
double key(std::string_view name);

ui::Color titleColor(); // 38, 38, 38
ui::Color seenTitleColor(); // 160, 160, 160
ui::Color greyText(); // 153, 153, 153
ui::Color tagRed(); // 231, 31, 25
ui::Color liveRed(); // 245, 67, 67

// The title colour by the grey list: seen when the item was opened in the menu's
// channel; never seen without a menu.
ui::Color greyRuleColor(const std::string& itemId, const std::shared_ptr<OVChannelInfo>& menuInfo);
// The menu's show type for the tag texts ("" without a menu).
std::string showTypeOf(const std::shared_ptr<OVChannelInfo>& menuInfo);

// One line, tail truncation, clear background.
std::shared_ptr<ui::Label> createLabel();

// The labels the rows share, each with its look set.
// A title of up to `lines` lines in the title colour, left aligned, cut at the tail.
void setUpTitleLabel(ui::Label& label, int lines, const ui::Color& background);
template <class LabelClass = ui::Label>
std::shared_ptr<LabelClass> createTitleLabel(int lines, const ui::Color& background = ui::Color::clear())
{
    auto label = std::make_shared<LabelClass>();
    setUpTitleLabel(*label, lines, background);
    return label;
}
// One left-aligned grey line (a name, a count, a time or a description).
std::shared_ptr<ui::Label> createGreyLabel();
// A short tag: one centred line in a thin rounded border.
std::shared_ptr<ui::Label> createTagLabel(const ui::Color& text, const ui::Color& border);
// The red "live" tag: white text on red, rounded.
std::shared_ptr<ui::Label> createLiveTagLabel();

// A round author picture of the given diameter with a thin light rim.
std::shared_ptr<ui::ImageView> createAvatarView(double diameter);

// The separator along the content's bottom between the side margins.
void layBottomLine(ui::View& line, const ui::View& content, double thickness = 0.5);
// The frame of the rows with a picture across: the title between the side margins from
// the content's top down to the picture, the separator along the bottom and the strip's
// icon at the left margin above it.
void layTitleOverPicture(ui::View& title, ui::View& picture, ui::View& line, ui::View& icon, ui::View& content);
// The frame of the rows with a picture beside the title: the picture at the top right,
// the title left of it as high as it, the separator along the bottom and the strip's
// icon at the left margin near the bottom.
void layTitleBesidePicture(ui::View& title, ui::View& picture, ui::View& line, ui::View& icon, ui::View& content);

// Pins a duration badge and its backdrop to the bottom right corner of a row's picture.
void layTimeBadge(ui::Label& time, ui::View& background, ui::View& picture, double width, double height);

// The width of the label's text in its font within an unbounded line of the height,
// rounded up; 0 for no text.
double measuredWidth(const ui::Label& label, double height);
// The measured width, or the cap when it is wider.
double cappedWidth(const ui::Label& label, double height, double cap);

// A count in the format: "次播放" or "人在线" after the count text of the raw value.
std::string countText(std::string_view raw, std::string_view suffix);
// A duration text of seconds given as text (read as a 64-bit integer).
std::string durationText(std::string_view seconds);

// The entries of a "|||" picture list; nothing for a missing list.
std::optional<std::string> firstPicture(const std::optional<std::string>& imageList);
// Loads the URL into the view with the named placeholder shown meanwhile (an empty URL
// leaves the placeholder).
void loadPicture(ui::ImageView& view, const std::string& url, const char* placeholder);
// Shows the named placeholder at once, and forgets a load still running for the view,
// so an earlier item's picture cannot arrive later.
void showPlaceholder(ui::ImageView& view, const char* placeholder);

// One item of the information strip: centred on the anchor's vertical centre, of the
// given size, with its left edge `gap` right of the first shown view of `before`
// (nearest first); when none is shown, `gap` right of `fallbackAfter`, or without one at
// the anchor's left edge. Its earlier constraints are replaced.
void layStripItem(ui::View& view, ui::View& anchor, std::initializer_list<ui::View*> before, ui::View* fallbackAfter,
                  double width, double height, double gap);

// The information strip of the feed rows, from left to right: the live tag in the
// icon's place, the self-media name, the count, the time text and the tag. A hidden item
// takes no room: each starts `gap` right of the nearest shown item before it (the name
// always after the icon, or the live tag when shown), else at the icon's left edge.
struct InfoLine {
    ui::View* icon;
    ui::Label* liveTag;
    ui::Label* name;
    ui::Label* count;
    ui::Label* time;
    ui::View* tag;
};
struct InfoLineSizes {
    double height; // of the texts and the live tag
    double nameCap;
    double countCap;
    double timeCap;
    ui::Size tag;
};
void layInfoLine(const InfoLine& line, const InfoLineSizes& sizes);

// Binding steps that the big-picture, three-picture and banner rows share.
// The live tag of an "adin" item with a live status; hidden otherwise.
void bindLiveTag(std::shared_ptr<ui::Label>& liveTag, const OVHomeInfo& info);
// Icon and name shown with a name unless the live tag takes their place; without a name
// both are hidden and the name emptied.
void bindSelfMedia(ui::View& icon, ui::Label& name, const ui::Label& liveTag, const std::string& weName);
// People online for live kinds, plays for the others; an empty value hides and empties it.
void bindCount(ui::Label& count, const OVHomeInfo& info);
// How long ago the item was fetched; hidden and emptied without a text.
void bindFetchTime(ui::Label& time, const OVHomeInfo& info);
// Shown with the item's own tag, else with the tag of its kind (which may hide it).
void bindTag(std::shared_ptr<ui::Label>& tag, const OVHomeInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo);
bool isLiveKind(const std::string& memberType);

} // namespace FeedCellParts
