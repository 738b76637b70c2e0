// The vanu-tool command line and pack, run in-process.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/reader.h"
#include "platform/files.h"
#include "tools/pack.h"
#include "tools/tool_commands.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::Tool;
using test::WriteFile;
using TRun = test::TToolRun;

// ReadTextFile opens in binary mode, so these bytes match the file exactly and can be compared
// with PackGame's output.
Bytes FileBytes(const std::string& path) {
  const std::string text = test::ReadTextFile(path);
  return Bytes(text.begin(), text.end());
}

// The text is written exactly as dump prints it, so the round trip can compare whole strings.
TEST(ToolCommands, BuildThenDumpGivesTheTextBack) {
  const std::string dir = test::MakeTempDir("build-dump");
  const std::string text = "Application:\n  OnUpdate:\n    - LogicalGroup: {}\n";
  WriteFile(dir + "/game.yaml", text);
  TRun build = Tool({"build", dir + "/game.yaml", "-o", dir + "/game.dat"});
  ASSERT_EQ(build.Status, 0) << build.Err;
  // A clean build prints nothing on the error stream.
  EXPECT_EQ(build.Err, "");
  // A warning does not stop the build; --no-warnings leaves it out.
  WriteFile(dir + "/warned.yaml", "Application:\n  Content:\n    - AnimatorSimple: {}\n");
  TRun warned = Tool({"build", dir + "/warned.yaml", "-o", dir + "/warned.dat"});
  EXPECT_EQ(warned.Status, 0);
  // A warning names the file and line (3, the AnimatorSimple entry) with no column, and the build
  // still exits 0.
  EXPECT_EQ(warned.Err.rfind(dir + "/warned.yaml:3: warning: AnimatorSimple in the application's Content", 0), 0u)
      << warned.Err;
  TRun quiet = Tool({"build", dir + "/warned.yaml", "-o", dir + "/warned.dat", "--no-warnings"});
  EXPECT_EQ(quiet.Status, 0);
  EXPECT_EQ(quiet.Err, "");
  TRun dump = Tool({"dump", dir + "/game.dat"});
  ASSERT_EQ(dump.Status, 0) << dump.Err;
  EXPECT_EQ(dump.Out, text);
  // "-o=path" is accepted as well as "-o path".
  EXPECT_EQ(Tool({"dump", dir + "/game.dat", "-o=" + dir + "/again.yaml"}).Status, 0);
  EXPECT_EQ(test::ReadTextFile(dir + "/again.yaml"), text);
}

