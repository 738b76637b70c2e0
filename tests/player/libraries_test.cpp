// The shared libraries the player needs to start, as the system's loader
// sees them: a packed game must start on a machine that has SDL2, libGL and
// the C and C++ runtimes, whatever else it lacks.
#include <gtest/gtest.h>

#include <string>

#include "support/run_process.h"

namespace {

const std::string Player = VANU_BINARY_DIR "/vanu-stripped";

// libcurl is opened by a game's first web fetch, so nothing loaded at start
// needs it; libpng, zlib and giflib are built into the player.
TEST(PlayerLibraries, NeitherLibcurlNorTheImageLibrariesAreNeededToStart) {
  const vanu::test::TProcess loaded = vanu::test::RunProcess("LD_TRACE_LOADED_OBJECTS=1 " + Player);
  ASSERT_EQ(loaded.Status, 0) << loaded.Output;
  ASSERT_NE(loaded.Output.find("libSDL2"), std::string::npos) << loaded.Output;
  EXPECT_EQ(loaded.Output.find("libcurl"), std::string::npos) << loaded.Output;

  const vanu::test::TProcess needed = vanu::test::RunProcess("objdump -p " + Player + " | grep NEEDED");
  ASSERT_EQ(needed.Status, 0) << needed.Output;
  for (const char* library : {"libcurl", "libpng", "libz.", "libgif"})
    EXPECT_EQ(needed.Output.find(library), std::string::npos) << library << "\n" << needed.Output;
}

}  // namespace
