#pragma once

#include <optional>
#include <string>

// Small conversions the models share.
namespace ModelValues {

// A number as the phone's number class writes it: "125", "12.5"; "" for nothing.
std::string numberText(std::optional<double> value);

} // namespace ModelValues
