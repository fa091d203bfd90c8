#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/base/Object.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

// What a record object is filled from: a model object (feed item, video details, live
// channel, history row, ...) or a dictionary. The fill rules choose by its class.
using LogItem = std::variant<std::shared_ptr<base::Object>, base::Value>;

namespace LogItemFields {

// The item as an object of class T, or nullptr (also for a dictionary).
template <class T> std::shared_ptr<T> as(const LogItem& item)
{
    if (const auto* object = std::get_if<std::shared_ptr<base::Object>>(&item))
        return std::dynamic_pointer_cast<T>(*object);
    return nullptr;
}

// The item's dictionary, or nullptr when it is an object.
inline const base::Value* dictionary(const LogItem& item)
{
    const auto* value = std::get_if<base::Value>(&item);
    return value && value->is_object() ? value : nullptr;
}

// An item's channel path marked for the three special content kinds: "12766_" for
// "lianbo", "12767_" for "focus", "12768_" for "cmpptopic", put before a path that is
// not empty; the path alone for any other kind.
std::string markedPath(const std::string& path, const std::string& memberType);

// The editor channel id of the list the user is in ("" when none).
std::string editorChannelId();

} // namespace LogItemFields
