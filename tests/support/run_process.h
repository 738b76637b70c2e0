// Runs a command line through the shell for tests that drive the built
// programs (the player, vanu-tool), collecting what it prints.
#pragma once

#include <string>
#include <vector>

namespace vanu::test {

struct TProcess {
  int Status = -1;     // the exit status; -1 when it did not exit normally
  std::string Output;  // standard output and standard error, interleaved
};

// Runs `command` with `sh -c`, standard error joined to standard output.
// Lines end in "\n" (the Windows player ends them in "\r\n", as Windows does).
TProcess RunProcess(const std::string& command);

// `text` with each "\r\n" made "\n".
std::string WithUnixLineEnds(const std::string& text);

// RunProcess for a program that opens a window: under Xvfb (DISPLAY set) on
// the X display, elsewhere on whatever SDL's headless paths fall back to.
TProcess RunWindowedProcess(const std::string& command);

// The player the tests drive as a program, as the words of its command line:
// this build's own, or the words of VANU_TEST_PLAYER when that is set
// (run-windows-tests.sh names the Windows build's player run through Wine).
std::vector<std::string> PlayerCommand();
// The same words as one command line for RunProcess.
std::string PlayerCommandLine();
// The words before the player's program: what runs a program built like it
// (empty for this build's own, Wine for the Windows player).
std::string PlayerRunnerLine();
// Whether the player under test is this build's own: tests of what only
// Linux has (signals, X11 windows, SDL's drivers) drive no other.
bool PlayerIsThisBuilds();

}  // namespace vanu::test
