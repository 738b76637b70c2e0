// The player's options: one table names each option, its argument, its help
// line and what it sets, so the parser and the --help text are made from the
// same rows. The player and vanu-tool capture both parse with it. The game's
// single-letter switches ("-f", "/w", "-s") are not options: they are read
// by the platform's rules (platform/command_line.h) from what the options
// leave, and handed down with them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/headless.h"

namespace vanu {

struct TPlayerOptions {
  bool Capture = false;  // --capture was given: run headless
  THeadlessRun Headless;
  bool Trace = false;
  std::optional<double> MaxFrameSeconds;  // the watchdog's limit, when given
  TGameSwitches Switches;
};

struct TPlayerOptionsParse;  // the parser's state while it takes options

// Which runs an option belongs to.
enum TPlayerOptionUse : uint8_t {
  puAnyRun,        // a game in a window or a headless run
  puStartsCapture, // makes the run headless
  puWithCapture,   // refused without the option that makes the run headless
};

struct TPlayerOption {
  const char* Name;      // "--frames"
  const char* Argument;  // "N" in "--frames=N"; null for an option without one
  // The argument may also stand as the next word ("--max-frame-seconds N").
  bool SeparateArgument;
  TPlayerOptionUse Use;
  const char* Help;  // one or more lines, without the name
  // Applies the value; `shown` is the option as a message should quote it.
  void (*Set)(TPlayerOptionsParse& parse, const std::string& shown, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const TPlayerOption> PlayerOptionTable();

// Takes every option of the table out of args (argv with the program first),
// leaving everything else in order, and fills options, the game's switches
// read from what is left. Without --capture the
// headless options are refused; without --save the run saves its last frame.
// A malformed value, a frame to save that the run never reaches, or a key
// script that cannot be read: FatalError naming the option or the script's
// line. Returns options.Capture.
bool TakePlayerOptions(std::vector<std::string>& args, TPlayerOptions& options);

// The option as a user writes it: "--frames=N", "--max-frame-seconds N",
// "--trace".
std::string SpelledOption(const TPlayerOption& option);

// The help lines of the table: the name and argument in a column, then the
// help text.
std::string PlayerOptionsHelp();

// Sets the watchdog's limit when the options name one (platform/watchdog.h).
void ApplyWatchdogOption(const TPlayerOptions& options);

// Takes the options out of args and applies only the watchdog's limit: for
// commands that run a game with none of the other options.
void TakeWatchdogArguments(std::vector<std::string>& args);

}  // namespace vanu
