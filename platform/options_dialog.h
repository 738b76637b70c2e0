// The start-up options dialog without the window system: its controls, the
// state they edit, how clicks and keys change it, and how it looks. The SDL
// back end only opens a window, feeds events in and shows the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_modes.h"

namespace vanu {

class TFontRasterizer;

// Control ids; the two buttons end the dialog with their id.
inline constexpr int32_t DialogOk = 1;
inline constexpr int32_t DialogCancel = 2;
inline constexpr int32_t DialogResolutionLabel = 4;
inline constexpr int32_t DialogResolutionList = 100;
inline constexpr int32_t DialogFullscreenBox = 101;

// A control's place in dialog units (a quarter of the font's average character
// width across, an eighth of its height down).
struct TDialogControl {
  int32_t Id;
  const char* Text;  // "&" marks the letter that presses the control with Alt
  int32_t X, Y, Width, Height;
};

inline constexpr int32_t OptionsDialogWidth = 200;  // dialog units
inline constexpr int32_t OptionsDialogHeight = 114;
inline constexpr const char* OptionsDialogTitle = "Options";

// In tab order. The drop-down list is 12 units high closed; open, its entries
// follow below it, EntryHeight units each.
inline constexpr TDialogControl OptionsDialogControls[] = {
    {DialogFullscreenBox, "Fullscreen", 10, 10, 80, 10},
    {DialogResolutionLabel, "Resolution", 10, 25, 39, 8},
    {DialogResolutionList, nullptr, 10, 35, 138, 12},
    {DialogOk, "&OK", 90, 95, 50, 14},
    {DialogCancel, "&Cancel", 144, 95, 50, 14},
};
inline constexpr int32_t OptionsDialogEntryHeight = 10;

// Dialog units to pixels for the dialog's 12-pixel font.
inline constexpr int32_t DialogPixelsX(int32_t units) { return units * 3 / 2; }
inline constexpr int32_t DialogPixelsY(int32_t units) { return units * 13 / 8; }

struct TPixelRect {
  int32_t X, Y, Width, Height;
  bool Contains(int32_t x, int32_t y) const { return x >= X && y >= Y && x < X + Width && y < Y + Height; }
};

// Where a control, or entry i of the open list, lies in pixels.
TPixelRect ControlRect(int32_t id);
TPixelRect ListEntryRect(int32_t entry);

enum class TDialogKey { Up, Down, Space, Return, Escape, AltO, AltC };

struct TOptionsDialog {
  // "Use Desktop resolution", then "640x480" ... "1280x1024".
  char EntryTexts[ScreenModeCount][32] = {};
  int32_t Selected = -1;  // the list's selection; -1 when the index fits no entry
  bool ListOpen = false;
  // The values being edited, as the application holds them.
  uint8_t ScreenModeIndex = 0;
  uint8_t Fullscreen = 0;  // 255 when checked
  int32_t Result = 0;      // 0 while open, then DialogOk or DialogCancel
};

// Fills the list, selects the entry at screenModeIndex and sets the check mark.
void OpenOptionsDialog(TOptionsDialog& dialog, uint8_t screenModeIndex, uint8_t fullscreen);

// A left click at pixel (x, y). With the list open it picks the entry under
// the pointer, or only closes the list.
void ClickOptionsDialog(TOptionsDialog& dialog, int32_t x, int32_t y);

// Up / Down move the selection, Space toggles the check box, Return is OK,
// Escape closes the open list or cancels, Alt+O and Alt+C press the buttons.
void PressOptionsDialogKey(TOptionsDialog& dialog, TDialogKey key);

// Closing the window counts as Cancel.
void CloseOptionsDialog(TOptionsDialog& dialog);

// An RGBA picture, top row first, as 0xAARRGGBB words.
struct TCanvas {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

// Paints the dialog's client area, DialogPixelsX/Y of its size.
void DrawOptionsDialog(const TOptionsDialog& dialog, TFontRasterizer& font, TCanvas& canvas);

// Runs the modal "Options" dialog after PlatformInit, before the game window
// exists. The user's choices are written straight into the two values (the
// application's ScreenModeIndex and Fullscreen properties; a checked box is
// 255). Returns true for OK, false for Cancel or closing the dialog; the
// caller then ends the process. Headless runs answer OK at once.
bool RunOptionsDialog(uint8_t& screenModeIndex, uint8_t& fullscreen);

}  // namespace vanu
