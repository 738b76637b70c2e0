// Ten minutes of the bundled demo on the virtual clock (36,000 frames at 60
// a second), driven by fake key presses so that it goes through its title,
// game and game-over states again and again. Whatever a frame allocates it
// must give back: the memory the program holds at the end of the tenth
// minute is that of the first, within a small slack.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "app/app_state.h"
#include "platform/gl.h"
#include "platform/input.h"
#include "runtime/detached.h"
#include "runtime/init_subsystems.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANU_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANU_SOAK_ASAN 1
#endif
#ifdef VANU_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace vanu {
namespace {

// Bytes the program's allocations hold now, exactly: the sanitizer's
// allocator counts them. glibc has no such count (mallinfo2 also counts the
// chunks its per-thread caches keep, which creep up by kilobytes a minute
// while the program's own bytes stay put), so other builds play the ten
// minutes without measuring; the sanitizer pass of the tests measures.
#ifdef VANU_SOAK_ASAN
constexpr bool MemoryMeasured = true;
size_t AllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr bool MemoryMeasured = false;
size_t AllocatedBytes() { return 0; }
#endif

constexpr int32_t FramesPerSecond = 60;
constexpr int32_t Minutes = 10;
constexpr int32_t Space = 32, Left = 37, Right = 39;

// The demo's states, in the order of its project.
enum TDemoState { Title, Playing, GameOver, StateCount };

int32_t StateIndex(const TJApplication& app) {
  for (int32_t i = 0; i < app.States->Count; ++i)
    if (app.States->Items[i] == app.CurrentState) return i;
  return -1;
}

// The player at the keys: on the title and game-over screens space is tapped
// after a few seconds; during a game the paddle is steered left and right by
// turns, half a second each, which catches some gems and misses others, so
// that games end.
void PressKeys(int32_t state, int32_t framesInState, int32_t frame) {
  const bool waiting = state == Title || state == GameOver;
  SetKeyState(Space, waiting && framesInState > 3 * FramesPerSecond && frame % 4 == 0);
  const bool leftTurn = (frame / (FramesPerSecond / 2)) % 2 == 0;
  SetKeyState(Left, state == Playing && leftTurn);
  SetKeyState(Right, state == Playing && !leftTurn);
}

TEST(Soak, TheDemoPlaysTenMinutesInFlatMemory) {
  InitSubsystems();
  ResetInput();
  const TGLTable saved = gl;
  gl = NullGLTable();
  TJApplication* app = StartDetachedFile(VANU_BINARY_DIR "/examples/demo.dat", 800, 600);

  // Peaks over the second minute (the first warms up: glyphs, lists grown to
  // their working size) and the tenth: the live models come and go within a
  // minute, so peaks compare like with like.
  size_t firstMinutePeak = 0, lastMinutePeak = 0;
  std::array<int32_t, StateCount> framesIn{}, entries{};
  int32_t state = StateIndex(*app), framesInState = 0;
  const int32_t frames = Minutes * 60 * FramesPerSecond;
  for (int32_t frame = 0; frame < frames; ++frame) {
    PressKeys(state, framesInState, frame);
    ASSERT_TRUE(StepDetached(*app, 1.0 / FramesPerSecond));
    const int32_t now = StateIndex(*app);
    ASSERT_GE(now, 0);
    framesInState = now == state ? framesInState + 1 : 0;
    if (now != state) ++entries[now];
    state = now;
    ++framesIn[state];
    const int32_t minute = frame / (60 * FramesPerSecond);
    if (minute == 1) firstMinutePeak = std::max(firstMinutePeak, AllocatedBytes());
    if (minute == Minutes - 1) lastMinutePeak = std::max(lastMinutePeak, AllocatedBytes());
  }
  EndDetached(app);
  gl = saved;
  ResetInput();

  // Every state was played, many times over.
  EXPECT_GE(entries[Playing], 5);
  EXPECT_GE(entries[GameOver], 5);
  for (int32_t s = 0; s < StateCount; ++s) EXPECT_GT(framesIn[s], 0) << "state " << s;
  if (MemoryMeasured) {
    std::printf("allocated bytes, peak of minute 2: %zu, of minute %d: %zu\n", firstMinutePeak,
                Minutes, lastMinutePeak);
    // 64 bytes lost a second would show as 30 KiB here.
    EXPECT_LE(lastMinutePeak, firstMinutePeak + 16 * 1024);
  }
}

}  // namespace
}  // namespace vanu
