/*
 * Turns the text of a key script into a frame-sorted list of input changes, and makes those
 * changes frame by frame during a run. ParseKeyScript drops each line's '#' comment, splits it
 * into words and reads the frame or FIRST-LAST range; ParseLine turns the remaining words into
 * key, mouse-button or pointer changes. A bad line throws TBadLine, which becomes a "file:line:
 * what" error with the list cleared. ApplyInputChanges walks the sorted list from an index the
 * caller keeps, so it must be called with rising frame numbers.
 */
#include "runtime/key_script.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <sstream>

#include "core/fatal.h"
#include "core/name_suggestion.h"
#include "platform/files.h"
#include "platform/input.h"

namespace vanu {

namespace {

struct TMouseButton {
  const char* Name;
  uint8_t Key;
};
constexpr TMouseButton MouseButtons[] = {
    {"Left", LeftMouseButtonKey}, {"Middle", MiddleMouseButtonKey}, {"Right", RightMouseButtonKey}};

// Thrown by the line parser with what is wrong; the caller adds the place.
struct TBadLine {
  std::string What;
};

// Succeeds only when from_chars consumes the whole text, so " 5", "5x" and "+5" are all rejected.
bool ParseInt(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && last == end;
}

int32_t ParseFrame(const std::string& text) {
  int64_t frame = 0;
  if (!ParseInt(text, frame)) throw TBadLine{"expected a frame number, found '" + text + "'"};
  if (frame < 0) throw TBadLine{"frame " + text + " is negative: frames count from 0"};
  // Frames stay below INT32_MAX, so the range release at last + 1 cannot overflow.
  if (frame >= INT32_MAX) throw TBadLine{"frame " + text + " is beyond any run"};
  return int32_t(frame);
}

uint8_t ParseKey(const std::string& name) {
  // A single letter or digit names itself, uppercased: "a" gives 'A'. A single other character,
  // such as "<", is looked up in the table by its Character.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return uint8_t(std::toupper(static_cast<unsigned char>(name[0])));
  std::vector<std::string> known;
  for (const TKeyName& key : KeyNames) {
    // A key by its name, or by the character a KeyPress's Keys gives it ("<").
    if (strcasecmp(name.c_str(), key.Name) == 0 || name == std::string(1, key.Character))
      return uint8_t(key.Character);
    known.push_back(key.Name);
  }
  throw TBadLine{"unknown key '" + name + "'" + DidYouMean(name, known) +
                 "; keys are A to Z, 0 to 9, Space, Left, Right, Up, Down, Enter, Return, Tab, Escape and Esc"};
}

uint8_t ParseMouseButton(const std::string& name) {
  std::vector<std::string> known;
  for (const TMouseButton& button : MouseButtons) {
    if (strcasecmp(name.c_str(), button.Name) == 0) return button.Key;
    known.push_back(button.Name);
  }
  throw TBadLine{"unknown mouse button '" + name + "'" + DidYouMean(name, known) +
                 "; the buttons are Left, Middle and Right"};
}

int32_t ParseCoordinate(const std::string& text) {
  int64_t value = 0;
  if (!ParseInt(text, value) || value < 0 || value > 65535)
    throw TBadLine{"expected a pointer position in window pixels from 0 to 65535, found '" + text + "'"};
  return int32_t(value);
}

const char* const Grammar = "expected 'FRAME down KEY', 'FRAME up KEY', 'FRAME mouse X Y' or 'FRAME mouse down BUTTON' "
                            "(FIRST-LAST for a key held over those frames)";

// One line's words after its frames: the changes it makes at `first`, and
// for a range the release after `last`.
void ParseLine(const std::vector<std::string>& words, int32_t first, int32_t last, bool range,
               std::vector<TInputChange>& changes) {
  // The verb sits one word later after "mouse": "91 mouse down Left" has its verb at index 2, "30
  // down Space" at index 1.
  const bool mouse = words.size() > 1 && words[1] == "mouse";
  const size_t verb = mouse ? 2 : 1;
  // Four words with no down/up after "mouse" mean a pointer move: "90 mouse 160 120" gives {90, 0,
  // false, 160, 120}, and Key 0 tells ApplyInputChanges to move the pointer.
  if (mouse && words.size() == 4 && words[2] != "down" && words[2] != "up") {
    if (range) throw TBadLine{"the pointer moves at one frame: write 'FRAME mouse X Y'"};
    changes.push_back({first, 0, false, ParseCoordinate(words[2]), ParseCoordinate(words[3])});
    return;
  }
  // A key line must have exactly three words and a mouse-button line exactly four.
  if (words.size() != verb + 2 || (words[verb] != "down" && words[verb] != "up")) throw TBadLine{Grammar};
  const bool down = words[verb] == "down";
  if (range && !down) throw TBadLine{"a range holds a key down: write 'FIRST-LAST down KEY'"};
  const uint8_t key = mouse ? ParseMouseButton(words[verb + 1]) : ParseKey(words[verb + 1]);
  changes.push_back({first, key, down});
  // A release that would fall on frame INT32_MAX is dropped, since a run's frame index stays below
  // Frames, an int32_t.
  if (range && last + 1 < INT32_MAX) changes.push_back({last + 1, key, false});
}

}  // namespace

bool ParseKeyScript(const std::string& text, const std::string& fileName, std::vector<TInputChange>& changes,
                    std::string& error) {
  changes.clear();
  std::istringstream lines(text);
  std::string line;
  int32_t previous = 0;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    // Text from the first '#' onwards is ignored, so a line holding only a comment or spaces
    // yields no words and is skipped.
    std::istringstream wordsIn(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; wordsIn >> word;) words.push_back(word);
    if (words.empty()) continue;
    try {
      // The search starts at index 1, so "-5" keeps its sign and is reported as negative. "40-80"
      // splits at index 2 into 40 and 80.
      const size_t dash = words[0].find('-', 1);
      const bool range = dash != std::string::npos;
      const int32_t first = ParseFrame(words[0].substr(0, dash));
      const int32_t last = range ? ParseFrame(words[0].substr(dash + 1)) : first;
      if (last < first) throw TBadLine{"the frames " + words[0] + " end before they begin"};
      // Lines are checked by their first frame only. A range's release may land after later lines'
      // frames, and the stable sort below puts it in place.
      if (first < previous)
        throw TBadLine{"frame " + std::to_string(first) + " comes after frame " + std::to_string(previous) +
                       ": lines go in frame order"};
      previous = first;
      ParseLine(words, first, last, range, changes);
    } catch (const TBadLine& bad) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + bad.What;
      changes.clear();
      return false;
    }
  }
  // A range's release belongs among the changes of its frame, after those
  // of the lines before it: a stable sort keeps that order.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TInputChange& a, const TInputChange& b) { return a.Frame < b.Frame; });
  return true;
}

std::vector<TInputChange> ReadKeyScript(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadFileBytes(path, bytes, why, MaxKeyScriptBytes)) FatalError("the key script " + path + " " + why);
  std::vector<TInputChange> changes;
  std::string error;
  if (!ParseKeyScript(std::string(bytes.begin(), bytes.end()), path, changes, error)) FatalError(error);
  return changes;
}

size_t ApplyInputChanges(const std::vector<TInputChange>& changes, size_t next, int32_t frame) {
  // The loop uses <= rather than ==, so changes for frames the caller skipped are still made on
  // the next call. With changes at frames 30 and 31, a call for frame 30 with next 0 makes the
  // first change and returns 1.
  for (; next < changes.size() && changes[next].Frame <= frame; ++next) {
    const TInputChange& change = changes[next];
    if (change.Key == 0)
      SetMousePosition(change.X, change.Y);
    else
      SetKeyState(Input.KeyMap[change.Key], change.Down);
  }
  return next;
}

}  // namespace vanu
