#pragma once

#include <string>

// Facts of the application package: its identifier and its short version
// ("CFBundleShortVersionString"), which requests and statistics send.
namespace AppBundle {

std::string bundleIdentifier();
std::string shortVersion();

} // namespace AppBundle
