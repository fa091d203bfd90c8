#pragma once

// Installs the audio programmes: the audio player page's tabs and tool bar, and the column
// list the router opens for a card's "更多", and the background audio player's way to hide
// the floating audio entry.
namespace AudioInstall {

void install();

} // namespace AudioInstall
