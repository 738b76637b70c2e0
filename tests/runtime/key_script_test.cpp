/*
 * Checks the key-script reader and how its changes are applied. ParseKeyScript turns a script into
 * a list of TInputChange in frame order. Blank lines and # comments are skipped; a range is a
 * press plus a later release; and any bad line fails the whole script with a file:line message.
 * ApplyInputChanges applies the changes due up to a given frame and returns the index of the next
 * change, which the caller passes back on its next call.
 */
#include "runtime/key_script.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace vanu {
namespace {

std::vector<TInputChange> ParseOrFail(const std::string& text) {
  std::vector<TInputChange> changes;
  std::string error;
  // Fails the test with the parser's own message, yet still returns what was parsed, so the
  // comparison that follows also reports.
  EXPECT_TRUE(ParseKeyScript(text, "keys.txt", changes, error)) << error;
  return changes;
}

// "frame:key:down" or "frame:mouse X Y", one per change, for compact checks.
std::string Describe(const std::vector<TInputChange>& changes) {
  std::string text;
  for (const TInputChange& c : changes) {
    text += std::to_string(c.Frame) + ":";
    // A key of 0 marks a pointer move, not a key.
    if (c.Key == 0)
      text += "mouse " + std::to_string(c.X) + " " + std::to_string(c.Y);
    else
      text += std::to_string(c.Key) + (c.Down ? "v" : "^");
    text += " ";
  }
  return text;
}

TEST(ParseKeyScript, ReadsKeysButtonsPointerAndRanges) {
  const std::string script =
      "# the demo, played\n"
      "\n"
      "10 down space   # names in any case\n"
      "11 up Space\n"
      "20-22 down Left\n"
      "22 down a\n"
      "23 down 7\n"
      "23 down Esc\n"
      "23 mouse 160 120\n"
      "24-24 mouse down Right\n";
  // A range A-B presses at A and releases at B + 1: 20-22 releases on frame 23, and 24-24 on frame
  // 25.
  EXPECT_EQ(Describe(ParseOrFail(script)),
            "10:32v 11:32^ 20:60v 22:65v "
            // The range's release comes first on its frame: it was written
            // before the lines of that frame.
            "23:60^ 23:55v 23:27v 23:mouse 160 120 24:125v 25:125^ ");
  // Enter and Return give the same code.
  EXPECT_EQ(Describe(ParseOrFail("5 down Enter\n5 down Return\n5 down Tab\n5 down Up\n5 down Down\n5 down Right\n6 up >\n")),
            "5:13v 5:13v 5:9v 5:94v 5:95v 5:62v 6:62^ ");
  EXPECT_EQ(Describe(ParseOrFail("")), "");
}

TEST(ParseKeyScript, BadLinesNameTheirLine) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  const Case cases[] = {
      {"1 down Space\n2 down Spcae\n", "keys.txt:2: unknown key 'Spcae' (did you mean 'Space'?)"},
      {"1 down Shift\n", "keys.txt:1: unknown key 'Shift'; keys are A to Z, 0 to 9, Space, Left"},
      {"1 mouse down Lfet\n", "keys.txt:1: unknown mouse button 'Lfet' (did you mean 'Left'?)"},
      {"30 down A\n20 down B\n", "keys.txt:2: frame 20 comes after frame 30: lines go in frame order"},
      {"-3 down A\n", "keys.txt:1: frame -3 is negative: frames count from 0"},
      {"3--4 down A\n", "keys.txt:1: frame -4 is negative"},
      {"80-40 down A\n", "keys.txt:1: the frames 80-40 end before they begin"},
      {"40-80 up A\n", "keys.txt:1: a range holds a key down"},
      {"4-8 mouse 1 2\n", "keys.txt:1: the pointer moves at one frame"},
      {"4 mouse 1 -2\n", "keys.txt:1: expected a pointer position in window pixels from 0 to 65535, found '-2'"},
      {"x down A\n", "keys.txt:1: expected a frame number, found 'x'"},
      {"99999999999 down A\n", "keys.txt:1: frame 99999999999 is beyond any run"},
      {"4 press A\n", "keys.txt:1: expected 'FRAME down KEY'"},
      {"4 down A B\n", "keys.txt:1: expected 'FRAME down KEY'"},
      {"4\n", "keys.txt:1: expected 'FRAME down KEY'"},
  };
  for (const Case& c : cases) {
    std::vector<TInputChange> changes;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.Text, "keys.txt", changes, error)) << c.Text;
    // rfind at position 0 tests for a prefix, so messages may go on past the expected text, for
    // example to list the keys.
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave: " << error;
    // On failure, no partial list is left behind.
    EXPECT_TRUE(changes.empty());
  }
}

TEST(ApplyInputChanges, MakesEachFramesChangesThroughTheKeyMap) {
  ResetInput();
  const std::vector<TInputChange> changes = ParseOrFail("2-3 down Left\n3 mouse 7 9\n3 mouse down Left\n5 down q\n");
  size_t next = 0;
  // The returned index is passed back each time, so each change is applied once; frame 0 applies
  // nothing here.
  next = ApplyInputChanges(changes, next, 0);
  EXPECT_FALSE(IsKeyDown('<'));
  next = ApplyInputChanges(changes, next, 2);
  EXPECT_TRUE(IsKeyDown('<'));
  EXPECT_EQ(Input.KeyStates[37], 1);
  next = ApplyInputChanges(changes, next, 3);
  EXPECT_TRUE(IsKeyDown('<'));
  EXPECT_TRUE(IsKeyDown('{'));
  EXPECT_EQ(Input.MouseX, 7);
  EXPECT_EQ(Input.MouseY, 9);
  // The range 2-3 releases on frame 4.
  next = ApplyInputChanges(changes, next, 4);
  EXPECT_FALSE(IsKeyDown('<'));
  next = ApplyInputChanges(changes, next, 5);
  EXPECT_TRUE(IsKeyDown('q'));
  EXPECT_EQ(next, changes.size());
  // Clears the global input again so the pressed keys do not carry into other tests.
  ResetInput();
}

}  // namespace
}  // namespace vanu
