// Checks project text before the YAML reader builds its tree, for what that
// reader lets through silently or cannot bear: bytes that are not UTF-8, a
// quoted text the file ends inside, a second document, aliases that contain
// themselves or expand the text without bound.
#pragma once

#include <cstdint>
#include <string>

namespace vanu {

// Values (scalars, maps, sequences) and bytes of scalar text that aliases may
// add to a text in all, counting each alias as the whole value it repeats.
// An alias is a convenience for repeating a part of a project a few times;
// this keeps a text of a few lines from standing for more components, or
// more code to compile, than time and memory allow.
inline constexpr int64_t MaxAliasValues = 1000000;
inline constexpr int64_t MaxAliasBytes = int64_t{16} << 20;

// Where and what the first problem is; line and column count from 1.
struct TTextFault {
  int32_t Line = 1;
  int32_t Column = 1;
  std::string Message;
};

// False, with `fault` set, when the text has one of the problems above.
// Throws the reader's YAML::Exception on a syntax error.
bool CheckProjectText(const std::string& text, TTextFault& fault);

// The YAML reader's syntax error `message` at `line` and `column` (from 0)
// in plain words where it comes from a tab in the indentation or from a
// line indented unlike the list or map it belongs to; otherwise the
// reader's message as it stands.
TTextFault ExplainReaderError(const std::string& text, int32_t line, int32_t column, const std::string& message);

}  // namespace vanu
