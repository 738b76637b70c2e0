#include <SDL.h>

#include "gl_window_fixture.h"
#include "platform/options_dialog.h"

namespace vanu {
namespace {

void PushKeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

TEST_F(GLWindowTest, OptionsDialogWindowWritesTheChoice) {
  uint8_t screenModeIndex = 2, fullscreen = 0;
  PushKeyDown(SDLK_DOWN);
  PushKeyDown(SDLK_SPACE);
  PushKeyDown(SDLK_RETURN);
  EXPECT_TRUE(RunOptionsDialog(screenModeIndex, fullscreen));
  EXPECT_EQ(screenModeIndex, 3);
  EXPECT_EQ(fullscreen, 255);

  PushKeyDown(SDLK_UP);
  PushKeyDown(SDLK_c, KMOD_LALT);
  EXPECT_FALSE(RunOptionsDialog(screenModeIndex, fullscreen));
  EXPECT_EQ(screenModeIndex, 2);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(RunOptionsDialog(screenModeIndex, fullscreen));
}

}  // namespace
}  // namespace vanu
