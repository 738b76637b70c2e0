/*
 * Checks the SDL back end's translation of key codes, mouse buttons and hat positions into the
 * engine's codes. Keys become virtual key codes, and a key with no mapping gives 0. Mouse buttons
 * become the engine's button keys, and hats become hundredths of a degree, with 0xFFFF for
 * centred. The last test ties the codes SDL can produce to exactly the set IsGameKey accepts.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/input.h"
#include "platform/sdl/codes.h"

namespace vanu {
namespace {

TEST(SdlCodesTest, KeysMapToVirtualKeyCodes) {
  struct TCase {
    SDL_Keycode Key;
    int32_t VirtualKey;
  };
  // Left and right Shift, Ctrl and Alt share one code each, as do the two Enter keys; F13 to F24
  // carry the F-key run on from 124 to 135.
  const TCase cases[] = {
      {SDLK_a, 'A'},        {SDLK_z, 'Z'},        {SDLK_0, '0'},         {SDLK_9, '9'},
      {SDLK_LEFT, 37},      {SDLK_UP, 38},        {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},
      {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},     {SDLK_RETURN, 13},     {SDLK_KP_ENTER, 13},
      {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},    {SDLK_LCTRL, 17},      {SDLK_RALT, 18},
      {SDLK_F1, 112},       {SDLK_F12, 123},      {SDLK_F13, 124},       {SDLK_F24, 135},
      {SDLK_KP_0, 96},      {SDLK_KP_1, 97},      {SDLK_KP_9, 105},      {SDLK_DELETE, 46},
      {SDLK_SEMICOLON, 186}, {SDLK_QUOTE, 222},   {SDLK_UNKNOWN, 0},     {SDLK_VOLUMEUP, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.Key), c.VirtualKey) << SDL_GetKeyName(c.Key);
}

TEST(SdlCodesTest, ButtonsAndHats) {
  EXPECT_EQ(MouseButtonKey(SDL_BUTTON_LEFT), 123);
  EXPECT_EQ(MouseButtonKey(SDL_BUTTON_MIDDLE), 124);
  EXPECT_EQ(MouseButtonKey(SDL_BUTTON_RIGHT), 125);
  EXPECT_EQ(MouseButtonKey(SDL_BUTTON_X1), 0);
  EXPECT_EQ(PovFromHat(SDL_HAT_CENTERED), 0xFFFFu);
  EXPECT_EQ(PovFromHat(SDL_HAT_UP), 0u);
  EXPECT_EQ(PovFromHat(SDL_HAT_RIGHT), 9000u);
  // Hat directions step clockwise from up in units of 4500, so left-up is 7 × 4500 = 31500.
  EXPECT_EQ(PovFromHat(SDL_HAT_LEFTUP), 31500u);
}

// The keys SDL can report are exactly the keys a game can see, so a game sees
// the same keys on every back end.
TEST(SdlCodesTest, EveryGameKeyAndNoOther) {
  std::set<int32_t> produced;
  // Every keycode below 128 and every keycode derived from a scancode is translated, and 0, the
  // unmapped result, is dropped before comparing.
  for (SDL_Keycode key = 0; key < 128; ++key) produced.insert(VirtualKeyFromSdl(key));
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    produced.insert(VirtualKeyFromSdl(SDL_SCANCODE_TO_KEYCODE(scancode)));
  produced.erase(0);
  // A key index must be produced exactly when IsGameKey accepts it.
  for (int32_t key = 0; key < KeyCount; ++key) EXPECT_EQ(produced.count(key) == 1, IsGameKey(key)) << key;
}

}  // namespace
}  // namespace vanu
