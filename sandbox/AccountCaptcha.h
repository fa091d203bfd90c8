#pragma once

#include <string>

namespace sandbox {

// A captcha picture of the code: PNG bytes, 100×40, digits over noise lines.
std::string captchaPng(const std::string& code);

} // namespace sandbox
