// vanu-tool run: project text built in memory and played in a window. With
// Live, the text and every file it names are watched, and each save builds
// the project again: a good build replaces the game in the same window (its
// size and place stay), a save that does not build leaves the game playing
// and shows the build's message over it and on stderr until a save builds.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "app/application.h"
#include "platform/command_line.h"
#include "platform/file_watch.h"

namespace vanu {

struct TLiveRun {
  std::string ProjectPath;
  bool Live = false;
  // The tool's own run: once the game builds, FatalError also shows a box
  // and the OpenGL library is loaded (a test does what it needs itself).
  bool OwnProcess = false;
  TJApplication* Game = nullptr;  // the game playing: the last good build
  std::string Message;            // why the last save did not build; empty after a good one
  TFileWatch Watch;               // the project text and the files it names
  uint8_t EscapeQuits = 0;        // the playing game's, read by the message loop
  TGameSwitches Switches;         // -f, -w and -s, for every build that plays
  // Called with each finished frame, after the message is drawn, before the
  // swap (tests read the picture there).
  std::function<void()> FrameDrawn;
};

// Builds the project and starts it as the player does (StartGame: the window
// opens). False, with nothing started and the message on `err`, when it does
// not build.
bool StartLiveRun(TLiveRun& run, std::ostream& err);

// One frame: when Live and a watched file changed, the project is built
// again first (messages to `err`); then the playing game's frame. False once
// the game ends.
bool LiveFrame(TLiveRun& run, std::ostream& err);

// Ends the game and closes the window.
void EndLiveRun(TLiveRun& run);

// StartLiveRun, the message loop of LiveFrame until the game ends, then
// EndLiveRun. Returns the exit status: 1 when the first build fails.
int RunLive(TLiveRun& run, std::ostream& err);

}  // namespace vanu
