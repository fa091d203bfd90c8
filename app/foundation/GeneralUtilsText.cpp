/*
 * Text helpers for display and input checks, each a static method that shares no state with the
 * others except the cached member-kind list in checkMemberTypeIsLegal. Counting helpers weigh
 * characters by width, with CJK ideographs counting double. Formatting helpers shorten play counts
 * and cut titles, and validators test whole strings against fixed character rules.
 */
#include <algorithm>
#include <cmath>
#include <mutex>
#include <cctype>
#include <cstring>

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "platform/base/Strings.h"

// Counts under 10000 come back as given, and larger ones are shown in units of ten thousand with
// one decimal, capped at 999.9. Example: "12345" gives 1.2345, printed "1.2万"; "0" and empty text
// give an empty string.
std::string GeneralUtils::changeStyleWithPlayCount(std::string_view playCount)
{
    if (playCount.empty() || playCount == "0")
        return "";
    if (base::intValue(playCount) < 10000)
        return std::string(playCount);
    float v = static_cast<float>(base::doubleValue(playCount)) / 10000;
    if (v > 1000)
        v = 999.9f;
    return printfString("%.1f万", static_cast<double>(v));
}

int GeneralUtils::shareCountWord(std::string_view text)
{
    // Bytes of the UTF-16 form that are not zero, counted in halves.
    int count = 0;
    for (char16_t u : base::toUtf16(text)) {
        // Example: 'a' (0x0061) adds 1 and '中' (0x4E2D) adds 2, so "a中" gives 3, which (3 + 1) / 2
        // rounds up to 2; two ASCII letters count as one word.
        count += (u & 0xFF) != 0;
        count += (u >> 8) != 0;
    }
    return (count + 1) / 2;
}

std::string GeneralUtils::stringInterception(std::string_view text)
{
    // The ASCII parenthesis is tried first, so when both kinds appear the cut is at the ASCII one
    // even if the full-width one comes earlier.
    size_t cut = text.find('(');
    if (cut == std::string_view::npos)
        cut = text.find("（");
    return std::string(cut == std::string_view::npos ? text : text.substr(0, cut));
}

float GeneralUtils::notRounding(float value, int afterPoint)
{
    // Decimal arithmetic on the value's printed digits, cut towards minus infinity.
    if (!std::isfinite(value))
        return value;
    std::string digits = printfString("%.6f", static_cast<double>(value));
    bool negative = !digits.empty() && digits[0] == '-';
    size_t point = digits.find('.');
    // Example: 2.379 with two places prints "2.379000", keeps "2.37", finds a non-zero dropped
    // digit and returns 2.37; -2.379 gives -2.37 minus 0.01, so -2.38. Six or more places return
    // the value unchanged, since the printed form has only six, and a negative count acts as zero.
    int keep = std::max(afterPoint, 0);
    if (point == std::string::npos || digits.size() - point - 1 <= static_cast<size_t>(keep))
        return value;
    std::string kept = digits.substr(0, point + (keep > 0 ? 1 + keep : 0));
    bool dropped = digits.find_first_not_of('0', point + 1 + keep) != std::string::npos;
    double result = std::strtod(kept.c_str(), nullptr);
    if (negative && dropped)
        result -= std::pow(10.0, -keep);
    return static_cast<float>(result);
}

bool GeneralUtils::checkMemberTypeIsLegal(const std::optional<std::string>& memberType)
{
    if (!memberType)
        return false;
    // Built once per device; a low-end phone does not get the VR kinds.
    static std::mutex mutex;
    static std::string builtFor;
    static std::vector<std::string> kinds;
    std::lock_guard<std::mutex> lock(mutex);
    std::string machine = DeviceInfo::GetUserDevice();
    // The list is rebuilt whenever the device string changes, and the mutex keeps two callers from
    // rebuilding it at once.
    if (kinds.empty() || builtFor != machine) {
        bool low = DeviceInfo::checkIsLowIPhone();
        kinds = {"video", "lianbo", "focus", "cmpptopic", "live", "adout", "adin", "advert", "gin", "gout", "liveroom"};
        if (!low)
            kinds.push_back("vrlive");
        kinds.insert(kinds.end(), {"adapp", "adnew"});
        if (!low)
            kinds.push_back("vrvideo");
        builtFor = machine;
    }
    // Exact membership: a part of a kind ("ad", "") is not a kind the rows know.
    return std::find(kinds.begin(), kinds.end(), *memberType) != kinds.end();
}

bool GeneralUtils::validateEmail(std::string_view text)
{
    // [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}, the whole text
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    auto alpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0)
        return false;
    std::string_view local = text.substr(0, at);
    std::string_view domain = text.substr(at + 1);
    if (!std::all_of(local.begin(), local.end(), [&](char c) { return alnum(c) || std::strchr("._%+-", c); }))
        return false;
    if (!std::all_of(domain.begin(), domain.end(), [&](char c) { return alnum(c) || c == '.' || c == '-'; }))
        return false;
    size_t dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    std::string_view top = domain.substr(dot + 1);
    return top.size() >= 2 && std::all_of(top.begin(), top.end(), alpha);
}

bool GeneralUtils::isMobileNumber(std::string_view text)
{
    // Any mainland mobile number (1, then 3-9, then nine digits); which carrier
    // serves it is the server's business.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The text must be exactly eleven ASCII digits; spaces, a leading plus or a country code make
    // it fail.
    return text.size() == 11 && text[0] == '1' && text[1] >= '3' && text[1] <= '9'
        && std::all_of(text.begin() + 2, text.end(), digit);
}

bool GeneralUtils::judgeIsNumberString(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return false;
    return std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string GeneralUtils::clipWrodWithString(const std::optional<std::string>& text, int length)
{
    if (!text)
        return "";
    std::u16string units = base::toUtf16(*text);
    int limit = 2 * length;
    int count = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // a pair outside the basic plane is one character and is never split
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size())
            ++i;
        // Ideographs in U+4E00 to U+9FFF weigh 2 and everything else weighs 1, against a limit of
        // twice the length. The character that reaches the limit is kept, so a final ideograph can
        // go one over. Example: length 2 with "中中中" stops at 4 after two characters, and "abcdef"
        // stops after four.
        count += (u >= 0x4E00 && u <= 0x9FFF) ? 2 : 1;
        if (count >= limit)
            return base::fromUtf16(std::u16string_view(units).substr(0, i + 1));
    }
    return *text;
}
