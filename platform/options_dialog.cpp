/*
 * Keeps the options dialog's state as plain data and changes it on clicks and key presses, with no
 * window system involved. OpenOptionsDialog resets the state and fills the list texts from
 * ScreenModes. ClickOptionsDialog hit-tests pixel positions against ControlRect and ListEntryRect,
 * which turn the dialog-unit layout table into pixels. PressOptionsDialogKey reaches the same
 * selection and toggle helpers. Result stays 0 until a button, key or CloseOptionsDialog sets it.
 */
#include "platform/options_dialog.h"

#include <cstdio>

#include "platform/screen_modes.h"

namespace vanu {

namespace {

// Keeps the list's selection and the edited screen-mode index in step; every caller passes an
// entry within 0 .. ScreenModeCount - 1, so the narrowing cast keeps its value.
void Select(TOptionsDialog& dialog, int32_t entry) {
  dialog.Selected = entry;
  dialog.ScreenModeIndex = static_cast<uint8_t>(entry);
}

// Any non-zero value counts as checked and becomes 0; unchecked becomes 255, the application's
// checked value.
void ToggleFullscreen(TOptionsDialog& dialog) { dialog.Fullscreen = dialog.Fullscreen ? 0 : 255; }

void MoveSelection(TOptionsDialog& dialog, int32_t step) {
  // With nothing selected (-1) the first press selects entry 0 whatever the step; otherwise the
  // result is clamped to the table, e.g. Down on entry 5 of 6 stays at 5.
  int32_t entry = dialog.Selected < 0 ? 0 : dialog.Selected + step;
  if (entry < 0) entry = 0;
  if (entry >= ScreenModeCount) entry = ScreenModeCount - 1;
  Select(dialog, entry);
}

const TDialogControl* FindControl(int32_t id) {
  for (const TDialogControl& control : OptionsDialogControls)
    if (control.Id == id) return &control;
  return nullptr;
}

}  // namespace

TPixelRect ControlRect(int32_t id) {
  const TDialogControl* control = FindControl(id);
  // An unknown id gives an all-zero rectangle, which Contains never matches.
  if (!control) return {};
  return {DialogPixelsX(control->X), DialogPixelsY(control->Y), DialogPixelsX(control->Width),
          DialogPixelsY(control->Height)};
}

TPixelRect ListEntryRect(int32_t entry) {
  const TPixelRect list = ControlRect(DialogResolutionList);
  const int32_t height = DialogPixelsY(OptionsDialogEntryHeight);
  // Entries stack directly under the closed box: with the list at dialog Y 35 and 12 units high,
  // entry 2 starts at pixel 56 + 19 + 2 * 16 = 107.
  return {list.X, list.Y + list.Height + entry * height, list.Width, height};
}

void OpenOptionsDialog(TOptionsDialog& dialog, uint8_t screenModeIndex, uint8_t fullscreen) {
  dialog = TOptionsDialog{};
  std::snprintf(dialog.EntryTexts[0], sizeof dialog.EntryTexts[0], "Use Desktop resolution");
  for (int i = 1; i < ScreenModeCount; ++i)
    std::snprintf(dialog.EntryTexts[i], sizeof dialog.EntryTexts[i], "%dx%d", ScreenModes[i].Width,
                  ScreenModes[i].Height);
  dialog.ScreenModeIndex = screenModeIndex;
  // An index past the table leaves nothing selected, while ScreenModeIndex keeps the caller's
  // value until an entry is picked.
  dialog.Selected = screenModeIndex < ScreenModeCount ? screenModeIndex : -1;
  dialog.Fullscreen = fullscreen;
}

void ClickOptionsDialog(TOptionsDialog& dialog, int32_t x, int32_t y) {
  if (dialog.ListOpen) {
    // An open list takes the whole click: an entry under the pointer is selected, the list always
    // closes, and the controls beneath are not pressed.
    for (int32_t entry = 0; entry < ScreenModeCount; ++entry)
      if (ListEntryRect(entry).Contains(x, y)) Select(dialog, entry);
    dialog.ListOpen = false;
    return;
  }
  if (ControlRect(DialogFullscreenBox).Contains(x, y)) ToggleFullscreen(dialog);
  if (ControlRect(DialogResolutionList).Contains(x, y)) dialog.ListOpen = true;
  if (ControlRect(DialogOk).Contains(x, y)) dialog.Result = DialogOk;
  if (ControlRect(DialogCancel).Contains(x, y)) dialog.Result = DialogCancel;
}

void PressOptionsDialogKey(TOptionsDialog& dialog, TDialogKey key) {
  switch (key) {
    case TDialogKey::Up: MoveSelection(dialog, -1); break;
    case TDialogKey::Down: MoveSelection(dialog, 1); break;
    case TDialogKey::Space: ToggleFullscreen(dialog); break;
    // Return and Escape first close an open list, so a second press is needed to end the dialog.
    case TDialogKey::Return:
      if (dialog.ListOpen)
        dialog.ListOpen = false;
      else
        dialog.Result = DialogOk;
      break;
    case TDialogKey::Escape:
      if (dialog.ListOpen)
        dialog.ListOpen = false;
      else
        dialog.Result = DialogCancel;
      break;
    case TDialogKey::AltO: dialog.Result = DialogOk; break;
    case TDialogKey::AltC: dialog.Result = DialogCancel; break;
  }
}

void CloseOptionsDialog(TOptionsDialog& dialog) { dialog.Result = DialogCancel; }

}  // namespace vanu