// On error nothing is written: no new file, and an old one keeps its bytes.
TEST(ToolCommands, FailuresWriteNothing) {
  // Each file sets up one failure: bad.yaml has an unknown property, damaged.dat is not a block,
  // old.dat must survive a failed build over it, good.yaml must not be overwritten by itself, and
  // part.yaml has a non-Application root.
  const std::string dir = test::MakeTempDir("failures");
  WriteFile(dir + "/bad.yaml", "LogicalGroup: {Colour: 1}\n");
  WriteFile(dir + "/damaged.dat", "not a block");
  WriteFile(dir + "/old.dat", "old");
  WriteFile(dir + "/good.yaml", "Application: {}\n");
  WriteFile(dir + "/part.yaml", "LogicalGroup: {}\n");
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  } cases[] = {
      {{"build", dir + "/bad.yaml", "-o", dir + "/new.dat"}, "bad.yaml:1:16: LogicalGroup has no property 'Colour'"},
      {{"build", dir + "/bad.yaml", "-o", dir + "/old.dat"}, "bad.yaml:1:16:"},
      {{"build", dir + "/missing.yaml", "-o", dir + "/new.dat"}, "missing.yaml: cannot read the file"},
      {{"dump", dir + "/damaged.dat", "-o", dir + "/new.yaml"}, "damaged.dat: project block is damaged:"},
      {{"pack", dir + "/damaged.dat", "-o", dir + "/new", "--player", dir + "/old.dat"}, "not a project block"},
      {{"build", dir + "/good.yaml", "-o", dir + "/good.yaml"}, "names the input itself"},
      {{"build", dir + "/part.yaml", "-o", dir + "/new.dat"},
       "part.yaml: the root is a LogicalGroup; the player plays only an Application"},
      // A game that does not build is never started.
      {{"run", dir + "/bad.yaml", "--live"}, "vanu-tool run: " + dir + "/bad.yaml:1:16: LogicalGroup has no property"},
      {{"run", dir + "/part.yaml"}, "part.yaml: the root is a LogicalGroup"},
      {{"run", dir + "/old.dat"}, "run plays project text (.yaml)"},
  };
  // Every failure exits with status 1, which keeps it apart from usage errors (status 2).
  for (const TCase& c : cases) {
    TRun run = Tool(c.Args);
    EXPECT_EQ(run.Status, 1) << c.Args[0];
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
  // None of the outputs named by the failing commands may exist afterwards, including the pack
  // target "new".
  EXPECT_FALSE(fs::exists(dir + "/new.dat"));
  EXPECT_FALSE(fs::exists(dir + "/new.yaml"));
  EXPECT_FALSE(fs::exists(dir + "/new"));
  // The failed build that named old.dat as output left its bytes alone.
  EXPECT_EQ(test::ReadTextFile(dir + "/old.dat"), "old");
  // The build whose output names its own input refused before touching it.
  EXPECT_EQ(test::ReadTextFile(dir + "/good.yaml"), "Application: {}\n");
  // No temporary file is left behind either.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_TRUE(entry.path().filename() == "bad.yaml" || entry.path().filename() == "damaged.dat" ||
                entry.path().filename() == "old.dat" || entry.path().filename() == "good.yaml" ||
                entry.path().filename() == "part.yaml")
        << entry.path();
}

// Each of these command lines is malformed rather than failing at work, so each must exit 2 and
// print usage.
TEST(ToolCommands, WrongCommandLinesExitWithUsage) {
  const std::vector<std::string> lines[] = {
      {},
      {"frobnicate"},
      {"build", "game.yaml"},                         // no -o
      {"build", "-o", "out.dat"},                     // no input
      {"build", "a.yaml", "b.yaml", "-o", "out.dat"}, // two inputs
      {"dump", "game.dat", "--frames", "3"},          // not an option of dump
      {"pack", "game.dat", "-o"},                     // -o without its value
      {"capture", "game.dat", "-o", "dir"},           // no --frames
  };
  for (const auto& line : lines) {
    TRun run = Tool(line);
    EXPECT_EQ(run.Status, 2) << (line.empty() ? "(none)" : line[0]);
    EXPECT_NE(run.Err.find("usage: vanu-tool"), std::string::npos) << run.Err;
  }
  // A switch unknown to a command names that command in the message.
  EXPECT_EQ(Tool({"dump", "game.dat", "--frames", "3"}).Err.rfind("vanu-tool dump: unknown switch --frames\n", 0), 0u);
  // A switch unknown before any command is reported by the bare tool name, followed by the usage
  // text.
  EXPECT_EQ(Tool({"--bogus"}).Err.rfind("vanu-tool: unknown switch --bogus\nusage: vanu-tool", 0), 0u);
}

