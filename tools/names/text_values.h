// What the project text reader and writer share: how numbers are spelled,
// how property elements are named, and how classes and properties are found
// by name.
#pragma once

#include <cstdint>
#include <string>

#include "core/component.h"

namespace vanu {

// The shortest text that reads back as exactly this float; ".nan", ".inf"
// and "-.inf" for the special values (a NaN's payload is not kept).
std::string FormatFloat(float value);

// Reads a float written in decimal or exponent notation, an integer, or
// .nan / .inf / -.inf (YAML's spellings). False when `text` is anything else
// or lies beyond the float range.
bool ParseFloat(const std::string& text, float& value);

// Reads a decimal integer; false when `text` is anything else.
bool ParseInteger(const std::string& text, int64_t& value);

// The descriptor of c's class with this name, null when none.
const TJProperty* FindProperty(const TJComponent* c, const std::string& name);

// The class name a property holds (Holds<T>()): the registered name of T, or
// T's own name without namespace and T/TJ prefix for unregistered bases.
std::string HeldClassName(const TJProperty& p);

}  // namespace vanu
