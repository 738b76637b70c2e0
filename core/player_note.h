// The mark of a player program: an ELF note (owner "vanu", type 1, no
// description) in a section of its own. vanu-tool pack appends a game only
// to a program that carries it; stripping keeps note sections.
#pragma once

#include <cstdint>

namespace vanu {

// The note as it lies in the file: owner and type sizes, the type, and the
// owner with its terminator padded to a multiple of 4 bytes.
struct TPlayerNote {
  uint32_t OwnerSize = 5;
  uint32_t DescriptionSize = 0;
  uint32_t Type = 1;
  char Owner[8] = "vanu";
};

}  // namespace vanu
