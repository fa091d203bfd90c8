#pragma once

// Installs the search start page as the screen the search entries open (the home feed's
// and the subscribe tab's bars, the live tab's search button).
namespace SearchInstall {

void install();

} // namespace SearchInstall
