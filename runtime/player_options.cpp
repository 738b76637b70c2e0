/*
 * Parses the player's command-line options from a single table. Each row gives an option's name,
 * its argument form, the runs it belongs to, its help text and a setter that checks the value and
 * writes it into TPlayerOptions. TakePlayerOptions walks argv and lets TakeOption match each word
 * against the table, erasing the words it takes. It then reads the game's switches from what
 * remains and applies the rules that span options: capture-only options need the capture option,
 * and saved frames must lie inside the run. A setter that rejects a value ends the program through
 * FatalError, and the same table also builds the --help text and the spelled form used in
 * messages.
 */
#include "runtime/player_options.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/fatal.h"
#include "platform/watchdog.h"
#include "runtime/key_script.h"

namespace vanu {

// Which options the command line held, for the checks made after them all.
struct TPlayerOptionsParse {
  TPlayerOptions& Options;
  // Set once --save is seen, so TakePlayerOptions keeps the given list instead of defaulting to
  // the last frame.
  bool Save = false;
  bool NeedCapture = false;  // an option of puWithCapture
};

namespace {

// The message quotes the option as the user wrote it, e.g. "bad option --frames=0: expected a
// frame count from 1".
[[noreturn]] void BadOption(const std::string& option, const char* expected) {
  FatalError("bad option " + option + ": expected " + expected);
}

// Succeeds only when std::from_chars consumes the whole text. "12x" fails because parsing stops at
// the x, empty text fails, and from_chars itself refuses leading spaces or a "+".
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && last == end && !text.empty();
}

// Splits on commas: "3,10" gives the piece "3", then "10". When no comma is left, npos - start
// makes substr run to the end. An empty piece, as in "3,,4" or a trailing comma, fails
// ParseNumber. Duplicates and any order are kept as given.
std::vector<int32_t> ParseFrameList(const std::string& option, const std::string& text) {
  std::vector<int32_t> frames;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    int32_t frame = 0;
    if (!ParseNumber(text.substr(start, comma - start), frame) || frame < 0)
      BadOption(option, "frame numbers from 0, separated by commas");
    frames.push_back(frame);
    if (comma == std::string::npos) return frames;
    start = comma + 1;
  }
}

// Rejects only an empty value; the name is not checked any further here.
std::string FileName(const std::string& shown, const std::string& value, const char* expected = "a file name") {
  if (value.empty()) BadOption(shown, expected);
  return value;
}

void SetCapture(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  p.Options.Headless.OutputDir = FileName(shown, value, "a directory");
  p.Options.Capture = true;
}

void SetFrames(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  int32_t& frames = p.Options.Headless.Frames;
  // Parses straight into the options field, so "0" or "-5" is stored and then refused by the range
  // check.
  if (!ParseNumber(value, frames) || frames < 1) BadOption(shown, "a frame count from 1");
}

void SetFps(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  float& fps = p.Options.Headless.FramesPerSecond;
  // The comparison is negated so that a NaN, which from_chars can parse, fails it. isfinite also
  // refuses "inf".
  if (!ParseNumber(value, fps) || !(fps >= MinFramesPerSecond) || !std::isfinite(fps))
    BadOption(shown, "frames per second from 1");
}

void SetSave(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  p.Options.Headless.SavedFrames = ParseFrameList(shown, value);
  p.Save = true;
}

void SetWav(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  p.Options.Headless.WavPath = FileName(shown, value);
}

void SetGif(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  p.Options.Headless.GifPath = FileName(shown, value);
}

void SetKeys(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  p.Options.Headless.Input = ReadKeyScript(FileName(shown, value, "a key script file"));
}

void SetFrameLimit(TPlayerOptionsParse& p, const std::string& shown, const std::string& value) {
  double seconds = 0;
  // Same pattern as SetFps: NaN and infinity are refused, and 0 is allowed.
  if (!ParseNumber(value, seconds) || !(seconds >= 0) || !std::isfinite(seconds))
    BadOption(shown, "a number of seconds from 0");
  // Stored in the optional, so ApplyWatchdogOption can tell a given limit from none.
  p.Options.MaxFrameSeconds = seconds;
}

// Takes no value: TakeOption refuses "--trace=x" before calling a setter for an option without an
// argument.
void SetTrace(TPlayerOptionsParse& p, const std::string&, const std::string&) { p.Options.Trace = true; }

// Row order is the order --help lists. Use drives the capture check, and only --max-frame-seconds
// also accepts its value as the next word.
const TPlayerOption Table[] = {
    {"--capture", "DIR", false, puStartsCapture, "run headless on a virtual clock and write frames as PNG files", &SetCapture},
    {"--frames", "N", false, puWithCapture, "frames to run headless (default 60)", &SetFrames},
    {"--fps", "F", false, puWithCapture, "virtual frames per second, from 1 (default 60)", &SetFps},
    {"--save", "A,B", false, puWithCapture, "frames to write, from 0 (default: the last)", &SetSave},
    {"--wav", "FILE", false, puWithCapture, "also write the sound of the run as a WAV file", &SetWav},
    {"--gif", "FILE", false, puWithCapture,
     "also write the run as an animated GIF\n"
     "Each file is written whole or not at all, and none may be the\n"
     "game or another output of the run.",
     &SetGif},
    {"--keys", "FILE", false, puWithCapture,
     "press keys and mouse buttons at chosen frames of a headless run,\n"
     "one change a line: '30 down Space', '31 up Space',\n"
     "'40-80 down Left' (held), '90 mouse 160 120', '91 mouse down Left'",
     &SetKeys},
    {"--max-frame-seconds", "N", true, puAnyRun,
     "stop a game whose frame runs longer than N seconds (a loop\n"
     "that never ends), naming what ran; default 10, 0 never",
     &SetFrameLimit},
    {"--trace", nullptr, false, puAnyRun,
     "print each state change, spawn and removal, with its frame\n"
     "number, to stderr",
     &SetTrace},
};

