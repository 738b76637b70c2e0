#include "tools/text/text_check.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <sstream>
#include <vector>

namespace vanu {

namespace {

TTextFault FaultAt(const YAML::Mark& mark, const std::string& message) {
  return TTextFault{mark.line + 1, mark.column + 1, message};
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
size_t SequenceLength(const std::string& text, size_t at) {
  auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0; };
  auto follows = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) { return byte(i) >= low && byte(i) <= high; };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = lead == 0xE0 ? follows(1, 0xA0) : lead == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = lead == 0xF0 ? follows(1, 0x90) : lead == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

bool CheckUtf8(const std::string& text, TTextFault& fault) {
  int32_t line = 1, column = 1;
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) {
      std::ostringstream byte;
      byte << std::hex << std::uppercase << static_cast<int>(static_cast<uint8_t>(text[at]));
      fault = {line, column, "byte 0x" + byte.str() + " is not UTF-8; project text is UTF-8 throughout"};
      return false;
    }
    if (text[at] == '\n') {
      ++line;
      column = 0;
    }
    ++column;
    at += length;
  }
  return true;
}

// Whether the quoted scalar starting at `at` closes before the text ends.
// The reader takes the rest of the file as the scalar when it does not.
bool QuoteCloses(const std::string& text, size_t at) {
  const char quote = text[at];
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;  // an escaped character, perhaps a quote
    } else if (text[i] == quote) {
      if (quote == '"' || i + 1 >= text.size() || text[i + 1] != '\'') return true;
      ++i;  // '' is a quote inside single quotes
    }
  }
  return false;
}

// Follows the reader's events, counting the values each anchor stands for
// with its aliases expanded.
class TEventCheck : public YAML::EventHandler {
 public:
  explicit TEventCheck(const std::string& text) : Text(text) {}

  void OnDocumentStart(const YAML::Mark& mark) override {
    if (++Documents > 1)
      throw FaultAt(mark, "a second document starts here; project text holds one document (one root component)");
  }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { Finished(anchor, {1, 0}); }
  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    const size_t at = static_cast<size_t>(mark.pos);
    if (tag == "!" && at < Text.size() && (Text[at] == '"' || Text[at] == '\'') && !QuoteCloses(Text, at))
      throw FaultAt(mark, "this quoted text is never closed: the file ends inside it");
    Finished(anchor, {1, static_cast<int64_t>(value.size())});
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    if (anchor >= Sizes.size() || Sizes[anchor].Values < 0)
      throw FaultAt(mark, "this alias stands inside the value its anchor names; an alias cannot contain itself");
    const TSize repeated = Sizes[anchor];
    Expanded.Values += repeated.Values;
    Expanded.Bytes += repeated.Bytes;
    if (Expanded.Values > MaxAliasValues)
      throw FaultAt(mark, "aliases repeat more than " + std::to_string(MaxAliasValues) +
                              " values in all by here; a project text may expand to no more");
    if (Expanded.Bytes > MaxAliasBytes)
      throw FaultAt(mark, "aliases repeat more than 16 MiB of text in all by here; a project text may expand to no more");
    Finished(0, repeated);
  }
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Started(anchor);
  }
  void OnSequenceEnd() override { Ended(); }
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
    Started(anchor);
  }
  void OnMapEnd() override { Ended(); }

 private:
  // What a value stands for with its aliases expanded.
  struct TSize {
    int64_t Values = 0;
    int64_t Bytes = 0;  // of its scalars
  };
  struct TOpen {
    YAML::anchor_t Anchor;
    TSize Size;  // so far, itself included
  };
  const std::string& Text;
  int32_t Documents = 0;
  TSize Expanded;           // what aliases have added
  std::vector<TSize> Sizes; // by anchor; Values -1 while it is being read
  std::vector<TOpen> Open;  // maps and sequences being read, outermost first

  void Started(YAML::anchor_t anchor) {
    if (anchor) {
      if (anchor >= Sizes.size()) Sizes.resize(anchor + 1);
      Sizes[anchor].Values = -1;
    }
    Open.push_back({anchor, {1, 0}});
  }
  void Ended() {
    const TOpen done = Open.back();
    Open.pop_back();
    Finished(done.Anchor, done.Size);
  }
  void Finished(YAML::anchor_t anchor, TSize size) {
    if (anchor) {
      if (anchor >= Sizes.size()) Sizes.resize(anchor + 1);
      Sizes[anchor] = size;
    }
    if (!Open.empty()) {
      Open.back().Size.Values += size.Values;
      Open.back().Size.Bytes += size.Bytes;
    }
  }
};

