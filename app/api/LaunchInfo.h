#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// What the launch request says about this start: the server's date and time, the change
// stamps of the channel lists, the review flag and the hot words. One per process, never
// stored; empty until the launch reply arrives. Main thread.
class LaunchInfo : public base::Object {
public:
    static std::shared_ptr<LaunchInfo> sharedInstance();

    // Fills every field from the launch reply; a missing key leaves its field empty.
    void saveLaunchInfo(const base::Value& reply);
    // Whether the channel entry gets a red dot: the channel-list stamp differs from the
    // one the user last saw (setting "channelUpdate") and the server asks for the dot.
    static bool channelUpdateShowRedDotOrNot();

    std::optional<std::string> serverDate; // "date"
    std::optional<std::string> serverTime; // "systemTime", milliseconds since 1970
    std::optional<std::string> serverWeek; // "day"
    std::optional<std::string> channelUpdate; // "channelUpdate"
    std::optional<std::string> liveTypeUpdate; // "liveUpdate"
    std::optional<std::string> channelStatus; // "channelStatus"
    std::optional<std::string> myMediaUpdate; // "myMediaUpdate"
    std::vector<std::string> hotwords; // "hotwords"
    // "inreview": only "0" (or the number 0) says the version is not under review.
    bool isInReview = false;
};

// The phone's boolValue of a text: skips leading white space, a sign and zeros, then
// true for "Y", "y", "T", "t" or a digit 1-9.
bool textBoolValue(const std::string& text);
