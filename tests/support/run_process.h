// Runs a command line through the shell for tests that drive the built
// programs (the player, vanu-tool), collecting what it prints.
#pragma once

#include <string>

namespace vanu::test {

struct TProcess {
  int Status = -1;     // the exit status; -1 when it did not exit normally
  std::string Output;  // standard output and standard error, interleaved
};

// Runs `command` with `sh -c`, standard error joined to standard output.
TProcess RunProcess(const std::string& command);

// RunProcess for a program that opens a window: under Xvfb (DISPLAY set) on
// the X display, elsewhere on whatever SDL's headless paths fall back to.
TProcess RunWindowedProcess(const std::string& command);

}  // namespace vanu::test
