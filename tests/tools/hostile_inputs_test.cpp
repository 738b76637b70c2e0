// Hostile inputs to vanu-tool: texts, code, files and outputs that once
// crashed it, ran away with time or memory, replaced what -o named, or built
// into something wrong. Each case gives its exit status and message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/reader.h"
#include "platform/files.h"
#include "tools/project_builder.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

// A project with a variable V, a library of `library` and one expression of `code`.
std::string CodeProject(const std::string& code, const std::string& library = "") {
  std::string text = "Application:\n  Content:\n    - DefineVariable: {Name: V}\n";
  if (!library.empty()) text += "    - Library:\n        Code: |\n          " + library + "\n";
  return text + "    - Expression:\n        Code: |\n          " + code + "\n";
}

std::string Chain(const char* op, int terms) {
  std::string code = "V.Value = V.Value";
  for (int i = 1; i < terms; ++i) code += std::string(" ") + op + " V.Value";
  return code + ";";
}

// f0 .. f<count-1>, each calling the one before twice: 2^n inlined bodies.
std::string DoublingLibrary(int count) {
  std::string library = "float f0(float x) { return x + 1; }";
  for (int i = 1; i < count; ++i)
    library += " float f" + std::to_string(i) + "(float x) { return f" + std::to_string(i - 1) + "(x) + f" +
               std::to_string(i - 1) + "(x); }";
  return library;
}

// `calls` expressions, each inlining a function of about 60,000 instructions.
std::string ManyLargeCalls(int calls) {
  std::string sum = "x";
  for (int i = 0; i < 30000; ++i) sum += " + x";
  std::string text = CodeProject("V.Value = f0(1);", "float f0(float x) { return " + sum + "; }");
  for (int i = 1; i < calls; ++i) text += "    - Expression: {Code: \"V.Value = f0(1);\"}\n";
  return text;
}

// Anchors each nesting `step` groups around the one before: through
// aliases the last reaches 2 + step * anchors components deep, the root
// included, in a short text.
std::string DeepThroughAliases(int step, int anchors) {
  std::string text = "Application:\n  Content:\n    - &a0 {LogicalGroup: {}}\n";
  std::string open, close;
  for (int i = 0; i < step; ++i) {
    open += "{LogicalGroup: {Commands: [";
    close += "]}}";
  }
  for (int anchor = 1; anchor <= anchors; ++anchor)
    text += "    - &a" + std::to_string(anchor) + " " + open + "*a" + std::to_string(anchor - 1) + close + "\n";
  return text;
}

// Three times as many groups at each of `levels` anchors.
std::string Laughs(int levels) {
  std::string text = "LogicalGroup:\n  Commands:\n    - &a0 {LogicalGroup: {}}\n";
  for (int i = 1; i < levels; ++i) {
    const std::string before = "*a" + std::to_string(i - 1);
    text += "    - &a" + std::to_string(i) + " {LogicalGroup: {Commands: [" + before + ", " + before + ", " + before +
            "]}}\n";
  }
  return text;
}

// One quoted text of `bytes` bytes, repeated by `aliases` aliases.
std::string RepeatedText(size_t bytes, int aliases) {
  std::string text = "Application:\n  Caption: &c \"" + std::string(bytes, 'x') + "\"\n  OnBegin:\n";
  for (int i = 0; i < aliases; ++i) text += "    - Expression: {Code: *c}\n";
  return text;
}

// An application holding `levels` groups, each inside the one before.
std::string Nested(int levels) {
  std::string text = "{}";
  for (int i = 1; i < levels; ++i) text = "{Commands: [{LogicalGroup: " + text + "}]}";
  return "Application: {Content: [{LogicalGroup: " + text + "}]}\n";
}

struct TTextCase {
  const char* What;
  std::string Text;
  int Status;
  const char* Message;  // expected in the error output, after "vanu-tool: <dir>/in.yaml:"
};

