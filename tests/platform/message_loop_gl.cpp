#include <SDL.h>

#include <functional>

#include "gl_window_fixture.h"

namespace vanu {
namespace {

class MessageLoopTest : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    int32_t width = 32, height = 32;
    CreateGameWindow(width, height, false, "vanu events");
    // The pointer rests outside the window, so no real motion competes with
    // the events the tests push; then the queue starts empty.
    SDL_WarpMouseGlobal(0, 0);
    for (int i = 0; i < 3; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Runs the loop; each frame calls OnFrame with the frame's number from 1
  // and stops after FrameLimit frames.
  int Run(uint8_t escapeQuits) {
    Frames = 0;
    RunMessageLoop(
        [](void* self) {
          auto& test = *static_cast<MessageLoopTest*>(self);
          ++test.Frames;
          if (test.OnFrame) test.OnFrame(test.Frames);
          return test.Frames < test.FrameLimit;
        },
        this, &escapeQuits);
    return Frames;
  }

  int Frames = 0;
  int FrameLimit = 3;
  std::function<void(int)> OnFrame;
};

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

TEST_F(MessageLoopTest, KeyEventsReachTheKeyStatesBeforeTheFrame) {
  PushKey(SDL_KEYDOWN, SDLK_a);
  PushKey(SDL_KEYDOWN, SDLK_UP);
  bool seen = false;
  OnFrame = [&](int frame) {
    if (frame == 1) seen = IsKeyDown('a') && IsKeyDown('A') && IsKeyDown('^');
    if (frame == 2) PushKey(SDL_KEYUP, SDLK_a);
  };
  EXPECT_EQ(Run(0), 3);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(IsKeyDown('a'));
  EXPECT_TRUE(IsKeyDown('^'));
}

TEST_F(MessageLoopTest, MouseEventsReachTheInputState) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&event);
  event = SDL_Event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 10;
  event.motion.y = 20;
  SDL_PushEvent(&event);
  FrameLimit = 1;
  Run(0);
  EXPECT_TRUE(IsKeyDown('{'));
  EXPECT_FALSE(IsKeyDown('}'));
  EXPECT_EQ(Input.MouseX, 10);
  EXPECT_EQ(Input.MouseY, 20);
}

TEST_F(MessageLoopTest, EscapeReleaseQuitsOnlyWhenAllowed) {
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_EQ(Run(0), 3);  // only the key state changes
  EXPECT_FALSE(IsKeyDown(27));

  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_EQ(Run(255), 0);  // the quit is taken before any frame
  EXPECT_FALSE(IsKeyDown(27));

  // Released during frame 1: the loop stops at the next pass.
  OnFrame = [](int frame) {
    if (frame == 1) PushKey(SDL_KEYUP, SDLK_ESCAPE);
  };
  EXPECT_EQ(Run(1), 1);
}

TEST_F(MessageLoopTest, QuitEventEndsTheLoop) {
  OnFrame = [](int frame) {
    if (frame == 2) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  FrameLimit = 100;
  EXPECT_EQ(Run(0), 2);
}

}  // namespace
}  // namespace vanu
