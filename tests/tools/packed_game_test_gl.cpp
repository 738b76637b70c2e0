// Standalone games and captures, run as separate processes of the built
// vanu-tool and player, drawing with OpenGL.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>

#include "tools/tool_test_support.h"

#include "platform/files.h"
#include "support/run_process.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

const std::string Tool = VANU_BINARY_DIR "/vanu-tool";

// Cleared to (51, 153, 102): every channel a whole number of 255ths, so the
// block's byte colours reach the frame unchanged.
const char* const GameText = R"(
Application:
  Caption: "packed"
  ClearColor: [0.2, 0.6, 0.4, 1]
  WindowWidth: 160
  WindowHeight: 120
)";

// The pixel at the centre of a PNG as RGB.
std::vector<int> CentrePixel(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  const uint8_t* p = &pixels[((image.height / 2) * image.width + image.width / 2) * 3];
  return {p[0], p[1], p[2]};
}

// Builds GameText into dir/game.dat with the vanu-tool executable.
void BuildGame(const std::string& dir) {
  ASSERT_TRUE(fs::exists(Tool)) << "build the vanu-tool and vanu targets first";
  std::ofstream(dir + "/game.yaml") << GameText;
  test::TProcess build = test::RunWindowedProcess(Tool + " build " + dir + "/game.yaml -o " + dir + "/game.dat");
  ASSERT_EQ(build.Status, 0) << build.Output;
}

TEST(PackedGame, RunsAloneAndShowsTheClearColour) {
  const std::string dir = test::MakeTempDir("packed-game");
  ASSERT_NO_FATAL_FAILURE(BuildGame(dir));
  fs::create_directory(dir + "/alone");
  test::TProcess pack = test::RunWindowedProcess(Tool + " pack " + dir + "/game.dat -o " + dir + "/alone/game");
  ASSERT_EQ(pack.Status, 0) << pack.Output;

  // No project argument and nothing beside it: the game is its own payload.
  test::TProcess game = test::RunWindowedProcess("cd " + dir + "/alone && ./game --capture=shots --frames=3");
  ASSERT_EQ(game.Status, 0) << game.Output;
  EXPECT_EQ(CentrePixel(dir + "/alone/shots/frame_00002.png"), (std::vector<int>{51, 153, 102}));

  // With its magic altered the payload is not taken for a game.
  fs::copy_file(dir + "/alone/game", dir + "/alone/altered");
  {
    std::fstream file(dir + "/alone/altered", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-1, std::ios::end);
    file.put('\x05');
  }
  test::TProcess altered = test::RunWindowedProcess("cd " + dir + "/alone && ./altered --capture=shots2 --frames=3");
  EXPECT_NE(altered.Status, 0);
  EXPECT_NE(altered.Output.find("no project found"), std::string::npos) << altered.Output;
  EXPECT_FALSE(fs::exists(dir + "/alone/shots2/frame_00002.png"));
}

