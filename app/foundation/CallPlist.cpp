/*
 * Reads and writes property-list files named after a key in the cache folder, and reads built-in
 * lists from the package. Only arrays and dictionaries pass in either direction.
 */
#include "app/foundation/CallPlist.h"
#include "platform/base/Json.h"

#include "app/foundation/AppBundle.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/base/Files.h"
#include "platform/base/PropertyList.h"

std::string CallPlist::fileLocation(std::string_view name)
{
    return base::fs::join(GeneralUtils::getCachePath(), std::string(name) + ".plist");
}

std::optional<base::Value> CallPlist::getPlistWithName(std::string_view name)
{
    auto value = base::PropertyList::readFile(fileLocation(name));
    if (!value || !(value->is_array() || value->is_object()))
        return std::nullopt;
    return value;
}

bool CallPlist::saveToPlist(std::string_view name, const base::Value& data)
{
    if (!data.is_array() && !data.is_object())
        return false;
    auto path = base::fs::confinedPath(GeneralUtils::getCachePath(), std::string(name) + ".plist");
    // A name that confinedPath refuses gives no path and false, before anything is written.
    return path && base::PropertyList::writeFile(*path, data);
}

bool CallPlist::clearPlist(std::string_view name)
{
    // Clearing overwrites the file with an empty array rather than deleting it, so
    // getPlistWithName then returns an empty array, not nothing.
    return saveToPlist(name, base::Value::array());
}

std::optional<base::Value> CallPlist::getClockWithName(std::string_view name)
{
    auto path = AppBundle::resourcePath(name, "plist");
    if (!path)
        return std::nullopt;
    auto value = base::PropertyList::readFile(*path);
    if (!value || !value->is_array())
        return std::nullopt;
    return value;
}
