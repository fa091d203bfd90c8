#pragma once

#include <string>

namespace ui {

// Claims the next free numbered picture file in dir (made if missing): prefix plus a
// zero-padded number above `index` and above every one already there, then ".png".
// The file is created empty and exclusively, so two apps writing into one folder never
// pick the same name; index is moved to the number taken. "" when nothing can be made.
std::string claimShotFile(const std::string& dir, const std::string& prefix, int digits, int& index);

} // namespace ui
