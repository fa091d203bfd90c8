#pragma once

#include <functional>
#include <memory>

class OVChNavMaskView;
namespace ui {
class PageContainer;
class View;
} // namespace ui

// What the channel pagers (the home tab's and the news tab's) build alike around their
// page container.
namespace ChannelPagerParts {

// The channel menu: 44 high under the status bar on the light bar colour, the titles
// laid out by their widths at one scale and without a slider, 15 points free at its end.
void styleMenu(ui::PageContainer& box);

// The menu's right end: a 34-point gap at the end of the titles and, over it, the button
// to the channel editor at the right of a screen `shorterSide` wide; a tap on it runs `edit`.
std::shared_ptr<OVChNavMaskView> installEditorEnd(ui::PageContainer& box, double shorterSide,
                                                  std::function<void()> edit);

// A channel title button of the menu, reused when the container keeps one.
std::shared_ptr<ui::View> menuItem(ui::PageContainer& box, const char* identifier);

} // namespace ChannelPagerParts
