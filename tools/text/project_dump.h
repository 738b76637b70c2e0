// Project block to project text (YAML): the inverse of the project builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vanu {

// Writes the block as project text: every property the block holds, by name,
// in declaration order. A referenced component gets a generated Name and
// keeps its RefId, so building the text gives back the same bytes. On error
// (a damaged block, or a string that is not UTF-8 text, which YAML cannot
// carry) returns false and sets `error`.
bool DumpProjectBlock(const uint8_t* data, size_t size, std::string& text, std::string& error);

}  // namespace vanu
