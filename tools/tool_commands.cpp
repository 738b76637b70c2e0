/*
 * Runs the vanu-tool command line. RunTool drops the program path and finds the command by name in
 * the ToolCommands table. It then lets ParseCommandLine sort the remaining arguments into inputs,
 * options and flags, checked against that command's entry, and calls the entry's Run function with
 * the parsed line. Each Run reads through ReadInput and writes through WriteOutput, and it reports
 * failure through Failed. The result is an exit status: 0 for done, ExitFailed when the command
 * fails, ExitUsage when the line is wrong. Capture and run build a player-style argument list, so
 * the player's own option parsers check those values.
 */
#include "tools/tool_commands.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/load_application.h"
#include "core/class_ids.h"
#include "core/fatal.h"
#include "core/reader.h"
#include "math/random.h"
#include "platform/files.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/output_file.h"
#include "runtime/game.h"
#include "runtime/headless.h"
#include "runtime/player_options.h"
#include "runtime/trace.h"
#include "tools/bitmap_preview.h"
#include "tools/live_run.h"
#include "tools/names/did_you_mean.h"
#include "tools/names/text_values.h"
#include "tools/pack.h"
#include "tools/reference/reference.h"
#include "tools/reference/schema.h"
#include "tools/text/project_builder.h"
#include "tools/text/project_dump.h"
#include "tools/text/project_input.h"
#include "tools/text/project_names.h"
#include "tools/watch_table.h"

