/*
 * Parses the arguments after the program path and keeps them as the command line. The first
 * argument that is not a switch is taken as the project file, and switch letters are searched in
 * every other argument. SetCommandLine fills the stored copy that CommandLineProjectFile reads.
 * ReadGameSwitches parses its own copy of the arguments it is given, so it works whether or not
 * SetCommandLine has run.
 */
#include "platform/command_line.h"

#include <string>
#include <vector>

namespace vanu {

namespace {

struct TCommandLine {
  std::vector<std::string> Arguments;  // without the program path
  int ProjectFileIndex = -1;           // into Arguments
};

TCommandLine CommandLine;

bool IsSlashSwitch(const std::string& argument) { return argument.size() == 2 && argument[0] == '/'; }

bool IsSwitch(const std::string& argument) {
  return (!argument.empty() && argument[0] == '-') || IsSlashSwitch(argument);
}

// args without the program path.
TCommandLine ParseCommandLine(std::vector<std::string> args) {
  TCommandLine line;
  line.Arguments = std::move(args);
  // The loop stops at the first argument that is not a switch, so "-f game.dat other.dat" gives
  // index 1 (game.dat). When every argument is a switch, the index stays -1.
  for (size_t i = 0; i < line.Arguments.size() && line.ProjectFileIndex < 0; ++i)
    if (!IsSwitch(line.Arguments[i])) line.ProjectFileIndex = static_cast<int>(i);
  return line;
}

bool CountsFor(const std::string& argument, char letter) {
  if (IsSlashSwitch(argument)) return argument[1] == letter;
  // A "-" followed by the letter counts wherever it sits, so "x-s" counts for 's'.
  for (size_t i = 0; i + 1 < argument.size(); ++i)
    if (argument[i] == '-' && argument[i + 1] == letter) return true;
  return false;
}

bool HasSwitch(const TCommandLine& line, char letter) {
  for (size_t i = 0; i < line.Arguments.size(); ++i)
    if (static_cast<int>(i) != line.ProjectFileIndex && CountsFor(line.Arguments[i], letter)) return true;
  return false;
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  CommandLine = ParseCommandLine(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{});
}

const char* CommandLineProjectFile() {
  if (CommandLine.ProjectFileIndex < 0) return nullptr;
  return CommandLine.Arguments[CommandLine.ProjectFileIndex].c_str();
}

TGameSwitches ReadGameSwitches(const std::vector<std::string>& args) {
  const TCommandLine line =
      ParseCommandLine(args.empty() ? std::vector<std::string>{} : std::vector<std::string>(args.begin() + 1, args.end()));
  return {HasSwitch(line, 'f'), HasSwitch(line, 'w'), HasSwitch(line, 's')};
}

bool FullscreenFromSwitches(bool projectFullscreen, const TGameSwitches& switches) {
  if (switches.Windowed) return false;
  return projectFullscreen || switches.Fullscreen;
}

}  // namespace vanu
