#pragma once

#include <optional>
#include <string>
#include <string_view>

// Facts of the application package: its identifier and its short version
// ("CFBundleShortVersionString"), which requests and statistics send.
namespace AppBundle {

std::string bundleIdentifier();
std::string shortVersion();

// The path of the package resource "<name>.<ext>" (the app/resources folder, where the
// built-in property lists and artwork live); nothing for a name that is not a plain
// file name, so a name can never reach outside the package.
std::optional<std::string> resourcePath(std::string_view name, std::string_view ext);

} // namespace AppBundle