namespace vanu {

namespace {

// Returned by Failed, so a command can end with `return Failed(...)` once its line has parsed.
constexpr int ExitFailed = 1;
// For a wrong command line: no command, an unknown command or switch, a missing value or input, or
// a missing required option.
constexpr int ExitUsage = 2;

// Filled only by ParseCommandLine. Flags are stored with an empty value, so commands test them
// with `count`. A repeated option keeps its last value.
struct TCommandLine {
  std::string Input;                          // the one file the command works on
  std::vector<std::string> Inputs;            // every argument that is not an option, Input first
  std::map<std::string, std::string> Options; // "-o" -> "out.dat"
};

// One entry per command in ToolCommands. ParseCommandLine accepts only the names in Options and
// Flags, and it checks Required after the input count. Bitmap takes one or two inputs; reference
// and schema take none.
struct TToolCommand {
  const char* Name;
  const char* Summary;
  const char* Help;                     // usage and options, shown by --help
  std::vector<const char*> Options;     // options the command takes, each with a value
  std::vector<const char*> Required;
  int (*Run)(const TCommandLine& line, std::ostream& out, std::ostream& err);
  std::vector<const char*> Flags = {};  // options that take no value
  size_t MaxInputs = 1;                 // arguments besides the options
  size_t MinInputs = 1;
};

// Prefixes the message with the program name so it reads like every other vanu-tool error.
int Failed(std::ostream& err, const std::string& message) {
  err << "vanu-tool: " << message << "\n";
  return ExitFailed;
}

// Reads at most MaxFileBytes. On failure the reason is already on `err`, so callers only return
// ExitFailed.
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::ostream& err) {
  std::string error;
  if (ReadInputFile(path, bytes, MaxFileBytes, error)) return true;
  Failed(err, error);
  return false;
}

// Writes the output, unless it names the input itself: a block written over
// the project text it was built from would lose the text.
int WriteOutput(const std::string& input, const std::string& path, const std::vector<uint8_t>& bytes,
                bool executable, std::ostream& err) {
  // The input and output are labelled "input" and "-o", and a non-empty result is the message that
  // refuses the pair.
  std::string error = CheckOutputFiles({{"input", input}}, {{"-o", path}});
  if (!error.empty()) return Failed(err, error);
  // `executable` is true only for packed linux and windows games.
  return WriteOutputFile(path, bytes, executable, error) ? 0 : Failed(err, error);
}

// Order matters here: a block whose root the player would refuse is reported before any warning is
// printed, and warnings go out before the file is written.
int Build(const TCommandLine& line, std::ostream&, std::ostream& err) {
  std::vector<uint8_t> block;
  std::vector<std::string> warnings;
  std::string error;
  if (!BuildProjectFile(line.Input, block, error, &warnings)) return Failed(err, error);
  // The player plays nothing but an application, so any other root would
  // only be refused later.
  error = GameRootProblem(line.Input, block);
  if (!error.empty()) return Failed(err, error);
  if (!line.Options.count("--no-warnings"))
    for (const std::string& warning : warnings) err << warning << "\n";
  // "-o" is in this command's Required list, so ParseCommandLine has already made sure it is
  // present and `at` finds it.
  return WriteOutput(line.Input, line.Options.at("-o"), block, false, err);
}

// Accepts a plain project block or a packed game.
int Dump(const TCommandLine& line, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> block;
  if (!ReadInput(line.Input, block, err)) return ExitFailed;
  // A packed game: its project block is the payload appended to the player.
  size_t offset = 0, size = block.size();
  // Offset and size start as the whole file, so when the call leaves them unchanged, the whole
  // file is dumped as a plain block.
  FindAppendedPayload(block, offset, size);
  std::string text, error;
  if (!DumpProjectBlock(block.data() + offset, size, text, error)) return Failed(err, line.Input + ": " + error);
  // Without -o the text goes to stdout, and no output check is needed.
  auto output = line.Options.find("-o");
  if (output == line.Options.end()) {
    out << text;
    return 0;
  }
  return WriteOutput(line.Input, output->second, std::vector<uint8_t>(text.begin(), text.end()), false, err);
}

// The player packed by default: the build's copy of it without debugging
// information or symbols, beside vanu-tool; the Windows player's in the
// Windows build inside it (win32/, made by `make windows`); the web player's
// page in the web build (web/, made by `make web`).
std::string DefaultPlayerPath(const std::string& target) {
  // Default players are looked up beside the running vanu-tool, not in the current directory.
  const std::filesystem::path dir = std::filesystem::path(ExecutablePath()).parent_path();
  if (target == "windows") return (dir / "win32" / "vanu-stripped.exe").string();
  if (target == "web") return (dir / "web" / "vanu-page.html").string();
  return (dir / "vanu-stripped").string();
}

// The player the target packs, read and checked; false after saying why.
bool ReadTargetPlayer(const TCommandLine& line, const std::string& target, std::vector<uint8_t>& player,
                      std::ostream& err) {
  // With --player given, or for linux, a missing file is reported by ReadInput's own error. Only
  // the default windows and web paths get the hint about which make target builds them.
  auto given = line.Options.find("--player");
  const std::string path = given != line.Options.end() ? given->second : DefaultPlayerPath(target);
  std::string problem;
  if (given == line.Options.end() && target != "linux" && !std::filesystem::exists(path))
    problem = target == "windows" ? "the Windows player " + path + " is missing: `make windows` builds it (with mingw-w64)"
                                  : "the web player's page " + path + " is missing: `make web` builds it (with emscripten)";
  else if (!ReadInput(path, player, err))
    return false;
  else if (target == "web" && !IsWebPlayerPage(player))
    problem = path + " is not the vanu web player's page; --player names it (web/vanu-page.html)";
  else if (target != "web" && !IsPlayerProgram(player))
    problem = path + " is not a vanu player program; --player names the player (the build's vanu-stripped or vanu)";
  if (problem.empty()) return true;
  Failed(err, problem);
  return false;
}

// The block is checked before the target and the player, so a bad block is the first thing
// reported.
int Pack(const TCommandLine& line, std::ostream&, std::ostream& err) {
  std::vector<uint8_t> block, player;
  if (!ReadInput(line.Input, block, err)) return ExitFailed;
  std::string error;
  if (!CheckProjectBlock(block, error)) return Failed(err, line.Input + ": " + error);
  auto given = line.Options.find("--target");
  const std::string target = given != line.Options.end() ? given->second : "linux";
  // Checked before the player is read: DefaultPlayerPath treats any unknown target as linux, and
  // without this check a typo would silently pack the linux player.
  if (target != "linux" && target != "windows" && target != "web")
    return Failed(err, "--target " + target + ": the targets are linux, windows and web");
  if (!ReadTargetPlayer(line, target, player, err)) return ExitFailed;
  // A page is text, read by the browser and never run as a program.
  if (target == "web") return WriteOutput(line.Input, line.Options.at("-o"), PackWebPage(player, block), false, err);
  // The game is built whole in memory before its size is checked.
  const std::vector<uint8_t> game = PackGame(player, block);
  // The player reads itself whole to find its project.
  if (game.size() > MaxFileBytes)
    return Failed(err, "the packed game would be " + std::to_string(game.size()) +
                           " bytes, more than the 1 GiB the player reads");
  // The packed program is written as executable.
  return WriteOutput(line.Input, line.Options.at("-o"), game, true, err);
}

// The table on stdout, every `every` frames from frame 0.
struct TWatch {
  TWatchTable Table;
  int32_t Every = 1;
};

// Resolves --watch and --watch-every against the names of the project the
// game was loaded from. Returns what is wrong, or an empty string.
std::string ReadWatchOptions(const TCommandLine& line, const TProjectNames& names, TWatch& watch) {
  // Parsed as 64 bits and bounded from 1 to INT32_MAX, so the narrowing below is exact; "0", "-3"
  // and "3000000000" are refused.
  auto every = line.Options.find("--watch-every");
  if (every != line.Options.end()) {
    int64_t frames = 0;
    if (!ParseInteger(every->second, frames) || frames < 1 || frames > INT32_MAX)
      return "bad option --watch-every " + every->second + ": expected a frame count from 1";
    watch.Every = int32_t(frames);
  }
  auto list = line.Options.find("--watch");
  // No --watch gives an empty result, unless --watch-every was given alone.
  if (list == line.Options.end()) return every != line.Options.end() ? "--watch-every needs --watch" : "";
  std::string error;
  return watch.Table.Watch(list->second, names, error) ? "" : error;
}

// The player's headless run does the work; its option parser checks the
// values, so both programs accept and reject the same ones.
int Capture(const TCommandLine& line, std::ostream& out, std::ostream& err) {
  // ReadProjectAsBlock takes either project text or a block, so capture accepts both.
  std::vector<uint8_t> block;
  std::string error;
  if (!ReadProjectAsBlock(line.Input, block, error)) return Failed(err, error);
  if (!CheckProjectBlock(block, error)) return Failed(err, line.Input + ": " + error);
  const std::string& dir = line.Options.at("-o");
  // The player's headless parser reads a command line, so one is built as the player would receive
  // it: the program name, --capture=DIR, then NAME=VALUE for each option in the player's table
  // that takes an argument and was given here. Flags such as --trace are handled by this tool and
  // are not forwarded.
  std::vector<std::string> args = {"vanu-tool", "--capture=" + dir};
  for (const TPlayerOption& option : PlayerOptionTable()) {
    auto value = line.Options.find(option.Name);
    if (option.Argument && value != line.Options.end()) args.push_back(std::string(option.Name) + "=" + value->second);
  }
  TPlayerOptions options;
  TakePlayerOptions(args, options);
  ApplyWatchdogOption(options);
  THeadlessRun& run = options.Headless;
  // With no --wav, the sound goes to DIR/sound.wav.
  if (run.WavPath.empty()) run.WavPath = (std::filesystem::path(dir) / "sound.wav").string();
  // The input is labelled like WriteOutput's, for CheckHeadlessOutputs to check the outputs
  // against.
  run.ReadFiles = {{"input", line.Input}};
  error = CheckHeadlessOutputs(run);
  if (!error.empty()) return Failed(err, error);
  // From here on, every return path destroys the application.
  TJApplication* app = ReadGame(block);
  const bool watching = line.Options.count("--watch") > 0, tracing = line.Options.count("--trace") > 0;
  TProjectNames names;
  TWatch watch;
  // Component names are needed only to resolve --watch names or to label traced components, so
  // they are built only then.
  if ((watching || tracing) && !NameProjectComponents(line.Input, app, names, error)) {
    DestroyApplication(app);
    return Failed(err, error);
  }
  // Called even without --watch, so that a lone --watch-every is refused.
  error = ReadWatchOptions(line, names, watch);
  if (!error.empty()) {
    DestroyApplication(app);
    return Failed(err, error);
  }
  // A watched run keeps stdout for the table.
  std::ostream& report = watching ? err : out;
  const int32_t frames = run.Frames;
  // framesRun counts the frames already run, so the row printed is for frame framesRun-1. With
  // Every 5, rows show frames 0, 5, 10 and so on. The progress step is frames/10, at least 1. For
  // 600 frames, the line updates at 60, 120 and so on up to 600. For 7 frames, it updates every
  // frame. The "\r" rewrites a single line.
  run.Progress = [&](int32_t framesRun) {
    if (watching) {
      if ((framesRun - 1) % watch.Every == 0) watch.Table.PrintRow(framesRun - 1, out);
    } else if (!tracing && (framesRun % std::max(1, frames / 10) == 0 || framesRun == frames)) {
      // About ten updates of one line, so a log of the output stays short;
      // a traced run's own lines show how far it is.
      out << "\rframe " << framesRun << " of " << frames << std::flush;
    }
  };
  // The namer returns an empty string for components the project leaves unnamed. `names` outlives
  // the trace, because StopTrace runs before this function returns.
  if (tracing)
    StartTrace([&names](const TJComponent* c) {
      auto name = names.Names.find(c);
      return name != names.Names.end() ? name->second : std::string();
    });
  LoadOpenGL(OpenGLLibraryName);
  report << "capturing " << run.Frames << " frames of " << line.Input << " at " << run.FramesPerSecond
         << " frames per second" << std::endl;
  if (watching) watch.Table.PrintHeader(out);
  const std::vector<std::string> written = RunHeadless(app, run);
  // Ends the progress line the "\r" updates left open.
  if (!watching && !tracing) out << "\n";
  for (const std::string& path : written) report << "wrote " << path << "\n";
  // Teardown runs in the reverse order of setup.
  StopTrace();
  DestroyApplication(app);
  UnloadOpenGL();
  return 0;
}

// The player's switches reach the platform as the player's own command line
// would hold them.
int Run(const TCommandLine& line, std::ostream&, std::ostream& err) {
  // Only project text can be rebuilt and watched, so a block is sent to the player instead.
  if (!IsProjectText(line.Input))
    return Failed(err, "run plays project text (.yaml), which it builds and watches: play the block " + line.Input +
                           " with the player (vanu " + line.Input + ")");
  // Only --max-frame-seconds is forwarded, as the player's own argument, so the watchdog parses it
  // just as the player does.
  std::vector<std::string> args = {"vanu-tool", line.Input};
  auto limit = line.Options.find("--max-frame-seconds");
  if (limit != line.Options.end()) args.push_back("--max-frame-seconds=" + limit->second);
  TakeWatchdogArguments(args);
  SetScreenshotProject(line.Input);
  if (line.Options.count("--trace")) StartTrace();
  TLiveRun run;
  run.Switches = {line.Options.count("-f") > 0, line.Options.count("-w") > 0, line.Options.count("-s") > 0};
  run.ProjectPath = line.Input;
  run.Live = line.Options.count("--live") > 0;
  run.OwnProcess = true;
  const int status = RunLive(run, err);
  StopTrace();
  // A project that never builds is never played, so OpenGL may not have been loaded.
  if (OpenGLLoaded()) UnloadOpenGL();
  return status;
}

int Reference(const TCommandLine&, std::ostream& out, std::ostream&) {
  PrintReference(out);
  return 0;
}

int Schema(const TCommandLine&, std::ostream& out, std::ostream&) {
  PrintSchema(out);
  return 0;
}

// The first input is the game; a second input, if any, is the bitmap's name.
int Bitmap(const TCommandLine& line, std::ostream& out, std::ostream& err) {
  TBitmapPreview preview;
  preview.Input = line.Input;
  preview.All = line.Options.count("--all") > 0;
  preview.Output = line.Options.at("-o");
  // Exactly one of --all or a bitmap name must be given. --all with a name, or neither, is a usage
  // error, reported without the help text.
  if (preview.All == (line.Inputs.size() == 2)) {
    err << "vanu-tool bitmap: name one bitmap, or give --all\n";
    return ExitUsage;
  }
  // Here --all is absent, so the check above guarantees that Inputs holds two entries.
  if (!preview.All) preview.Name = line.Inputs[1];
  auto limit = line.Options.find("--max-frame-seconds");
  if (limit != line.Options.end()) {
    // A one-argument player-style line, so the watchdog reads the limit as the player would.
    std::vector<std::string> args = {"vanu-tool", "--max-frame-seconds=" + limit->second};
    TakeWatchdogArguments(args);
  }
  return PreviewBitmaps(preview, out, err);
}

// Entries appear in the overview in this order. Their positional fields are Name, Summary, Help,
// Options, Required, Run, Flags, MaxInputs and MinInputs. Help is printed for --help and after
// each usage error.
const TToolCommand ToolCommands[] = {
    {"build", "compile project text (YAML) into a project block",
     "usage: vanu-tool build PROJECT.yaml -o OUT.dat [--no-warnings]\n"
     "Compiles the project text into a project block. Errors name the file, line\n"
     "and column; nothing is written when there is one. Warnings (file:line:\n"
     "warning: ...) point at text that builds but cannot work as written; they\n"
     "do not stop the build, and --no-warnings leaves them out.\n"
     "docs/project-format.md describes the text.\n",
     {"-o"}, {"-o"}, &Build, {"--no-warnings"}},
    {"dump", "print a project block as project text",
     "usage: vanu-tool dump GAME.dat [-o OUT.yaml]\n"
     "Writes the block as project text, to standard output or to OUT.yaml.\n"
     "Referenced components get generated names and keep their RefId, so\n"
     "building the text gives back the same block byte for byte.\n",
     {"-o"}, {}, &Dump},
    {"pack", "make a standalone game: the player with a project block appended",
     "usage: vanu-tool pack GAME.dat -o GAME [--target linux|windows|web] [--player PATH]\n"
     "Writes a copy of the player with the block appended; the result runs the\n"
     "game with no arguments and no file beside it. The player is the\n"
     "'vanu-stripped' beside vanu-tool (the player the build makes without its\n"
     "debugging information, a fraction of the size) unless --player names\n"
     "another; pack refuses a file that is not a vanu player. --target windows\n"
     "packs the Windows player instead: win32/vanu-stripped.exe beside vanu-tool\n"
     "(`make windows` builds it); name the game GAME.exe. --target web writes one\n"
     "web page that plays the game in a browser: web/vanu-page.html beside\n"
     "vanu-tool (`make web` builds it) with the block inside; name it GAME.html.\n"
     "Packing a packed game replaces its project.\n",
     {"-o", "--player", "--target"}, {"-o"}, &Pack},
    {"capture", "run a project headless and save chosen frames as PNG and the sound as WAV",
     "usage: vanu-tool capture GAME.dat --frames N [--fps F] [--save A,B,...] [--wav FILE]\n"
     "                         [--gif FILE] [--keys FILE] [--max-frame-seconds S] [--trace]\n"
     "                         [--watch NAME,NAME,... [--watch-every K]] -o DIR\n"
     "Runs the game without a screen on a virtual clock for N frames at F frames\n"
     "per second (from 1, default 60) and writes the frames listed by --save\n"
     "(numbered from 0; default the last) as DIR/frame_NNNNN.png. The sound of the run,\n"
     "exactly as the sound device would have played it (16-bit stereo, 44100 Hz,\n"
     "starting with the device's 50 ms of latency), goes to FILE, by default\n"
     "DIR/sound.wav. --gif writes the run as an animated GIF too: about 20\n"
     "frames a second, scaled down by a whole factor to fit 640 x 480, each\n"
     "frame with its own 256 colours. The same project and options always give\n"
     "the same pictures and the same sound. A frame that runs longer than S\n"
     "seconds of real time (default 10; 0: no limit) stops the run with a\n"
     "message naming the code that was running; the game's start counts as a\n"
     "frame. GAME may also be project text (.yaml). Each file is written whole\n"
     "or not at all: a run that fails leaves every file as it was. No output\n"
     "may be GAME, and no two outputs may be one file.\n"
     "--trace prints each state change, spawn and removal with its frame number\n"
     "to stderr. --watch prints the values named, as project text names them\n"
     "(App.Time, Ball.Position, a variable alone for its value), as a table on\n"
     "stdout: a header, then a row for frame 0 and every K-th frame after it\n"
     "(default 1). In a block, components have the names 'vanu-tool dump' gives.\n",
     {"-o", "--frames", "--fps", "--save", "--wav", "--gif", "--keys", "--max-frame-seconds", "--watch",
      "--watch-every"},
     {"-o", "--frames"}, &Capture, {"--trace"}},
    {"run", "build project text in memory and play it in a window; --live reloads on each save",
     "usage: vanu-tool run GAME.yaml [--live] [-f] [-w] [-s] [--max-frame-seconds S] [--trace]\n"
     "Builds the project text in memory and plays it as the player does, with\n"
     "the player's switches: -f full screen, -w windowed, -s without sound,\n"
     "--max-frame-seconds and --trace. A project that does not build is not\n"
     "played: its message goes to stderr and the exit status is 1.\n"
     "--live watches GAME.yaml and every file it names with {File: path}; each\n"
     "save builds the project again and restarts the game in the same window\n"
     "(its size and place stay). A save that does not build (a typo, a file\n"
     "half written, removed or replaced by a directory) leaves the last good\n"
     "game playing and shows the message, with its file:line:column, over the\n"
     "game and on stderr until a save builds again.\n",
     {"--max-frame-seconds"}, {}, &Run, {"--live", "-f", "-w", "-s", "--trace"}},
    {"bitmap", "produce a project's bitmap headless and write it as PNG",
     "usage: vanu-tool bitmap GAME.dat NAME -o NAME.png [--max-frame-seconds S]\n"
     "       vanu-tool bitmap GAME.dat --all -o DIR [--max-frame-seconds S]\n"
     "Produces the bitmap called NAME (or every bitmap, as DIR/NAME.png) without\n"
     "showing anything and writes it as PNG. The input may also be project text\n"
     "(.yaml), whose names are used; in a block a bitmap's name is the one\n"
     "'vanu-tool dump' shows (Bitmap_7), and --all writes bitmaps without one as\n"
     "bitmap_N.png, N counting the project's bitmaps from 1. Producing a bitmap\n"
     "that takes longer than S seconds (default 10; 0: no limit) stops the tool\n"
     "with a message naming the producer. No file written may be the input, and\n"
     "each is written whole or not at all.\n",
     {"-o", "--max-frame-seconds"}, {"-o"}, &Bitmap, {"--all"}, 2},
    {"reference", "print every class and property a project can use, as Markdown",
     "usage: vanu-tool reference\n"
     "Prints every class with its purpose and every property with its kind,\n"
     "default, unit or range and value names, as Markdown: the text of\n"
     "docs/reference.md.\n",
     {}, {}, &Reference, {}, 0, 0},
    {"schema", "print a JSON Schema of project text, for YAML-aware editors",
     "usage: vanu-tool schema\n"
     "Prints a JSON Schema of project text: class names, their properties, the\n"
     "values each takes and value names. An editor that reads it completes names\n"
     "and underlines typos; docs/project-text.schema.json is this output.\n",
     {}, {}, &Schema, {}, 0, 0},
};

// Names are padded to 11 characters; the longest name, "reference", has 9, so summaries line up
// with at least two spaces before them.
void PrintOverview(std::ostream& out) {
  out << "usage: vanu-tool COMMAND [OPTIONS]\n"
         "Builds, inspects, packs and captures vanu projects.\n\ncommands:\n";
  for (const TToolCommand& command : ToolCommands)
    out << "  " << std::left << std::setw(11) << command.Name << command.Summary << "\n";
  out << "\nRun 'vanu-tool COMMAND --help' for the options of a command.\n";
}

// Matches whole strings only, so "--trace=x" does not match the flag "--trace".
bool IsOneOf(const std::string& name, const std::vector<const char*>& names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Options are "-o VALUE", "--name VALUE" or "--name=VALUE"; everything else
// is the input. Returns false with `problem` set when the line is wrong.
bool ParseCommandLine(const TToolCommand& command, const std::vector<std::string>& args, TCommandLine& line,
                      std::string& problem) {
  // An argument shorter than two characters, or one not starting with '-', is an input, so "-"
  // alone counts as an input. Flags are matched on the whole argument. Any other dash argument is
  // split at its first '=', so "-o=a=b" gives -o the value "a=b". Without '=', the next argument
  // becomes the value even when it starts with '-'.
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      inputs.push_back(arg);
      continue;
    }
    if (IsOneOf(arg, command.Flags)) {
      line.Options[arg] = "";
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (!IsOneOf(name, command.Options)) {
      problem = "unknown switch " + name;
      return false;
    }
    if (equals != std::string::npos) {
      line.Options[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      line.Options[name] = args[++i];
    } else {
      problem = name + " needs a value";
      return false;
    }
  }
  // The input count is checked before required options, so a missing input is reported first. An
  // input given to a command that takes none is named.
  if (inputs.size() < command.MinInputs || inputs.size() > command.MaxInputs) {
    problem = inputs.empty()            ? "no input file"
              : command.MaxInputs == 0 ? "no input file expected, got " + inputs[0]
                                        : "one input file expected, got " + std::to_string(inputs.size());
    return false;
  }
  // Input is the first argument that is not an option; Inputs keeps all of them in order.
  if (!inputs.empty()) line.Input = inputs[0];
  line.Inputs = inputs;
  for (const char* required : command.Required)
    if (!line.Options.count(required)) {
      problem = std::string(required) + " is required";
      return false;
    }
  return true;
}

}  // namespace

int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Skips argv[0] when present; with argc 0 the list stays empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A bare "vanu-tool" is a usage error with the overview on stderr, while asking for help prints
  // it on stdout and succeeds.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintOverview(args.empty() ? err : out);
    return args.empty() ? ExitUsage : 0;
  }
  for (const TToolCommand& command : ToolCommands) {
    if (args[0] != command.Name) continue;
    args.erase(args.begin());
    // --help or -h anywhere after the command wins over parsing, even where it would be an
    // option's value, as in "-o --help".
    for (const std::string& arg : args)
      if (arg == "--help" || arg == "-h") {
        out << command.Help;
        return 0;
      }
    TCommandLine line;
    std::string problem;
    if (!ParseCommandLine(command, args, line, problem)) {
      err << "vanu-tool " << command.Name << ": " << problem << "\n" << command.Help;
      return ExitUsage;
    }
    return command.Run(line, out, err);
  }
  // A first argument that looks like a switch gets a different message from an unknown command
  // name; both are followed by the overview.
  if (args[0].size() > 1 && args[0][0] == '-')
    err << "vanu-tool: unknown switch " << args[0] << "\n";
  else
    err << "vanu-tool: unknown command '" << args[0] << "'\n";
  PrintOverview(err);
  return ExitUsage;
}

}  // namespace vanu
