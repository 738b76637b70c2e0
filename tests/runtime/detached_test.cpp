// The demo played with no window and a GL table that does nothing: the
// whole game runs (states, spawning, collisions, drawing code) and ends
// cleanly, as the benchmark and the run fuzzer rely on.
#include "runtime/detached.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "models/live_models.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "runtime/game.h"
#include "runtime/init_subsystems.h"

namespace vanu {
namespace {

TEST(Detached, TheDemoPlaysWithoutAWindowOrDriver) {
  InitSubsystems();
  const TGLTable saved = gl;
  gl = NullGLTable();
  TJApplication* app = StartDetachedFile(VANU_BINARY_DIR "/examples/demo.dat", 800, 600);
  EXPECT_EQ(ScreenWidth(), 800);
  int32_t mostModels = 0;
  for (int frame = 0; frame < 300; ++frame) {
    ASSERT_TRUE(StepDetached(*app, 1.0 / 60));
    mostModels = std::max(mostModels, ModelContext.Models->LiveCount);
  }
  EXPECT_FLOAT_EQ(app->Time, 5.0f);
  // The paddle and several gems and rocks at once.
  EXPECT_GE(mostModels, 4);
  EndDetached(app);
  EXPECT_EQ(TheApplication, nullptr);
  gl = saved;
}

}  // namespace
}  // namespace vanu
