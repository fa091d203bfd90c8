#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

class FMColumnInfo;
class FMResourceInfo;

// The audio page's two tabs and its tool bar belong to the audio programmes, which build on
// the playing pages: the page reaches them through these interfaces, made by the makers the
// audio programmes install at start-up.

// What the tabs ask of the audio page.
class FMAudioTabsDelegate {
public:
    virtual ~FMAudioTabsDelegate() = default;
    // 0 first load or retry, 1 pull-down refresh, 2 next page.
    virtual void requestVideoRelateListWithDirection(long direction) = 0;
    virtual void requestAudioFMColumnInfo() = 0;
};

// The tabs "选集" (the programme's audio list) and "详情" (the column's details).
class FMAudioTabs {
public:
    using AudioList = std::vector<std::shared_ptr<FMResourceInfo>>;
    virtual ~FMAudioTabs() = default;

    virtual std::shared_ptr<ui::ViewController> viewController() = 0;
    // Run with the row of a tapped list row.
    virtual void setFmSelectBlock(std::function<void(long row)> block) = 0;
    virtual void setAudioList(const AudioList& list) = 0;
    virtual void setPlayingIndex(long index) = 0;
    virtual void focusFMPlayingInfoInTable() = 0;
    virtual void setColumnInfo(const std::shared_ptr<FMColumnInfo>& info) = 0;
    virtual void setIsRefreshing(bool refreshing) = 0;
    virtual void setIsLoadingMore(bool loading) = 0;
    virtual long currentIndex() const = 0;
    // state 0 waiting, 1 content, 2 failure; index 0 the list tab, 1 the details tab.
    virtual void resetNetworkStateViewWith(long state, long index, bool isLastPage, long direction) = 0;
};

// The bar of download, favourite and share buttons under the audio player.
class FMPlayerTools {
public:
    virtual ~FMPlayerTools() = default;
    virtual std::shared_ptr<ui::View> barView() = 0;
    virtual std::shared_ptr<ui::Button> downLoadButton() = 0;
    virtual std::shared_ptr<ui::Button> collectButton() = 0;
    virtual std::shared_ptr<ui::Button> shareButton() = 0;
};

namespace FMAudioParts {

using TabsMaker = std::function<std::shared_ptr<FMAudioTabs>(
    const ui::Rect& frame, const std::vector<std::string>& titles, const std::weak_ptr<FMAudioTabsDelegate>& delegate)>;
using ToolsMaker = std::function<std::shared_ptr<FMPlayerTools>(const ui::Rect& frame)>;

// Empty makers take the parts away again (the page then shows the player alone).
void install(TabsMaker tabs, ToolsMaker tools);
std::shared_ptr<FMAudioTabs> makeTabs(const ui::Rect& frame, const std::vector<std::string>& titles,
                                      const std::weak_ptr<FMAudioTabsDelegate>& delegate);
std::shared_ptr<FMPlayerTools> makeTools(const ui::Rect& frame);

} // namespace FMAudioParts
