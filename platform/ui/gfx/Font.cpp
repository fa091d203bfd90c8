/*
 * Turns a requested font name, weight and size into a Font drawn by one of two pinned families.
 * Names that start with a known Latin prefix go to the Latin family and every other name goes to
 * the CJK system family, with the weight guessed from words in the name. Sizes of zero or below
 * become 17 points. Metrics are not stored; each request asks the current text measurer.
 */
#include "platform/ui/gfx/Font.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

#include "platform/ui/gfx/TextMeasurer.h"

namespace ui {

namespace {

constexpr const char* kSystemName = ".SystemFont";

// The file check runs once, when the static local is first initialised. Later calls return that
// first answer even if the file appears or disappears afterwards.
bool hasLatinMedium()
{
    static const bool present = [] {
        struct stat st;
        return ::stat("/usr/share/fonts/truetype/noto/NotoSans-Medium.ttf", &st) == 0;
    }();
    return present;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Matching is a case-insensitive prefix test, so "Helvetica-Bold" and "HelveticaNeue" both match
// "helvetica". The short "sf" prefix catches any name that begins with those two letters.
bool isLatinName(const std::string& name)
{
    static const char* const latin[] = {"avenir",   "helvetica", "arial",       "georgia",      "times",
                                        "verdana",  "futura",    "gillsans",    "gill sans",    "trebuchet",
                                        "palatino", "optima",    "baskerville", "didot",        "menlo",
                                        "courier",  "sf",        ".sf",         "dinalternate", "din"};
    std::string n = lower(name);
    for (const char* prefix : latin)
        if (n.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The test order keeps semi-bold names out of Bold. "Avenir-DemiBold" contains "bold" but also
// "demibold", so it falls through to Medium. "Futura-Black" is Bold, and a name with none of these
// words is Regular.
FontWeight weightOfName(const std::string& name)
{
    std::string n = lower(name);
    auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
    if (has("heavy") || has("black") || (has("bold") && !has("semibold") && !has("demibold")))
        return FontWeight::Bold;
    if (has("medium") || has("semibold") || has("demibold") || has("demi"))
        return FontWeight::Medium;
    return FontWeight::Regular;
}

} // namespace

const char* Font::systemFamily()
{
    return "Noto Sans CJK SC";
}

const char* Font::latinFamily(FontWeight weight)
{
    // Without a Latin medium face the CJK family's medium (whose Latin letters are
    // of the same design weight) stands in, rather than a wrong-weight match.
    if (weight == FontWeight::Medium && !hasLatinMedium())
        return systemFamily();
    return "Noto Sans";
}

Font::Font()
    : Font(kSystemName, systemFamily(), FontWeight::Regular, 17)
{
}

Font::Font(std::string name, std::string family, FontWeight weight, double size)
    : m_name(std::move(name))
    , m_family(std::move(family))
    , m_weight(weight)
    , m_size(size > 0 ? size : 17)
{
}

Font Font::system(double size)
{
    return system(size, FontWeight::Regular);
}

Font Font::systemMedium(double size)
{
    return system(size, FontWeight::Medium);
}

Font Font::boldSystem(double size)
{
    return system(size, FontWeight::Bold);
}

Font Font::system(double size, FontWeight weight)
{
    return Font(kSystemName, systemFamily(), weight, size);
}

// The weight comes from the name in both branches. For a Latin name at Medium weight, latinFamily
// may still return the CJK family.
Font Font::named(const std::string& name, double size)
{
    FontWeight w = weightOfName(name);
    if (isLatinName(name))
        return Font(name, latinFamily(w), w, size);
    return Font(name, systemFamily(), w, size);
}

// Name, family and weight are kept. A non-positive size keeps the current size instead of falling
// back to 17.
Font Font::withSize(double size) const
{
    Font f = *this;
    f.m_size = size > 0 ? size : m_size;
    return f;
}

// Nothing is cached, so swapping the current measurer changes what later calls return.
FontMetrics Font::metrics() const
{
    return TextMeasurer::current().metrics(*this);
}

} // namespace ui
