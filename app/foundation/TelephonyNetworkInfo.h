#pragma once

#include <optional>
#include <string>

#include "platform/base/Object.h"

// The phone's carrier and radio facts. This machine has neither a SIM nor a radio,
// so both read as nothing unless a test (or the window's debug keys) sets the
// machine's telephony to something else.
class TelephonyNetworkInfo : public base::Object {
public:
    // Radio access technology names as the phone spells them.
    static constexpr const char* GPRS = "CTRadioAccessTechnologyGPRS";
    static constexpr const char* Edge = "CTRadioAccessTechnologyEdge";
    static constexpr const char* WCDMA = "CTRadioAccessTechnologyWCDMA";
    static constexpr const char* HSDPA = "CTRadioAccessTechnologyHSDPA";
    static constexpr const char* HSUPA = "CTRadioAccessTechnologyHSUPA";
    static constexpr const char* CDMA1x = "CTRadioAccessTechnologyCDMA1x";
    static constexpr const char* CDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
    static constexpr const char* CDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
    static constexpr const char* CDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
    static constexpr const char* eHRPD = "CTRadioAccessTechnologyeHRPD";
    static constexpr const char* LTE = "CTRadioAccessTechnologyLTE";

    // The current radio technology, nothing when there is no radio link.
    std::optional<std::string> currentRadioAccessTechnology() const;
    // The SIM's carrier name, nothing without a SIM.
    std::optional<std::string> carrierName() const;

    // What the machine reports from now on (nothing and nothing by default).
    static void setMachineTelephony(std::optional<std::string> radio, std::optional<std::string> carrier);
};
