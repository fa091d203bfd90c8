#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/Limits.h"
#include "platform/base/Value.h"

// Small conversions the models share.
namespace ModelValues {

// A number as the phone's number class writes it: "125", "12.5"; "" for nothing.
std::string numberText(std::optional<double> value);

// A reply's text at key as import keeps it: at most maxBytes, cut between characters
// (for the fields a model sets itself instead of importing them).
std::string replyText(const base::Value& dict, const char* key, size_t maxBytes = base::limits::kMaxTextBytes);

} // namespace ModelValues
