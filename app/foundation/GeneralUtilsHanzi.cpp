#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <memory>

#include "app/foundation/GeneralUtils.h"

namespace {

// To Latin, then the tone marks dropped. Building a transliterator compiles its rules,
// so each thread keeps the one it made.
icu::Transliterator* latinTransliterator()
{
    thread_local std::unique_ptr<icu::Transliterator> translit = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            "Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            t.reset();
        return t;
    }();
    return translit.get();
}

} // namespace

std::optional<std::string> GeneralUtils::hanziCharactor(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    icu::Transliterator* translit = latinTransliterator();
    if (!translit)
        return std::nullopt;
    icu::UnicodeString latin = icu::UnicodeString::fromUTF8(*text);
    translit->transliterate(latin);

    // The first character of every word between spaces (a pair stays whole).
    icu::UnicodeString initials;
    bool atWordStart = true;
    for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
        UChar32 c = latin.char32At(i);
        if (c == u' ') {
            atWordStart = true;
            continue;
        }
        if (atWordStart)
            initials.append(c);
        atWordStart = false;
    }
    if (initials.isEmpty())
        return std::nullopt;
    initials.toLower(icu::Locale::getRoot());
    std::string out;
    initials.toUTF8String(out);
    return out;
}
