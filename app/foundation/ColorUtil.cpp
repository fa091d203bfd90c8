/*
 * Turns hexadecimal colour texts into colours. The one-argument form peels an alpha prefix off
 * five- or nine-character texts and hands the rest to the two-argument form, which expands three
 * digits to six and reads each pair through scanHex. The fixed theme colours are plain 8-bit
 * constructions.
 */
#include "app/foundation/ColorUtil.h"

#include <cctype>

namespace ColorUtil {

namespace {

// Leading hexadecimal digits (after an optional "0x"), as a scanner reads them.
unsigned scanHex(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Reading stops at the first non-hex character, so "0xZZ" reads as 0 and "1G" as 1; there
        // is no overflow check, and the calls in this file pass at most two digits.
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

std::string withHash(std::string_view hex)
{
    if (!hex.empty() && hex[0] == '#')
        return std::string(hex);
    return "#" + std::string(hex);
}

} // namespace

std::optional<ui::Color> colorWithHexString(std::string_view hex, double alpha)
{
    if (hex.empty())
        return std::nullopt;
    std::string text = withHash(hex);
    // After "#" is added, only 4 or 7 characters can be read; any other length, e.g. "#12345",
    // gives opaque white rather than nothing.
    if (text.size() != 7 && text.size() != 4)
        return ui::Color::rgba255(255, 255, 255, 1);
    if (text.size() == 4)
        text = hexStringTransformFromThreeCharacters(text);
    // Each pair is read as "0x" plus two digits, so "#FF8000" gives part(1)=255, part(3)=128,
    // part(5)=0.
    auto part = [&](size_t at) { return static_cast<int>(hexValueToUnsigned("0x" + text.substr(at, 2))); };
    return colorWith8BitRed(part(1), part(3), part(5), alpha);
}

std::optional<ui::Color> colorWithHexString(std::string_view hex)
{
    if (hex.empty())
        return std::nullopt;
    std::string text = withHash(hex);
    // A five- or nine-character text carries alpha first: "#8F00" has one alpha digit, doubled to
    // "88" = 136/255 ≈ 0.53, and the colour "#F00", later expanded to "#FF0000".
    if (text.size() == 5 || text.size() == 9) {
        size_t digits = text.size() == 5 ? 1 : 2;
        std::string a = text.substr(1, digits);
        if (digits == 1)
            a += a;
        double alpha = scanHex(a) / 255.0;
        return colorWithHexString("#" + text.substr(1 + digits), alpha);
    }
    return colorWithHexString(text, 1);
}

ui::Color colorWith8BitRed(int red, int green, int blue, double alpha)
{
    return ui::Color::rgba255(red, green, blue, alpha);
}

std::string hexStringTransformFromThreeCharacters(std::string_view hex)
{
    if (hex.size() != 4 || hex[0] != '#')
        return std::string(hex);
    std::string out = "#";
    // Each of the three digits is doubled: "#1A3" becomes "#11AA33".
    for (size_t i = 1; i < 4; ++i)
        out.append(2, hex[i]);
    return out;
}

unsigned hexValueToUnsigned(std::string_view hex)
{
    return scanHex(hex);
}

ui::Color getVTSeparatorColor()
{
    return colorWith8BitRed(204, 204, 204);
}
ui::Color getVTSliderColor()
{
    return colorWith8BitRed(194, 39, 39);
}
ui::Color getVTSliderBGColor()
{
    return colorWith8BitRed(229, 229, 229);
}
ui::Color getVTItemColor()
{
    return colorWith8BitRed(50, 50, 50);
}
ui::Color getVTItemSelectColor()
{
    return colorWith8BitRed(169, 37, 37);
}
ui::Color getVTEditBtnColor()
{
    return colorWith8BitRed(169, 37, 37);
}
ui::Color getVTEditBtnHeightlightColor()
{
    return colorWith8BitRed(169, 37, 37, 0.6);
}
ui::Color getMainColor()
{
    return colorWith8BitRed(0, 0, 0);
}
ui::Color getMainTextColor()
{
    return colorWith8BitRed(0, 0, 0);
}
ui::Color getViewBackGroundColor()
{
    return colorWith8BitRed(0, 255, 0);
}
ui::Color getVTHeaderViewColor()
{
    return colorWith8BitRed(255, 0, 0);
}

} // namespace ColorUtil
