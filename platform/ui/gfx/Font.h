#pragma once

#include <string>

namespace ui {

enum class FontWeight { Regular = 400, Medium = 500, Bold = 700 };

struct FontMetrics {
    double ascender = 0; // above the baseline, positive
    double descender = 0; // below the baseline, negative as on the phone
    double lineHeight = 0; // ascender - descender + leading
};

// A font of a size. The system font is Noto Sans CJK SC (regular, medium); named
// Latin fonts map to Noto Sans of the same weight, any other name to the system
// font. The fonts come from the project's own font setup, never from the machine's.
class Font {
public:
    Font();
    static Font system(double size);
    static Font systemMedium(double size);
    static Font boldSystem(double size);
    static Font system(double size, FontWeight weight);
    static Font named(const std::string& name, double size);
    // Reads the font setup on a helper thread (the system's font configuration, which the
    // text library waits for before its first layout, and the project's pinned fonts), so
    // the first text laid out finds it ready. Only the first call does anything.
    static void prepareInBackground();

    // The name it was asked for (".SystemFont" for the system font).
    const std::string& fontName() const { return m_name; }
    // The pinned family that draws it.
    const std::string& family() const { return m_family; }
    FontWeight weight() const { return m_weight; }
    double pointSize() const { return m_size; }
    Font withSize(double size) const;

    // Metrics through the current text measurer, so layout formulas stay consistent
    // with measurement (fixed metrics in tests).
    FontMetrics metrics() const;
    double lineHeight() const { return metrics().lineHeight; }
    double ascender() const { return metrics().ascender; }
    double descender() const { return metrics().descender; }

    bool operator==(const Font&) const = default;

    // The pinned families.
    static const char* systemFamily();
    static const char* latinFamily(FontWeight weight);

private:
    Font(std::string name, std::string family, FontWeight weight, double size);
    std::string m_name;
    std::string m_family;
    FontWeight m_weight = FontWeight::Regular;
    double m_size = 17;
};

} // namespace ui
