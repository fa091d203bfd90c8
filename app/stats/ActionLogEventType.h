#pragma once

#include <cstdint>
#include <string>

// A numbered user action (1 to 186; 0 is none) reported as an action record.
using ActionLogEventType = int32_t;

namespace ActionLogEvents {

struct Event {
    const char* id; // "" for the numbers whose id carries a value (16, 47, 59, 114, 117, 118)
    const char* act; // "" when the event has no act value
};

// The action id and act value of an event number; both "" outside 1 to 186.
Event lookup(ActionLogEventType event);

} // namespace ActionLogEvents
