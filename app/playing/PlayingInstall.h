#pragma once

// Installs the playing pages: the on-demand page for the item router, and the feed's
// route to it that hands the running list player over without a gap.
namespace PlayingInstall {

void install();

} // namespace PlayingInstall