TEST(HostileInputs, ProjectTextAndCode) {
  const std::string dir = test::MakeTempDir("hostile-text");
  const TTextCase cases[] = {
      // Runaway builds: each ends in an error with its line, or builds in linear time.
      {"alias inside itself", "LogicalGroup:\n  Commands: &loop [ {LogicalGroup: {Commands: *loop}} ]\n", 1,
       "2:47: this alias stands inside the value its anchor names; an alias cannot contain itself"},
      {"aliases expanding exponentially", Laughs(30), 1,
       "14:45: aliases repeat more than 1000000 values in all by here"},
      {"a long text repeated by aliases", RepeatedText(1 << 20, 17), 1,
       "20:26: aliases repeat more than 16 MiB of text in all by here"},
      {"20,000 terms", CodeProject(Chain("+", 20000)), 0, ""},
      {"20,000 && terms", CodeProject(Chain("&&", 20000)), 0, ""},
      {"5,000 comparisons and remainders", CodeProject(Chain("<", 2500) + Chain("%", 2500)), 0, ""},
      {"50,000 terms", CodeProject(Chain("+", 50000)), 1,
       "6:11: Expression.Code: the code compiles to more than 65535 instructions; a code list holds at most 65535"},
      {"functions doubling their callee", CodeProject("V.Value = f39(1);", DoublingLibrary(40)), 1,
       "6:582: Library.Code: 'f13' compiles to more than 65535 instructions"},
      {"a large function called often", ManyLargeCalls(20), 1,
       "24:26: Expression.Code: the project's code compiles to more than 1000000 instructions in all by here"},
      {"160 components deep through aliases", DeepThroughAliases(79, 2), 0, ""},
      {"161 components deep through aliases", DeepThroughAliases(53, 3), 1,
       "3:7: components nest more than 160 deep here; the player reads no deeper"},
      {"160 components written one inside the other", Nested(159), 0, ""},
      {"161 components written one inside the other", Nested(160), 1,
       "1:4318: components nest more than 160 deep here; the player reads no deeper"},
      // Bad text that used to build.
      {"unclosed quote at the end", "Application:\n  Caption: \"unfinished\n", 1,
       "2:12: this quoted text is never closed: the file ends inside it"},
      {"second document", "LogicalGroup: {}\n---\nLogicalGroup: {}\n", 1,
       "2:1: a second document starts here; project text holds one document"},
      {"invalid UTF-8", "Application:\n  Caption: \"caf\xE9\"\n", 1,
       "2:16: byte 0xE9 is not UTF-8; project text is UTF-8 throughout"},
      {"boolean as binary data", "Sound: {SampleData: true}\n", 1,
       "1:21: Sound.SampleData: expected base64 text, or {File: path} naming a file beside the project, got the "
       "boolean 'true'"},
      {"quoted base64 that reads as a boolean", "Application:\n  Content: [Sound: {SampleData: \"true\"}]\n", 0, ""},
      {"nested deeper than the YAML reader follows", Nested(200), 1,
       "1:6014: nested deeper than the YAML reader follows; components nest at most 160 deep"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.What);
    test::WriteFile(dir + "/in.yaml", c.Text);
    const test::TToolRun run = test::Tool({"build", dir + "/in.yaml", "-o", dir + "/out.dat"});
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    if (c.Status != 0) {
      EXPECT_NE(run.Err.find(dir + "/in.yaml:" + c.Message), std::string::npos) << run.Err;
      continue;
    }
    // What builds, the player reads.
    std::vector<uint8_t> block;
    std::string why, error;
    ASSERT_TRUE(ReadFileBytes(dir + "/out.dat", block, why)) << why;
    TJComponent* root = ReadProjectBlock(block.data(), block.size(), error);
    EXPECT_NE(root, nullptr) << error;
    DestroyComponent(root);
  }
}

