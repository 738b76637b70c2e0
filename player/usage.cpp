#include "player/usage.h"

#include <cstdio>
#include <cstdlib>

#include "platform/command_line.h"
#include "runtime/player_options.h"

namespace vanu {

namespace {

constexpr size_t UsageWidth = 80;

// Appends " word", or the word on a line of its own indented by `indent`
// when the line would grow past UsageWidth.
void AppendWord(std::string& text, const std::string& word, size_t indent) {
  const size_t lineStart = text.rfind('\n') + 1;  // 0 on the first line
  if (text.size() - lineStart + 1 + word.size() > UsageWidth)
    text += "\n" + std::string(indent, ' ') + word;
  else
    text += " " + word;
}

// One line for a game and one for a headless run, with every option of the
// table in the line of the runs it belongs to.
std::string UsageLines() {
  std::string text = "usage: vanu [GAME.dat] [-f | -w] [-s]";
  const std::string headless = "       vanu GAME.dat";
  const size_t indent = headless.size() + 1;  // under the word after it
  for (const TPlayerOption& option : PlayerOptionTable())
    if (option.Use == puAnyRun) AppendWord(text, "[" + SpelledOption(option) + "]", indent);
  text += "\n" + headless;
  for (const TPlayerOption& option : PlayerOptionTable())
    if (option.Use == puStartsCapture) AppendWord(text, SpelledOption(option), indent);
  for (const TPlayerOption& option : PlayerOptionTable())
    if (option.Use == puWithCapture) AppendWord(text, "[" + SpelledOption(option) + "]", indent);
  return text + "\n";
}

}  // namespace

std::string PlayerUsage() {
  return UsageLines() +
         "\n"
         "Plays a project block: the file named, else one appended to this program, else\n"
         "vanu.dat beside it. Project text (.yaml) is built into a block with vanu-tool build.\n"
         "\n"
         "  -f            full screen\n"
         "  -w            in a window (wins over -f and over the project's own setting)\n"
         "  -s            without sound: no sound device is opened\n" +
         PlayerOptionsHelp() +
         "  --help        this text\n"
         "  --version     the player's version\n"
         "\n"
         "Escape ends a game that allows it; closing the window, Ctrl-C and SIGTERM\n"
         "always do, also while the game is stuck in a loop.\n"
         "F12 writes a screenshot beside the project (GAME-001.png, GAME-002.png, ...);\n"
         "Alt+Enter switches between the window and full screen; the window can be resized.\n";
}

namespace {

bool IsSwitch(const std::string& arg) {
  return (arg.size() > 1 && arg[0] == '-') || (arg.size() == 2 && arg[0] == '/');
}

// The switch asks for one of the game's switches, read by the platform's
// rules: "-" followed by the letter anywhere, or "/" and the letter.
bool AsksForAKnownLetter(const std::string& arg) {
  const TGameSwitches switches = ReadGameSwitches({"vanu", arg});
  return switches.Fullscreen || switches.Windowed || switches.NoSound;
}

}  // namespace

bool TakeUsageArguments(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(PlayerUsage().c_str(), stdout);
      return true;
    }
    if (args[i] == "--version") {
      std::printf("vanu %s\n", VANU_VERSION);
      return true;
    }
  }
  for (size_t i = 1; i < args.size(); ++i)
    if (IsSwitch(args[i]) && !AsksForAKnownLetter(args[i])) {
      // A mistyped switch would otherwise start the game without what was
      // asked for; the usage lines are the part before the first blank line.
      const std::string usage = PlayerUsage();
      std::fprintf(stderr, "vanu: unknown switch %s\n%s", args[i].c_str(),
                   usage.substr(0, usage.find("\n\n") + 1).c_str());
      std::exit(ExitUnknownSwitch);
    }
  return false;
}

}  // namespace vanu
