#pragma once

// Installs the playing pages: the on-demand, topic, audio and full-screen pages for the item router, and the feed's
// route to the on-demand page that hands the running list player over without a gap.
namespace PlayingInstall {

void install();

} // namespace PlayingInstall
