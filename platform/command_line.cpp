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

bool CountsFor(const std::string& argument, char letter) {
  if (IsSlashSwitch(argument)) return argument[1] == letter;
  for (size_t i = 0; i + 1 < argument.size(); ++i)
    if (argument[i] == '-' && argument[i + 1] == letter) return true;
  return false;
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  CommandLine = TCommandLine{};
  for (int i = 1; i < argc; ++i) {
    CommandLine.Arguments.emplace_back(argv[i]);
    if (CommandLine.ProjectFileIndex < 0 && !IsSwitch(CommandLine.Arguments.back()))
      CommandLine.ProjectFileIndex = i - 1;
  }
}

const char* CommandLineProjectFile() {
  if (CommandLine.ProjectFileIndex < 0) return nullptr;
  return CommandLine.Arguments[CommandLine.ProjectFileIndex].c_str();
}

bool HasCommandLineSwitch(const char* letter) {
  if (!letter || !letter[0]) return false;
  for (size_t i = 0; i < CommandLine.Arguments.size(); ++i)
    if (static_cast<int>(i) != CommandLine.ProjectFileIndex && CountsFor(CommandLine.Arguments[i], letter[0]))
      return true;
  return false;
}

bool FullscreenFromSwitches(bool projectFullscreen) {
  if (HasCommandLineSwitch("w")) return false;
  return projectFullscreen || HasCommandLineSwitch("f");
}

}  // namespace vanu
