#pragma once

#include <string>

// The push tags built from what the user watches: the plays of each channel are counted
// (in normal use as "SP", after opening the push message that started the application as
// "PSP") and the channel counted most recently at least the configured number of times
// becomes the tag "SP:<channel>" or "PSP:<channel>". With the publisher and device tags
// they go into the tag list registered with the push token. Main thread only.
class PushVideoTag {
public:
    PushVideoTag() = delete;

    // Counts one play of the channel path; an unusable path counts nothing.
    static void setVideoTag(const std::string& channelPath, bool isPush);
    // "SP:<channel id>" / "PSP:<channel id>", or "" while no channel reaches the threshold.
    static std::string getPushSPTag();
    static std::string getPushPSPTag();
    static std::string getPublishID();
    static std::string getDev();
    // Start counting afresh once a tag has been registered.
    static void cleanSP();
    static void cleanPSP();
    // The channel id of a channel path: "a_b" and "a-b" give "a_b"; three or more parts
    // give the parts after the first joined by "_"; one part gives "".
    static std::string getChannelID(const std::string& channelPath);
};
