/*
 * Exercises the options dialog as plain state without a window. OpenOptionsDialog fills the
 * entries and the selection, ClickOptionsDialog and PressOptionsDialogKey change them, and
 * DrawOptionsDialog paints the state onto a canvas. Clicks use pixel coordinates taken from
 * ControlRect and ListEntryRect, so the tests follow the layout those functions report. Result
 * stays 0 while the dialog is undecided and becomes DialogOk or DialogCancel.
 */
#include "platform/options_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/font_raster.h"

namespace vanu {
namespace {

// Clicks the centre of rect; for example, a rect at 10,20 that is 40 by 10 is clicked at 30,25.
void ClickOn(TOptionsDialog& dialog, const TPixelRect& rect) {
  ClickOptionsDialog(dialog, rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
}

TEST(OptionsDialogTest, OpensWithTheModesTheSelectionAndTheCheckMark) {
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, 2, 255);
  const std::vector<std::string> texts(std::begin(dialog.EntryTexts), std::end(dialog.EntryTexts));
  EXPECT_THAT(texts, testing::ElementsAre("Use Desktop resolution", "640x480", "800x600", "1024x768", "1280x800",
                                          "1280x1024"));
  EXPECT_EQ(dialog.Selected, 2);
  EXPECT_EQ(dialog.Fullscreen, 255);
  EXPECT_EQ(dialog.Result, 0);

  // Selected becomes -1 while ScreenModeIndex keeps the 9 it was given.
  OpenOptionsDialog(dialog, 9, 0);  // an index past the table selects nothing
  EXPECT_EQ(dialog.Selected, -1);
  EXPECT_EQ(dialog.ScreenModeIndex, 9);
}

TEST(OptionsDialogTest, ChoosingAnEntryThenOk) {
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, 2, 0);
  ClickOn(dialog, ControlRect(DialogResolutionList));
  EXPECT_TRUE(dialog.ListOpen);
  // Picking an entry closes the list and sets both Selected and ScreenModeIndex to that entry.
  ClickOn(dialog, ListEntryRect(3));
  EXPECT_FALSE(dialog.ListOpen);
  EXPECT_EQ(dialog.Selected, 3);
  EXPECT_EQ(dialog.ScreenModeIndex, 3);
  ClickOn(dialog, ControlRect(DialogOk));
  EXPECT_EQ(dialog.Result, DialogOk);
}

TEST(OptionsDialogTest, OpenListCoversTheButtons) {
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, 2, 0);
  ClickOn(dialog, ControlRect(DialogResolutionList));
  const TPixelRect ok = ControlRect(DialogOk);
  // While the list is open, a list entry lies over the top-left corner of OK, so this click picks
  // some other entry and closes the list.
  ClickOptionsDialog(dialog, ok.X + 2, ok.Y + 2);  // lands on an entry, not on OK
  EXPECT_EQ(dialog.Result, 0);
  EXPECT_FALSE(dialog.ListOpen);
  EXPECT_NE(dialog.Selected, 2);

  ClickOn(dialog, ControlRect(DialogResolutionList));
  const int32_t before = dialog.Selected;
  ClickOptionsDialog(dialog, 1, 1);  // outside: only closes the list
  EXPECT_FALSE(dialog.ListOpen);
  EXPECT_EQ(dialog.Selected, before);
}

TEST(OptionsDialogTest, CheckBoxTogglesTheSetting) {
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, 2, 255);
  ClickOn(dialog, ControlRect(DialogFullscreenBox));
  EXPECT_EQ(dialog.Fullscreen, 0);
  PressOptionsDialogKey(dialog, TDialogKey::Space);
  EXPECT_EQ(dialog.Fullscreen, 255);
  OpenOptionsDialog(dialog, 2, 1);  // any non-zero value is checked
  ClickOn(dialog, ControlRect(DialogFullscreenBox));
  EXPECT_EQ(dialog.Fullscreen, 0);
}

