// vanu-tool bitmap: produces a project's bitmaps headless and writes them
// as PNG files, so a texture can be looked at without a scene around it.
#pragma once

#include <ostream>
#include <string>

namespace vanu {

struct TBitmapPreview {
  std::string Input;   // a project block, or project text (.yaml, .yml)
  std::string Name;    // the bitmap to write; empty with All
  bool All = false;    // every bitmap of the project
  std::string Output;  // the PNG file, or with All the directory
};

// A bitmap's name is the Name project text gives it, or in a block the name
// `vanu-tool dump` gives a referenced component (Bitmap_7); with All, a
// bitmap that has neither is written as bitmap_N.png, N counting the
// project's bitmaps from 1 in file order. Returns the exit status: 0 done,
// 1 with a message on `err` when the input cannot be read or built, the
// name is unknown or a file cannot be written. Code that fails the
// load-time check, or content beyond the content budget, ends the process
// with FatalError, as the player would. Components that need a running game
// are left out of the producer lists (LeaveOutGameClasses).
int PreviewBitmaps(const TBitmapPreview& preview, std::ostream& out, std::ostream& err);

}  // namespace vanu
