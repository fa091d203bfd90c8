#pragma once

#include <string>
#include <string_view>

#include "platform/base/UrlCoding.h"

// Escapes what may not stand in a whole address, as the phone does for a URL text:
// "?", "&", "=", "/", ":" and "#" stay as they are.
inline std::string escapeAddress(std::string_view text)
{
    return base::percentEncode(text, "!*'();/?:@&=+$,#");
}
