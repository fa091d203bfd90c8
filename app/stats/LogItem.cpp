/*
 * Helpers for filling record objects: a channel path prefixed by the item's special content kind,
 * and the editor channel id read from the current app state.
 */
#include "app/stats/LogItem.h"

#include "app/foundation/AppState.h"

namespace LogItemFields {

std::string markedPath(const std::string& path, const std::string& memberType)
{
    if (path.empty())
        return "";
    if (memberType == "lianbo")
        return "12766_" + path;
    if (memberType == "focus")
        return "12767_" + path;
    if (memberType == "cmpptopic")
        return "12768_" + path;
    return path;
}

std::string editorChannelId()
{
    auto state = AppState::current();
    return state ? state->echannelId : std::string();
}

} // namespace LogItemFields
