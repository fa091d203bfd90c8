#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utrans.h>
#include <unicode/utypes.h>

#include <limits>
#include <memory>
#include <vector>

#include "app/foundation/GeneralUtils.h"

namespace {

struct TransliteratorClose {
    void operator()(UTransliterator* t) const { utrans_close(t); }
};

// To Latin, then the tone marks dropped. Building a transliterator compiles its rules,
// so each thread keeps the one it made.
UTransliterator* latinTransliterator()
{
    thread_local std::unique_ptr<UTransliterator, TransliteratorClose> translit = [] {
        static const UChar rules[] = u"Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC";
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UTransliterator, TransliteratorClose> t(
            utrans_openU(rules, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status));
        if (U_FAILURE(status))
            t.reset();
        return t;
    }();
    return translit.get();
}

// The text as UTF-16 (ill-formed bytes become U+FFFD); nothing when it is too long to convert.
std::optional<std::vector<UChar>> toUtf16(const std::string& text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2))
        return std::nullopt;
    // UTF-16 never takes more units than UTF-8 takes bytes
    std::vector<UChar> out(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<size_t>(length));
    return out;
}

// Transliterates `text` in place; false when it fails.
bool transliterate(UTransliterator* translit, std::vector<UChar>& text)
{
    const int32_t original = static_cast<int32_t>(text.size());
    // Latin takes a few letters for each Han character: start with room for that, and
    // grow once more when the result needs it.
    int64_t capacity = static_cast<int64_t>(original) * 8 + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (capacity > std::numeric_limits<int32_t>::max())
            return false;
        std::vector<UChar> buffer(text.begin(), text.end());
        buffer.resize(static_cast<size_t>(capacity));
        int32_t length = original, limit = original;
        UErrorCode status = U_ZERO_ERROR;
        utrans_transUChars(translit, buffer.data(), &length, static_cast<int32_t>(capacity), 0, &limit, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            capacity = static_cast<int64_t>(length) + 16;
            continue;
        }
        if (U_FAILURE(status))
            return false;
        buffer.resize(static_cast<size_t>(length));
        text = std::move(buffer);
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> GeneralUtils::hanziCharactor(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    UTransliterator* translit = latinTransliterator();
    if (!translit)
        return std::nullopt;
    auto latin = toUtf16(*text);
    if (!latin || !transliterate(translit, *latin))
        return std::nullopt;

    // The first character of every word between spaces (a pair stays whole).
    std::vector<UChar> initials;
    bool atWordStart = true;
    const int32_t length = static_cast<int32_t>(latin->size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U16_NEXT(latin->data(), i, length, c);
        if (c == u' ') {
            atWordStart = true;
            continue;
        }
        if (atWordStart)
            initials.insert(initials.end(), latin->begin() + start, latin->begin() + i);
        atWordStart = false;
    }
    if (initials.empty())
        return std::nullopt;

    // Lower case by the root locale's rules (a letter may lengthen).
    std::vector<UChar> lower(initials.size() * 3 + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t lowerLength = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), initials.data(),
                                       static_cast<int32_t>(initials.size()), "", &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out(static_cast<size_t>(lowerLength) * 3 + 1, '\0');
    int32_t outLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &outLength, lower.data(), lowerLength, 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<size_t>(outLength));
    return out;
}
