// Scripted input for headless runs: key presses and releases, mouse buttons
// and the pointer, each at a chosen frame, read from a small text file
// (--keys FILE):
//
//   # frames count from 0, as --save counts them
//   30 down Space        # Space is down from frame 30 ...
//   31 up Space          # ... and up again from frame 31
//   40-80 down Left      # held on frames 40 to 80, released on frame 81
//   90 mouse 160 120     # the pointer at (160, 120): window pixels, from the top left
//   91-95 mouse down Left
//
// Keys are named as the docs name them: A to Z, 0 to 9 and the names of
// platform/input.h's KeyNames (Space, Left, Enter, Escape, ...), in any case,
// or by the character a KeyPress's Keys gives them (<, >, ^, _).
// Mouse buttons are Left, Middle and Right. Lines go in frame order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// One change of the input, made just before its frame runs.
struct TInputChange {
  int32_t Frame = 0;
  uint8_t Key = 0;  // the character that names the key in KeyMap (a mouse button's too); 0 moves the pointer
  bool Down = false;
  int32_t X = 0;  // where the pointer moves
  int32_t Y = 0;
};

// The largest script read: far beyond any hand-written one, small enough to
// read before the game starts.
inline constexpr uint64_t MaxKeyScriptBytes = uint64_t{1} << 20;

// The changes `text` describes, in the order they are made. False with
// `error` set to "fileName:line: what is wrong" for the first bad line.
bool ParseKeyScript(const std::string& text, const std::string& fileName, std::vector<TInputChange>& changes,
                    std::string& error);

// Reads and parses the script at `path`; a file that cannot be read, is
// larger than MaxKeyScriptBytes or has a bad line: FatalError.
std::vector<TInputChange> ReadKeyScript(const std::string& path);

// Makes the changes of frame `frame`, starting at changes[next]; returns the
// index of the first change of a later frame.
size_t ApplyInputChanges(const std::vector<TInputChange>& changes, size_t next, int32_t frame);

}  // namespace vanu
