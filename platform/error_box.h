// The message box that reports a fatal error to a player who started the
// game without a terminal.
#pragma once

namespace vanu {

// From now on, FatalError and ShowErrorBox also show a message box captioned
// "VANU Error" (owned by the game window when it exists) whenever a display
// can show one. Until then, and in headless runs, they print to stderr only.
void EnableErrorBoxes();

// Prints "VANU Error: <text>" to stderr and shows the error box, without
// ending the process.
void ShowErrorBox(const char* text);

// Each back end's own box, shown once boxes are enabled: it returns at once
// when no display can show one (headless runs, no display).
void ShowSystemErrorBox(const char* text);

}  // namespace vanu
