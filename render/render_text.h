// The text render command: composes a string (a literal, a number read
// through a property reference, or an array of character codes) and draws
// it one character at a time with the current material's font, in screen
// space or in the current model space, running optional code before each
// character to move, turn or scale it.
#pragma once

#include <cstdint>
#include <string>

#include "core/enumeration.h"
#include "core/property.h"
#include "render/font.h"
#include "render/render_command.h"

namespace vanu {

// Characters a composed text holds at most; the rest is dropped.
inline constexpr int32_t MaxTextLength = 8190;

// A text's Align: any value but 0 aligns left.
#define VANU_TEXT_ALIGNS(X)                               \
  X(CenterAlign, 0, "Center", "each line centred on `X`") \
  X(LeftAlign, 1, "Left", "lines start at `X` (any value but 0)")
VANU_ENUMERATION(TTextAlign, TextAlignValues, VANU_TEXT_ALIGNS);

class TRenderText : public TRenderCommand {
 public:
  // ---- Properties, after RefId ------------------------------------------
  const char* Text = nullptr;      // CR LF separates lines
  TJPropertyRef NumberSource{};    // a number element printed after Text
  TJComponent* ArraySource = nullptr;  // a TDefineArray of character codes
  float X = 0;
  float Y = 0;
  float TextScale = 0;             // 1: twenty advances span the screen width
  uint8_t Align = 0;               // TTextAlign
  TJComponentList* PerCharCode = nullptr;  // run before each character
  float NumberFactor = 0;          // applied to the number before printing
  uint8_t InModelSpace = 0;        // boolean
  float HeightFactor = 0;          // extra vertical scale
  // Not stored: the character being drawn, for PerCharCode to read and
  // change; position and rotation (radians) carry over to the next one.
  float GlyphX = 0;
  float GlyphY = 0;
  int32_t GlyphIndex = 0;
  float GlyphRotation = 0;
  float GlyphScale = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;

 private:
  void DrawCharacters(TFont& font, const char* text, float advance, float pixelSize);
};

// What text keeps for the whole run. Main thread only.
struct TTextState {
  // The font of every text drawn while the current material names none: a
  // system font made by the first such text. Never freed during the run.
  TFont* DefaultFont = nullptr;
  // The text being drawn. One buffer serves every text command, so drawing
  // allocates nothing; texts are drawn one after the other.
  char Composed[MaxTextLength + 1] = {};
};
extern TTextState TextState;

// Draws `message` over the whole window with the default font, light on a
// dark band across the top, whatever the game's viewport and render state
// (both are put back): the player's own notices over a running game, such as
// a project that failed to build. Lines break at "\n" and, to fit the
// window, at spaces; glyphs are 16 pixels up to a window 960 pixels wide and
// grow with it, so a line holds at least 24 characters at 320 x 240 and
// about 70 at 1920 x 1080. Lines beyond the window's height are left out.
void DrawMessageOverlay(const std::string& message);

// Destroys the default font (its glyph textures with it), so that the next
// text makes a new one: for tests, whose rendering contexts come and go.
void ResetTextState();

}  // namespace vanu
