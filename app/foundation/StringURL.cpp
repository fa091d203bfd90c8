/*
 * Collects web links by searching a lowered copy for either scheme; each link runs to the next
 * space.
 */
#include "app/foundation/StringURL.h"

#include "platform/base/Strings.h"

namespace StringURL {

std::vector<std::string> fetchURLs(std::string_view text)
{
    std::vector<std::string> out;
    std::string lower = base::toLower(text);
    size_t from = 0;
    while (from < lower.size()) {
        size_t a = lower.find("http://", from);
        size_t b = lower.find("https://", from);
        // min picks the earlier scheme, and is npos only when neither remains.
        size_t start = std::min(a, b);
        if (start == std::string::npos)
            break;
        size_t end = lower.find(' ', start);
        if (end == std::string::npos)
            end = lower.size();
        // The link is cut from the original text, so it keeps its case.
        out.emplace_back(text.substr(start, end - start));
        from = end;
    }
    return out;
}

} // namespace StringURL
