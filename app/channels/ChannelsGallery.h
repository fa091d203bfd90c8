#pragma once

#include <memory>
#include <string>

#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"

namespace ui {
class View;
}

// The home channel order view with sample channels, for a look and a try by hand
// (--gallery channels): taps move channels between the grids, "编辑" switches edit mode, a
// long press drags an own tile. Nothing is saved; the edited flags go to a scratch home.
namespace ChannelsGallery {

// A scratch app home for the run, the state holder and the store. False (and the reason)
// when the store cannot be opened.
bool prepare(std::string* error = nullptr);
// Sample rows (unsaved rows of the open store): eight own channels, four recommended ones
// (two with a tag, one with a seven-character name) and ten news channels.
OVChannelInfoList sampleOwnChannels();
OVChannelInfoList sampleRecommendedChannels();
NewsChannelList sampleNewsChannels();
// The order view under a 64-point bar, filling the screen.
std::shared_ptr<ui::View> makeRoot();

} // namespace ChannelsGallery