void Apply(const TPlayerOption& option, TPlayerOptionsParse& parse, const std::string& shown,
           const std::string& value) {
  // Marked before the setter runs, so a capture-only option counts even when it comes before
  // --capture.
  if (option.Use == puWithCapture) parse.NeedCapture = true;
  option.Set(parse, shown, value);
}

// Takes the option at args[i] when it is one of the table's; returns how
// many words it took (0 for any other argument).
size_t TakeOption(const std::vector<std::string>& args, size_t i, TPlayerOptionsParse& parse) {
  const std::string& arg = args[i];
  // The name is everything before the first '=': "--frames=5" gives the name "--frames" and the
  // value "5".
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  for (const TPlayerOption& option : Table) {
    if (name != option.Name) continue;
    if (!option.Argument) {
      // "--trace=1" is not taken; it stays in args like any other word.
      if (equals != std::string::npos) return 0;
      Apply(option, parse, arg, "");
      return 1;
    }
    if (equals != std::string::npos) {
      const std::string value = arg.substr(equals + 1);
      // A separate-argument option given with '=' is quoted in messages as "name value", the form
      // its help shows.
      Apply(option, parse, option.SeparateArgument ? name + " " + value : arg, value);
      return 1;
    }
    // "--frames 5" is not taken for an option that needs '=', so both words stay in args.
    if (!option.SeparateArgument) return 0;
    if (i + 1 == args.size()) {
      // With no next word, the empty value makes the setter report the option as bad.
      Apply(option, parse, name, "");
      return 1;
    }
    // The next word is taken whatever it is, even when it starts with "--".
    Apply(option, parse, name + " " + args[i + 1], args[i + 1]);
    return 2;
  }
  return 0;
}

}  // namespace

std::span<const TPlayerOption> PlayerOptionTable() { return Table; }

namespace {

// "--frames, --fps and --keys": the options refused without a headless run.
std::string OptionsNeedingCapture() {
  std::vector<std::string> names;
  for (const TPlayerOption& option : Table)
    if (option.Use == puWithCapture) names.push_back(option.Name);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

std::string CaptureOptionSpelled() {
  // Gives "--capture=DIR" for the current table, or "" if no row starts a capture.
  for (const TPlayerOption& option : Table)
    if (option.Use == puStartsCapture) return SpelledOption(option);
  return "";
}

}  // namespace

bool TakePlayerOptions(std::vector<std::string>& args, TPlayerOptions& options) {
  TPlayerOptionsParse parse{options};
  // i does not advance after an erase, because the next word has moved into position i.
  for (size_t i = 1; i < args.size();) {  // args[0] is the program path
    const size_t taken = TakeOption(args, i, parse);
    if (taken == 0) {
      ++i;
      continue;
    }
    const auto at = args.begin() + static_cast<std::ptrdiff_t>(i);
    args.erase(at, at + static_cast<std::ptrdiff_t>(taken));
  }
  options.Switches = ReadGameSwitches(args);
  THeadlessRun& run = options.Headless;
  if (parse.NeedCapture && !options.Capture) FatalError(OptionsNeedingCapture() + " need " + CaptureOptionSpelled());
  // Without --save only the last frame is saved: a run of 60 frames saves {59}.
  if (!parse.Save) run.SavedFrames = {run.Frames - 1};
  // Frames count from 0, so "--frames=10 --save=10" fails here.
  for (int32_t frame : run.SavedFrames)
    if (frame >= run.Frames)
      FatalError("frame " + std::to_string(frame) + " is never reached in a run of " + std::to_string(run.Frames) +
                 " frames");
  return options.Capture;
}

std::string SpelledOption(const TPlayerOption& option) {
  std::string spelled = option.Name;
  // Uses a space between name and argument for separate-argument options, else '='.
  if (option.Argument) spelled += (option.SeparateArgument ? " " : "=") + std::string(option.Argument);
  return spelled;
}

std::string PlayerOptionsHelp() {
  constexpr size_t Column = 16;  // where the help text starts
  std::string help;
  for (const TPlayerOption& option : Table) {
    const std::string head = "  " + SpelledOption(option);
    help += head;
    // A long head stands on its own line.
    help += head.size() < Column ? std::string(Column - head.size(), ' ') : "\n" + std::string(Column, ' ');
    // Each newline in the help text is followed by 16 spaces, so continuation lines align under
    // the first.
    for (const char c : std::string(option.Help)) help += c == '\n' ? "\n" + std::string(Column, ' ') : std::string(1, c);
    help += "\n";
  }
  return help;
}

void ApplyWatchdogOption(const TPlayerOptions& options) {
  // Without the option the watchdog's limit is left as it is.
  if (options.MaxFrameSeconds) SetMaxFrameSeconds(*options.MaxFrameSeconds);
}

void TakeWatchdogArguments(std::vector<std::string>& args) {
  TPlayerOptions options;
  // Every option is still parsed, validated and removed from args, so bad values or capture-only
  // options without capture still end the program.
  TakePlayerOptions(args, options);
  ApplyWatchdogOption(options);
}

}  // namespace vanu
