// The player's own command-line words: --help, --version, and a warning for
// switches it does not know (the game's switches are read by the platform).
#pragma once

#include <string>
#include <vector>

namespace vanu {

// What the player prints for --help.
extern const char* const PlayerUsage;

// Handles --help and --version (printing to stdout) and returns true when the
// player should end at once. Otherwise prints one warning to stderr for each
// argument that looks like a switch but asks for none of "f", "w" or "s".
// args is argv with the program first and the headless options taken out.
bool TakeUsageArguments(const std::vector<std::string>& args);

}  // namespace vanu
