#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// One function switch of the remote configuration: its value, a sampling ratio and the
// publish ids, device groups and client versions it applies to (an empty list: all).
class Configure : public base::Object {
public:
    int32_t ratio = 1;
    int32_t funCode = 1;
    std::vector<std::string> publishIDList;
    std::vector<std::string> versionList;
    // Single characters compared with the last character of the install time.
    std::vector<std::string> devList;

    // Takes an entry of the configuration file: "devCode", "ver" and "channelId" as
    // "#"-separated lists, "funCode" and "ratio" as integers when not empty.
    void setValue(const base::Value& entry);

    // Whether the switch applies to this client. With sampling, about one client in
    // `ratio` passes, drawn anew on every call; a ratio of 0 passes only a draw of 0 and
    // a negative ratio passes nobody.
    bool isRatio(bool sampling) const;

    // The source of the 32-bit draws (tests fix it); an empty function restores the default.
    static void setRandomSource(std::function<uint32_t()> source);
    static uint32_t random32();
};
