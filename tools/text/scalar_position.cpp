#include "tools/text/scalar_position.h"

#include <vector>

namespace vanu {

namespace {

// The lines of `text` without their line breaks (a "\r" before "\n" included).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

TSourcePosition ScalarCharacterPosition(const std::string& text, const TScalarMark& mark, const std::string& value,
                                        TSourcePosition inner) {
  const TSourcePosition start{mark.Line + 1, mark.Column + 1};
  const char first = mark.Offset < text.size() ? text[mark.Offset] : '\0';
  if (first == '|') {
    // A literal block keeps every line as written below its header, less
    // the block's indentation: what a line is longer in the file than in the
    // value is that indentation.
    const std::vector<std::string> fileLines = Lines(text);
    const std::vector<std::string> valueLines = Lines(value);
    const size_t index = static_cast<size_t>(inner.Line - 1);
    const size_t fileLine = static_cast<size_t>(mark.Line) + 1 + index;
    if (index >= valueLines.size() || fileLine >= fileLines.size()) return start;
    const size_t indent = fileLines[fileLine].size() >= valueLines[index].size()
                              ? fileLines[fileLine].size() - valueLines[index].size()
                              : 0;
    return {static_cast<int32_t>(fileLine) + 1, static_cast<int32_t>(indent) + inner.Column};
  }
  if (first == '>' || inner.Line != 1 || value.find('\n') != std::string::npos) return start;
  const int32_t quote = first == '"' || first == '\'' ? 1 : 0;
  return {start.Line, start.Column + quote + inner.Column - 1};
}

}  // namespace vanu