TEST(OptionsDialogTest, Keys) {
  struct TCase {
    std::vector<TDialogKey> Keys;
    int32_t Selected;
    int32_t Result;
  };
  using K = TDialogKey;
  // Each case starts from entry 2. Down then Return picks 3 and confirms, three Ups reach 0 and
  // Alt+O confirms, four Downs stop at the last entry 5 with no result, and Escape or Alt+C
  // cancels with 2 kept.
  const TCase cases[] = {
      {{K::Down, K::Return}, 3, DialogOk},
      {{K::Up, K::Up, K::Up, K::AltO}, 0, DialogOk},
      {{K::Down, K::Down, K::Down, K::Down}, 5, 0},
      {{K::Escape}, 2, DialogCancel},
      {{K::AltC}, 2, DialogCancel},
  };
  for (const TCase& c : cases) {
    TOptionsDialog dialog;
    OpenOptionsDialog(dialog, 2, 0);
    for (TDialogKey key : c.Keys) PressOptionsDialogKey(dialog, key);
    EXPECT_EQ(dialog.Selected, c.Selected);
    EXPECT_EQ(dialog.ScreenModeIndex, c.Selected);
    EXPECT_EQ(dialog.Result, c.Result);
  }
}

TEST(OptionsDialogTest, EscapeClosesTheOpenListBeforeCancelling) {
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, 2, 0);
  ClickOn(dialog, ControlRect(DialogResolutionList));
  // With the list open, the first Escape only closes it and Result stays 0.
  PressOptionsDialogKey(dialog, TDialogKey::Escape);
  EXPECT_FALSE(dialog.ListOpen);
  EXPECT_EQ(dialog.Result, 0);
  ClickOn(dialog, ControlRect(DialogCancel));
  EXPECT_EQ(dialog.Result, DialogCancel);
  OpenOptionsDialog(dialog, 2, 0);
  // Closing the dialog counts as cancelling it.
  CloseOptionsDialog(dialog);
  EXPECT_EQ(dialog.Result, DialogCancel);
}

// Counts pixels darker than the dialog's face inside a rectangle.
int DarkPixels(const TCanvas& canvas, const TPixelRect& rect) {
  int dark = 0;
  for (int32_t y = rect.Y; y < rect.Y + rect.Height; ++y)
    for (int32_t x = rect.X; x < rect.X + rect.Width; ++x)
      if ((canvas.Pixels[static_cast<size_t>(y) * canvas.Width + x] & 0xFF) < 0x80) ++dark;
  return dark;
}

TEST(OptionsDialogTest, DrawingShowsTheState) {
  TFontRasterizer font(/*bold=*/false);
  font.SetPixelSize(12);
  TOptionsDialog dialog;
  TCanvas canvas;
  OpenOptionsDialog(dialog, 2, 0);
  DrawOptionsDialog(dialog, font, canvas);
  EXPECT_EQ(canvas.Width, 300);
  EXPECT_EQ(canvas.Height, 185);
  const TPixelRect box = ControlRect(DialogFullscreenBox);
  // A strip 9 pixels wide inside the box's 2-pixel border, where the tick mark is drawn.
  const TPixelRect tickArea = {box.X + 2, box.Y + 2, 9, box.Height - 4};
  const int unchecked = DarkPixels(canvas, tickArea);
  EXPECT_GT(DarkPixels(canvas, ControlRect(DialogResolutionList)), 20);  // "800x600"
  EXPECT_EQ(DarkPixels(canvas, ListEntryRect(3)), 0);                    // the list is closed

  PressOptionsDialogKey(dialog, TDialogKey::Space);
  DrawOptionsDialog(dialog, font, canvas);
  // Checking the box must add more than five dark pixels to the tick area.
  EXPECT_GT(DarkPixels(canvas, tickArea), unchecked + 5);
  ClickOn(dialog, ControlRect(DialogResolutionList));
  DrawOptionsDialog(dialog, font, canvas);
  EXPECT_GT(DarkPixels(canvas, ListEntryRect(3)), 20);  // "1024x768"
  EXPECT_GT(DarkPixels(canvas, ListEntryRect(5)), 20);  // "1280x1024" over the buttons
}

}  // namespace
}  // namespace vanu
