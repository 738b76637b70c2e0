// The default font, DejaVu Sans Mono in bold and regular, compiled into the
// player from the files in platform/fonts/ (the build writes the arrays).
#pragma once

#include <cstdint>

namespace vanu {

// Whole TrueType files.
extern const uint8_t BoldFontFile[];
extern const uint8_t RegularFontFile[];

}  // namespace vanu
