/*
 * Keeps the machine's radio technology and carrier name in two process-wide optionals guarded by
 * one mutex, so every instance reads the same values, and the setter replaces both under one lock
 * so a reader never sees one new value with one old.
 */
#include "app/foundation/TelephonyNetworkInfo.h"

#include <mutex>

namespace {
std::mutex g_telephonyNetworkInfoMutex;
std::optional<std::string> g_radio;
std::optional<std::string> g_carrier;
} // namespace

std::optional<std::string> TelephonyNetworkInfo::currentRadioAccessTechnology() const
{
    std::lock_guard<std::mutex> lock(g_telephonyNetworkInfoMutex);
    return g_radio;
}

std::optional<std::string> TelephonyNetworkInfo::carrierName() const
{
    std::lock_guard<std::mutex> lock(g_telephonyNetworkInfoMutex);
    return g_carrier;
}

void TelephonyNetworkInfo::setMachineTelephony(std::optional<std::string> radio, std::optional<std::string> carrier)
{
    std::lock_guard<std::mutex> lock(g_telephonyNetworkInfoMutex);
    g_radio = std::move(radio);
    g_carrier = std::move(carrier);
}
