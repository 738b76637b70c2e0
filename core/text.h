// Text helpers on zero-terminated 8-bit strings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vanu {

// Copies length characters and a terminator into storage that lives until
// the process ends: project strings are never freed and clones share them.
const char* KeepString(const char* text, size_t length);

// Writes the digits of value truncated toward zero, with a leading "-" when
// value < 0 (so -0.5 gives "-0"). Values beyond the int64 range print as its
// nearest end (infinities too), NaN as "0". Returns destination. Needs room
// for 21 characters.
char* FloatToIntText(char* destination, float value);

}  // namespace vanu
