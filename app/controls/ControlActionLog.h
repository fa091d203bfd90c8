#pragma once

#include <functional>

// The action records the player's controls send (numbers of the statistics table: 137
// mute on, 138 mute off, 139 ad detail, 140 ad tap, 147 progress drag, 152 definition,
// 154/155 glasses on/off, 156/157 motion on/off). They go to the statistics' action
// log unless another sender is installed.
namespace ControlActionLog {
using Sender = std::function<void(int eventType)>;
void setSender(Sender sender);
void send(int eventType);
} // namespace ControlActionLog