// The lines of a text up to a given one, without their line breaks.
class TLines {
 public:
  TLines(const std::string& text, int32_t last) : Text(text) {
    size_t at = 0;
    while (static_cast<int32_t>(Starts.size()) <= last) {
      Starts.push_back(at);
      at = text.find('\n', at);
      if (at == std::string::npos) break;
      ++at;
    }
  }
  // Line `line` (from 0); empty past the end.
  std::string operator[](int32_t line) const {
    if (line < 0 || line >= static_cast<int32_t>(Starts.size())) return "";
    const size_t start = Starts[line], end = Text.find('\n', start);
    std::string found = Text.substr(start, end == std::string::npos ? end : end - start);
    if (!found.empty() && found.back() == '\r') found.pop_back();
    return found;
  }

 private:
  const std::string& Text;
  std::vector<size_t> Starts;
};

// Where a tab stands in the line's indentation, the "- " of list entries
// included; npos when none does.
size_t TabInIndentation(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') return i;
    const bool dash = line[i] == '-' && i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t');
    if (line[i] != ' ' && !dash) return std::string::npos;
  }
  return std::string::npos;
}

bool IsContent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first != std::string::npos && line[first] != '#';
}

// The reader stops with "illegal map value" at a key's ':' when the line is
// indented more than the one above it (whose value is then read as going
// on); a ': ' inside a value on the key's own line stops it too, and is
// another mistake.
bool IsIndentedMore(const TLines& lines, int32_t line, int32_t column) {
  const std::string here = lines[line];
  const size_t indent = here.find_first_not_of(' ');
  if (indent == std::string::npos || static_cast<size_t>(column) < indent) return false;
  if (here.substr(indent, column - indent).find(": ") != std::string::npos) return false;
  for (int32_t above = line - 1; above >= 0; --above) {
    const std::string previous = lines[above];
    if (IsContent(previous)) return indent > previous.find_first_not_of(' ');
  }
  return false;
}

}  // namespace

TTextFault ExplainReaderError(const std::string& text, int32_t line, int32_t column, const std::string& message) {
  const TLines lines(text, line);
  const std::string here = lines[line];
  const size_t tab = TabInIndentation(here);
  if (tab != std::string::npos)
    return {line + 1, static_cast<int32_t>(tab) + 1,
            "a tab indents this line; YAML indents with spaces only: replace the tab with spaces"};
  const bool misplaced = message == YAML::ErrorMsg::END_OF_MAP || message == YAML::ErrorMsg::END_OF_SEQ ||
                         (message == YAML::ErrorMsg::MAP_VALUE && IsIndentedMore(lines, line, column));
  if (misplaced && IsContent(here))
    return {line + 1, static_cast<int32_t>(here.find_first_not_of(' ')) + 1,
            "this line is indented differently from the lines of the same list or map above it (or puts a "
            "list entry \"- \" among the keys of a map): line it up with the entries it belongs to"};
  return {line + 1, column + 1, message};
}

bool CheckProjectText(const std::string& text, TTextFault& fault) {
  if (!CheckUtf8(text, fault)) return false;
  std::istringstream stream(text);
  YAML::Parser parser(stream);
  TEventCheck check(text);
  try {
    while (parser.HandleNextDocument(check)) {
    }
  } catch (const TTextFault& found) {
    fault = found;
    return false;
  }
  return true;
}

}  // namespace vanu