// The overview lists each command indented by two spaces; each command's own help starts with its
// usage line and exits 0.
TEST(ToolCommands, HelpSaysWhatEachCommandDoes) {
  TRun overview = Tool({"--help"});
  EXPECT_EQ(overview.Status, 0);
  for (const char* command : {"build", "dump", "pack", "capture", "run"}) {
    EXPECT_NE(overview.Out.find(std::string("  ") + command), std::string::npos) << command;
    TRun help = Tool({command, "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind(std::string("usage: vanu-tool ") + command, 0), 0u) << help.Out;
  }
}

// The packed game is laid out as player bytes, block bytes, then the four bytes 04 03 02 01, so a
// 7-byte player adds 11 bytes to the block.
TEST(Pack, TheBlockFollowsThePlayerAndTheMagicEndsIt) {
  const Bytes block = test::BuildOrFail("LogicalGroup: {Commands: [LogicalGroup: {}]}");
  const Bytes player = {0x7F, 'E', 'L', 'F', 1, 2, 3};
  const Bytes game = PackGame(player, block);
  ASSERT_EQ(game.size(), player.size() + block.size() + 4);
  EXPECT_EQ(Bytes(game.end() - 4, game.end()), (Bytes{0x04, 0x03, 0x02, 0x01}));
  size_t offset = 0, size = 0;
  // FindAppendedPayload gives the offset and size of the block within the packed game.
  ASSERT_TRUE(FindAppendedPayload(game, offset, size));
  EXPECT_EQ(Bytes(game.begin() + offset, game.begin() + offset + size), block);

  // Packing a packed game replaces its project instead of stacking a second.
  const Bytes other = test::BuildOrFail("LogicalGroup: {}");
  // Packing a packed game gives the same bytes as packing the bare player, so the old block is
  // removed rather than kept.
  EXPECT_EQ(PackGame(game, other), PackGame(player, other));

  // dump of a packed game shows its project.
  const std::string path = test::MakeTempDir("dump-packed") + "/game";
  WriteFile(path, std::string(game.begin(), game.end()));
  TRun dump = Tool({"dump", path});
  EXPECT_EQ(dump.Status, 0) << dump.Err;
  EXPECT_EQ(dump.Out, "LogicalGroup:\n  Commands:\n    - LogicalGroup: {}\n");

  // Changing only the last magic byte is enough for FindAppendedPayload to find no payload.
  Bytes altered = game;
  altered.back() = 0x02;
  EXPECT_FALSE(FindAppendedPayload(altered, offset, size));
}

// A block ends with its own length, so dropping the first byte leaves a trailing length that no
// longer matches the size.
TEST(Pack, OnlyWholeReadableBlocksArePacked) {
  Bytes block = test::BuildOrFail("LogicalGroup: {Commands: [LogicalGroup: {}]}");
  std::string error;
  EXPECT_TRUE(CheckProjectBlock(block, error)) << error;
  Bytes truncated(block.begin() + 1, block.end());
  EXPECT_FALSE(CheckProjectBlock(truncated, error));
  EXPECT_EQ(error, "not a project block: it does not end with its own length");
  Bytes damaged = block;
  // Overwriting the first byte keeps the length intact, so the error moves on to the
  // damaged-contents message.
  damaged[0] = 97;
  EXPECT_FALSE(CheckProjectBlock(damaged, error));
  EXPECT_EQ(error.rfind("project block is damaged:", 0), 0u) << error;
}

TEST(Pack, WritesARunnableFileFromTheNamedPlayer) {
  const std::string dir = test::MakeTempDir("pack");
  const Bytes block = test::BuildOrFail("LogicalGroup: {}");
  const Bytes player = test::FakePlayerProgram();
  WriteFile(dir + "/game.dat", std::string(block.begin(), block.end()));
  WriteFile(dir + "/player", std::string(player.begin(), player.end()));
  TRun run = Tool({"pack", dir + "/game.dat", "--player=" + dir + "/player", "-o", dir + "/game"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(FileBytes(dir + "/game"), PackGame(player, block));
  // Pack must make the output file executable by its owner.
  EXPECT_NE(fs::status(dir + "/game").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// Only an ELF program that carries the player's note in a note section is
// a player: not a block, a script, or a program that merely holds the
// note's bytes in its data (vanu-tool itself does).
TEST(Pack, OnlyPlayerProgramsArePackedInto) {
  const Bytes block = test::BuildOrFail("LogicalGroup: {}");
  Bytes pastTheEnd = test::FakePlayerProgram();
  // With e_shnum set to 2, the section table claims two 64-byte headers after e_shoff, but the
  // image holds only one.
  pastTheEnd[offsetof(Elf64_Ehdr, e_shnum)] = 2;  // a section table longer than the file
  Bytes bigEndian = test::FakePlayerProgram();
  // Only little-endian images are accepted.
  bigEndian[EI_DATA] = ELFDATA2MSB;
  std::string why;
  Bytes selfImage;
  ASSERT_TRUE(ReadFileBytes("/proc/self/exe", selfImage, why)) << why;
  // A packed game still counts as a player, because the block appended after the player leaves its
  // ELF sections in place.
  const struct {
    const char* Name;
    Bytes Image;
    bool Player;
  } cases[] = {
      {"a player", test::FakePlayerProgram(), true},
      {"a packed game", PackGame(test::FakePlayerProgram(), block), true},
      {"the note in ordinary data", test::FakePlayerProgram(SHT_PROGBITS), false},
      {"a program without the note", selfImage, false},
      {"a section table past the end", pastTheEnd, false},
      {"another byte order", bigEndian, false},
      {"a project block", block, false},
      {"a script", Bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'}, false},
      {"nothing", Bytes{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlayerProgram(c.Image), c.Player) << c.Name;

  const std::string dir = test::MakeTempDir("pack-not-a-player");
  WriteFile(dir + "/game.dat", std::string(block.begin(), block.end()));
  // A block named as --player fails with status 1 and an exact message, and no output is created.
  TRun run = Tool({"pack", dir + "/game.dat", "--player", dir + "/game.dat", "-o", dir + "/game"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "vanu-tool: " + dir + "/game.dat is not a vanu player program; --player names the player " +
                         "(the build's vanu-stripped or vanu)\n");
  EXPECT_FALSE(fs::exists(dir + "/game"));
}

// A web page carries its project as base64 in one element; packing again
// replaces it, and a file without the element is not the player's page.
TEST(Pack, WebPagesCarryTheBlockAsBase64) {
  // The page helper puts the given text between the project element's open tag and its closing
  // tag, followed by a second script.
  const std::string open = "<p><script type=\"application/octet-stream\" id=\"vanu-project\">";
  const auto page = [&](const std::string& inside) {
    const std::string text = open + inside + "</script><script>player()</script>";
    return Bytes(text.begin(), text.end());
  };
  const struct {
    Bytes Block;
    const char* Text;
  } cases[] = {{{'M', 'a', 'n'}, "TWFu"}, {{'M', 'a'}, "TWE="}, {{'M'}, "TQ=="}, {{}, ""}, {{0xFF, 0xEF}, "/+8="}};
  for (const auto& c : cases) {
    // On a fresh page the placeholder is replaced by the encoded block.
    EXPECT_EQ(PackWebPage(page("@VANU_PROJECT_BLOCK@"), c.Block), page(c.Text)) << c.Text;
    // A page that already carries a block gets it replaced, not appended to.
    EXPECT_EQ(PackWebPage(PackWebPage(page(""), {'x', 'y', 'z', 'w'}), c.Block), page(c.Text)) << c.Text;
  }
  EXPECT_TRUE(IsWebPlayerPage(page("")));
  const std::string unclosed = open + "TWFu";
  // Without its closing tag the element does not count as the player's page.
  EXPECT_FALSE(IsWebPlayerPage(Bytes(unclosed.begin(), unclosed.end())));
  EXPECT_FALSE(IsWebPlayerPage(test::FakePlayerProgram()));

  const std::string dir = test::MakeTempDir("pack-web");
  const Bytes block = test::BuildOrFail("LogicalGroup: {}");
  WriteFile(dir + "/game.dat", std::string(block.begin(), block.end()));
  // Even with the web target, a block given as --player fails with status 1 and nothing is
  // written.
  TRun run = Tool({"pack", dir + "/game.dat", "--target", "web", "--player", dir + "/game.dat", "-o", dir + "/game.html"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "vanu-tool: " + dir + "/game.dat is not the vanu web player's page; --player names it " +
                         "(web/vanu-page.html)\n");
  EXPECT_FALSE(fs::exists(dir + "/game.html"));
}

}  // namespace
}  // namespace vanu
