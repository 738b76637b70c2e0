// The player's own command-line words: --help, --version, and an error for
// switches it does not know (the game's switches follow the platform's rules).
#pragma once

#include <string>
#include <vector>

namespace vanu {

// What the player prints for --help: the usage lines and its options, both
// from the table the parser uses (runtime/player_options.h), with the
// platform's switches.
std::string PlayerUsage();

// The exit status for a command line the player does not understand, the
// same as vanu-tool's.
inline constexpr int ExitUnknownSwitch = 2;

// Handles --help and --version (printing to stdout) and returns true when the
// player should end at once. An argument that looks like a switch but asks
// for none of "f", "w" or "s" ends the player: "vanu: unknown switch -x" and
// the usage lines on stderr, exit status ExitUnknownSwitch.
// args is argv with the program first and the player's other options
// (runtime/player_options.h) taken out.
bool TakeUsageArguments(const std::vector<std::string>& args);

}  // namespace vanu
