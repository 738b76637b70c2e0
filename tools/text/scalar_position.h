// Where a character of a YAML scalar's value stands in the file, so that
// errors found inside a value (in code written as source text) name the
// file's own line and column.
#pragma once

#include <cstddef>
#include <string>

#include "tools/lang/expr_syntax.h"

namespace vanu {

// Where a YAML scalar starts: the position of its first character (the
// quote or the | or > indicator included), as yaml-cpp marks nodes, counted
// from 0.
struct TScalarMark {
  size_t Offset = 0;
  int32_t Line = 0;
  int32_t Column = 0;
};

// The file position (from 1) of position `inner` (from 1) of `value`, the
// scalar at `mark` in `text`. Exact for literal blocks (|) and for values
// on one line; for other values that span lines (folded or flow) it is the
// scalar's start, because folding has removed the line breaks it would need.
TSourcePosition ScalarCharacterPosition(const std::string& text, const TScalarMark& mark, const std::string& value,
                                        TSourcePosition inner);

}  // namespace vanu
