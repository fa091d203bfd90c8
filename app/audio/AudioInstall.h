#pragma once

// Installs the audio programmes: the audio player page's tabs and tool bar.
namespace AudioInstall {

void install();

} // namespace AudioInstall