// A packed game whose project is damaged ends at start-up with the
// reader's message, naming the game, and exit status 1; one cut short has
// lost the mark of a packed game and says no project was found. Packed with
// the player under test, which names itself as its system does.
TEST(PackedGame, ADamagedProjectIsReportedNeverPlayed) {
  const std::string dir = test::MakeTempDir("packed-damaged");
  ASSERT_NO_FATAL_FAILURE(BuildGame(dir));
  test::TProcess pack = test::RunWindowedProcess(Tool + " pack " + dir + "/game.dat --player " +
                                                 test::PlayerCommand().back() + " -o " + dir + "/game");
  ASSERT_EQ(pack.Status, 0) << pack.Output;
  std::vector<uint8_t> game, block;
  std::string why;
  ASSERT_TRUE(ReadFileBytes(dir + "/game", game, why)) << why;
  ASSERT_TRUE(ReadFileBytes(dir + "/game.dat", block, why)) << why;
  const size_t start = game.size() - 4 - block.size();  // the block, then the magic
  const size_t table = game.size() - 4 - 64;            // the block's kind sizes and its length
  const int32_t huge = INT32_MAX;
  struct TCase {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    const char* Message;
  } cases[] = {
      {"a stream larger than the block",
       [&](auto& g) { std::memcpy(&g[table + 14 * 4], &huge, 4); },
       "project block is damaged: the binary stream does not fit in the block"},
      {"a class from a newer player", [&](auto& g) { g[start] = (g[start] & 128) | 126; },
       "project block is damaged: unknown class id 126"},
      {"a length beyond the file", [&](auto& g) { std::memcpy(&g[game.size() - 8], &huge, 4); },
       "project block is damaged: its length does not fit in the program"},
      {"the file cut short", [&](auto& g) { g.resize(start + block.size() / 2); },
       "no project found"},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> damaged = game;
    c.Damage(damaged);
    const std::string path = dir + "/damaged";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    fs::permissions(path, fs::perms::owner_all);
    test::TProcess run =
        test::RunWindowedProcess(test::PlayerRunnerLine() + " " + path + " --capture=" + dir + "/shots --frames=3");
    EXPECT_EQ(run.Status, 1) << c.Name << "\n" << run.Output;
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << c.Name << "\n" << run.Output;
    std::string named = path;
    if (!test::PlayerIsThisBuilds()) {  // Wine shows the machine's files as drive Z:
      named = "Z:" + path;
      std::replace(named.begin(), named.end(), '/', '\\');
    }
    EXPECT_NE(run.Output.find(named), std::string::npos) << c.Name << "\n" << run.Output;
  }
  EXPECT_FALSE(fs::exists(dir + "/shots"));
}

TEST(Capture, WritesTheChosenFramesAsPng) {
  const std::string dir = test::MakeTempDir("capture");
  ASSERT_NO_FATAL_FAILURE(BuildGame(dir));
  test::TProcess capture = test::RunWindowedProcess(Tool + " capture " + dir + "/game.dat --frames 5 --fps 30 --save 0,4 -o " + dir + "/shots");
  ASSERT_EQ(capture.Status, 0) << capture.Output;
  EXPECT_NE(capture.Output.find("capturing 5 frames"), std::string::npos) << capture.Output;
  EXPECT_EQ(CentrePixel(dir + "/shots/frame_00000.png"), (std::vector<int>{51, 153, 102}));
  EXPECT_EQ(CentrePixel(dir + "/shots/frame_00004.png"), (std::vector<int>{51, 153, 102}));
  EXPECT_FALSE(fs::exists(dir + "/shots/frame_00002.png"));

  test::TProcess unreachable = test::RunWindowedProcess(Tool + " capture " + dir + "/game.dat --frames 2 --save 7 -o " + dir + "/none");
  EXPECT_NE(unreachable.Status, 0);
  EXPECT_NE(unreachable.Output.find("frame 7 is never reached"), std::string::npos) << unreachable.Output;
}

// At 30 frames a second every other frame goes into the GIF: 0, 2 and 4.
TEST(Capture, WritesAnAnimatedGifOrSaysWhyNot) {
  const std::string dir = test::MakeTempDir("capture-gif");
  ASSERT_NO_FATAL_FAILURE(BuildGame(dir));
  test::TProcess capture = test::RunWindowedProcess(Tool + " capture " + dir + "/game.dat --frames 5 --fps 30 --gif " +
                                                    dir + "/run.gif -o " + dir + "/shots");
  ASSERT_EQ(capture.Status, 0) << capture.Output;
  EXPECT_NE(capture.Output.find("wrote " + dir + "/run.gif"), std::string::npos) << capture.Output;
  int error = 0;
  GifFileType* gif = DGifOpenFileName((dir + "/run.gif").c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 3);
  DGifCloseFile(gif, &error);

  test::TProcess unwritable = test::RunWindowedProcess(Tool + " capture " + dir + "/game.dat --frames 2 --gif " + dir +
                                                       "/missing/run.gif -o " + dir + "/shots2");
  EXPECT_EQ(unwritable.Status, 1);
  EXPECT_NE(unwritable.Output.find("could not write the GIF \"" + dir + "/missing/run.gif\""), std::string::npos)
      << unwritable.Output;
}

}  // namespace
}  // namespace vanu
