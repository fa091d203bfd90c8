/*
 * Keeps the installed makers in function-local statics and forwards each make call to them.
 * makeTabs and makeTools return null until install has set a maker, and again after install is
 * given an empty one.
 */
#include "app/playing/FMAudioParts.h"

namespace FMAudioParts {

namespace {

TabsMaker& tabsMaker()
{
    // Made on first use, so install and the make calls work whatever the order of static start-up.
    static TabsMaker maker;
    return maker;
}

ToolsMaker& toolsMaker()
{
    static ToolsMaker maker;
    return maker;
}

} // namespace

void install(TabsMaker tabs, ToolsMaker tools)
{
    tabsMaker() = std::move(tabs);
    toolsMaker() = std::move(tools);
}

std::shared_ptr<FMAudioTabs> makeTabs(const ui::Rect& frame, const std::vector<std::string>& titles,
                                      const std::weak_ptr<FMAudioTabsDelegate>& delegate)
{
    return tabsMaker() ? tabsMaker()(frame, titles, delegate) : nullptr;
}

std::shared_ptr<FMPlayerTools> makeTools(const ui::Rect& frame)
{
    return toolsMaker() ? toolsMaker()(frame) : nullptr;
}

} // namespace FMAudioParts
