#pragma once

#include <string>

#include "platform/ui/gfx/AttributedString.h"

namespace ui {

class View;

// Ends editing in a view's tree: the first responder resigns when it is the view or lies
// inside it; with force it resigns without asking its delegate. Returns true when no
// first responder is left in the tree.
bool endEditing(View& view, bool force);
// The application-wide form (resigning "to no target"): whatever is first responder
// resigns. Returns true when nothing is first responder afterwards.
bool endEditingEverywhere(bool force = false);
// True while a forced end runs: text inputs do not ask their delegates then.
bool isForcedEndEditing();

// Range arithmetic of the text inputs, in UTF-16 units; a range never splits a
// surrogate pair.
namespace textinput {
// Within the text, widened to whole characters.
TextRange clampRange(const std::string& text, TextRange range);
std::string replaceRange(const std::string& text, TextRange range, const std::string& replacement);
// The character that ends at index (two units for a pair).
TextRange characterBefore(const std::string& text, size_t index);
} // namespace textinput

} // namespace ui