// Inputs that are no regular file, or too large to read whole: refused by
// kind or size before anything is read, with the reason.
TEST(HostileInputs, InputFiles) {
  const std::string dir = test::MakeTempDir("hostile-inputs");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  // Sparse files: their size costs no disk.
  fs::resize_file((test::WriteFile(dir + "/huge.dat", ""), dir + "/huge.dat"), MaxFileBytes + 1);
  fs::resize_file((test::WriteFile(dir + "/long.yaml", ""), dir + "/long.yaml"), MaxProjectTextBytes + 1);
  struct TCase {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"build", dir, "-o", dir + "/out.dat"}, ": cannot read the file: it is a directory, not a file"},
      {{"build", dir + "/pipe", "-o", dir + "/out.dat"},
       "/pipe: cannot read the file: it is a named pipe, not a regular file: only a file of known size is read"},
      {{"dump", "/dev/zero"}, "/dev/zero: cannot read the file: it is a device, not a regular file"},
      {{"dump", dir + "/huge.dat"},
       "/huge.dat: cannot read the file: it is 1073741825 bytes, more than the 1 GiB a file read whole may hold"},
      {{"build", dir + "/long.yaml", "-o", dir + "/out.dat"},
       "/long.yaml: cannot read the file: it is 16777217 bytes, more than the 16 MiB a file read whole may hold"},
      {{"build", dir + "/missing.yaml", "-o", dir + "/out.dat"}, "/missing.yaml: cannot read the file: it does not exist"},
  };
  for (const TCase& c : cases) {
    const test::TToolRun run = test::Tool(c.Args);
    EXPECT_EQ(run.Status, 1) << c.Args[1];
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

// -o replaces a regular file whole, but writes a pipe or a device in place
// and follows a link to its file; a failed write is an error.
TEST(HostileInputs, Outputs) {
  const std::string dir = test::MakeTempDir("hostile-outputs");
  test::WriteFile(dir + "/game.yaml", "Application: {}\n");
  const std::vector<uint8_t> block = test::BuildOrFail("Application: {}\n");
  const std::string expected(block.begin(), block.end());
  auto build = [&](const std::string& output) { return test::Tool({"build", dir + "/game.yaml", "-o", output}); };

  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = test::ReadTextFile(dir + "/pipe"); });
  EXPECT_EQ(build(dir + "/pipe").Status, 0);
  reader.join();
  EXPECT_EQ(piped, expected);
  EXPECT_TRUE(fs::is_fifo(dir + "/pipe"));

  test::WriteFile(dir + "/target.dat", "old");
  fs::create_symlink(dir + "/target.dat", dir + "/link.dat");
  EXPECT_EQ(build(dir + "/link.dat").Status, 0);
  EXPECT_TRUE(fs::is_symlink(dir + "/link.dat"));
  EXPECT_EQ(test::ReadTextFile(dir + "/target.dat"), expected);
  fs::create_symlink("new.dat", dir + "/dangling.dat");  // relative, to a file not there yet
  EXPECT_EQ(build(dir + "/dangling.dat").Status, 0);
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.dat"));
  EXPECT_EQ(test::ReadTextFile(dir + "/new.dat"), expected);

  const test::TToolRun full = build("/dev/full");
  EXPECT_EQ(full.Status, 1);
  EXPECT_NE(full.Err.find("/dev/full: cannot write the file: No space left on device"), std::string::npos) << full.Err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  const test::TToolRun directory = build(dir);
  EXPECT_EQ(directory.Status, 1);
  EXPECT_NE(directory.Err.find(": cannot write the file: it is a directory"), std::string::npos) << directory.Err;

  // A loop of links fails with the system's reason; the links stay links.
  fs::create_symlink("loop-b", dir + "/loop-a");
  fs::create_symlink("loop-a", dir + "/loop-b");
  const test::TToolRun loop = build(dir + "/loop-a");
  EXPECT_EQ(loop.Status, 1);
  EXPECT_NE(loop.Err.find("/loop-a: cannot write the file: Too many levels of symbolic links"), std::string::npos)
      << loop.Err;
  EXPECT_TRUE(fs::is_symlink(dir + "/loop-a"));
}

