#pragma once

// Makes the browser and the text message page the screens the item router, the launch ad
// and the players open, and the news tab the root screen of its tab. Called once at start-up.
namespace WebPagesInstall {

void install();

} // namespace WebPagesInstall
