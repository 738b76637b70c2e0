// The player's command line: the project file and the switches.
#pragma once

#include <string>
#include <vector>

namespace vanu {

// The process's arguments as UTF-8, argv[0] first: main's own on Linux,
// whose arguments are the bytes given; on Windows the system's UTF-16
// command line, since main's are in a narrow code page that cannot hold
// every name a file may have.
std::vector<std::string> ProcessArguments(int argc, char** argv);

// The game's switches: "-f" full screen, "-w" in a window, "-s" without
// sound. The player reads them once and hands them to the frame driver.
struct TGameSwitches {
  bool Fullscreen = false;
  bool Windowed = false;
  bool NoSound = false;
};

// Records the process's arguments; argv[0] is the program path.
void SetCommandLine(int argc, const char* const* argv);

// The argument naming the project file: the first after the program path
// that is not a switch (it neither begins with "-" nor is "/" and one
// character); null when there is none.
const char* CommandLineProjectFile();

// The switches among args (argv with the program first). A switch counts
// when an argument contains "-" immediately followed by its letter, or is
// exactly "/" and the letter (case-sensitive); "-fullscreen" counts for "f".
// The program path and the project file argument are not scanned: on Linux
// every absolute path has "/" before letters, and "my-shooter.dat" has "-s".
TGameSwitches ReadGameSwitches(const std::vector<std::string>& args);

// The project's full-screen setting after the switches: "f" sets it, "w"
// clears it and wins when both are given.
bool FullscreenFromSwitches(bool projectFullscreen, const TGameSwitches& switches);

}  // namespace vanu