// Every output of a command against its input and the other outputs: each
// clash is refused before anything is written, naming both files.
TEST(HostileInputs, OutputsThatNameTheInputOrEachOther) {
  const std::string dir = test::MakeTempDir("hostile-clashes");
  const std::string game = dir + "/game.yaml";
  const std::string text = "Application:\n  Content:\n    - Bitmap: {Name: Red, Producers: [BitmapRect: {}]}\n";
  test::WriteFile(game, text);
  fs::create_directories(dir + "/shots");
  fs::create_symlink("game.yaml", dir + "/link.yaml");
  fs::create_hard_link(game, dir + "/hard.yaml");
  struct TClash {
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::string capture[] = {"capture", game, "--frames", "5", "-o", dir + "/shots"};
  auto captureWith = [&](std::vector<std::string> more) {
    std::vector<std::string> args(std::begin(capture), std::end(capture));
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const TClash clashes[] = {
      {captureWith({"--gif", game}), "--gif " + game + " names the input itself"},
      {captureWith({"--wav", game}), "--wav " + game + " names the input itself"},
      {captureWith({"--gif", dir + "/link.yaml"}), "--gif " + dir + "/link.yaml names the input itself"},
      {captureWith({"--wav", dir + "/hard.yaml"}), "--wav " + dir + "/hard.yaml names the input itself"},
      {captureWith({"--gif", dir + "/shots/../game.yaml"}), "names the input itself"},
      {captureWith({"--gif", dir + "/run.out", "--wav", dir + "/run.out"}),
       "--wav " + dir + "/run.out and --gif " + dir + "/run.out name the same file"},
      {captureWith({"--wav", dir + "/shots/frame_00004.png"}),
       "the frame " + dir + "/shots/frame_00004.png and --wav " + dir + "/shots/frame_00004.png name the same file"},
      {captureWith({"--save", "1,3", "--gif", dir + "/shots/frame_00003.png"}), "name the same file"},
      {captureWith({"--gif", dir + "/shots/sound.wav"}), "and --gif " + dir + "/shots/sound.wav name the same file"},
      {{"bitmap", game, "Red", "-o", game}, "-o " + game + " names the input itself"},
      {{"bitmap", game, "Red", "-o", dir + "/link.yaml"}, "names the input itself"},
      {{"bitmap", dir + "/link.yaml", "Red", "-o", dir + "/hard.yaml"}, "names the input itself"},
      {{"build", game, "-o", dir + "/hard.yaml"}, "names the input itself"},
  };
  for (const TClash& clash : clashes) {
    SCOPED_TRACE(clash.Args.back());
    const test::TToolRun run = test::Tool(clash.Args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("vanu-tool: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(clash.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;  // one line
    EXPECT_EQ(test::ReadTextFile(game), text);
    EXPECT_FALSE(fs::exists(dir + "/run.out"));
    EXPECT_TRUE(fs::is_empty(dir + "/shots"));
  }
}

// A path the system cannot follow fails with the system's reason, in every
// command that writes a file, and nothing on the way is replaced: a link in
// a loop stays a link.
TEST(HostileInputs, OutputPathsTheSystemRefuses) {
  const std::string dir = test::MakeTempDir("hostile-output-paths");
  test::WriteFile(dir + "/game.yaml", "Application: {}\n");
  const std::vector<uint8_t> block = test::BuildOrFail("Application: {}\n");
  const std::vector<uint8_t> player = test::FakePlayerProgram();
  test::WriteFile(dir + "/game.dat", std::string(block.begin(), block.end()));
  test::WriteFile(dir + "/player", std::string(player.begin(), player.end()));
  fs::create_symlink("loop-b", dir + "/loop-a");
  fs::create_symlink("loop-a", dir + "/loop-b");
  fs::create_symlink("self", dir + "/self");
  const struct {
    const char* Output;
    const char* Reason;
  } cases[] = {
      {"loop-a", "Too many levels of symbolic links"},
      {"self", "Too many levels of symbolic links"},
      {"loop-a/game", "Too many levels of symbolic links"},
      {"game.yaml/game", "Not a directory"},
      {"missing/game", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const std::string output = dir + "/" + c.Output;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"build", dir + "/game.yaml"}, {"pack", dir + "/game.dat", "--player", dir + "/player"}}) {
      std::vector<std::string> args = command;
      args.insert(args.end(), {"-o", output});
      const test::TToolRun run = test::Tool(args);
      EXPECT_EQ(run.Status, 1) << command[0] << " " << c.Output;
      EXPECT_EQ(run.Err, "vanu-tool: " + output + ": cannot write the file: " + c.Reason + "\n");
    }
  }
  for (const char* link : {"loop-a", "loop-b", "self"}) EXPECT_TRUE(fs::is_symlink(dir + "/" + link)) << link;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);  // nothing left behind
}

}  // namespace
}  // namespace vanu
