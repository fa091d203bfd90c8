/*
 * Ends editing and does UTF-16 range arithmetic for text inputs. endEditing resigns the first
 * responder only when it is a View inside the given tree. A forced end raises a counter around the
 * resign call so that isForcedEndEditing() reads true during it. The range functions convert UTF-8
 * to UTF-16 and move any boundary that falls inside a surrogate pair outward.
 */
#include "platform/ui/ResponderEditing.h"

#include <algorithm>

#include "platform/base/Strings.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
// A counter rather than a flag, so nested forced ends keep it raised until the outermost one
// returns.
int g_forced = 0;

bool resign(const std::shared_ptr<Responder>& responder, bool force)
{
    if (force)
        ++g_forced;
    bool done = responder->resignFirstResponder();
    if (force)
        --g_forced;
    return done;
}
} // namespace

bool endEditing(View& view, bool force)
{
    auto current = Responder::currentFirstResponder();
    auto asView = std::dynamic_pointer_cast<View>(current);
    // A responder that is not a view, or lies outside the tree, leaves nothing to end here.
    if (!asView || !asView->isDescendantOf(&view))
        return true;
    resign(current, force);
    // The result is read after the call because a responder may refuse to resign.
    return !current->isFirstResponder();
}

bool endEditingEverywhere(bool force)
{
    auto current = Responder::currentFirstResponder();
    if (!current)
        return true;
    resign(current, force);
    return !current->isFirstResponder();
}

bool isForcedEndEditing()
{
    return g_forced > 0;
}

namespace textinput {

namespace {
bool isHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

TextRange clampRange(const std::string& text, TextRange range)
{
    std::u16string u = base::toUtf16(text);
    size_t n = u.size();
    size_t start = std::min(range.location, n);
    // The location is capped at the end, and the length at what remains; in 5 units, {3, 10}
    // becomes {3, 2}.
    size_t end = start + std::min(range.length, n - start);
    // A start on a low surrogate moves back to its high surrogate; with a pair at 1-2, location 2
    // becomes 1.
    if (start > 0 && start < n && isLow(u[start]) && isHigh(u[start - 1]))
        --start;
    // a caret stays a caret; a selection takes in the whole last character
    if (range.length == 0)
        end = start;
    else if (end > 0 && end < n && isLow(u[end]) && isHigh(u[end - 1]))
        ++end;
    return {start, end - start};
}

std::string replaceRange(const std::string& text, TextRange range, const std::string& replacement)
{
    std::u16string u = base::toUtf16(text);
    TextRange r = clampRange(text, range);
    u.replace(r.location, r.length, base::toUtf16(replacement));
    return base::fromUtf16(u);
}

TextRange characterBefore(const std::string& text, size_t index)
{
    std::u16string u = base::toUtf16(text);
    index = std::min(index, u.size());
    if (index == 0)
        return {0, 0};
    size_t start = index - 1;
    // When index follows a pair, both units are taken; in "a" followed by a pair at 1-2, index 3
    // gives {1, 2}.
    if (start > 0 && isLow(u[start]) && isHigh(u[start - 1]))
        --start;
    return {start, index - start};
}

} // namespace textinput

} // namespace ui
